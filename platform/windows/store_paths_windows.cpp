// A store's paths on Windows: UTF-16 for the system, names alike in any
// case, joined with backslashes, shortened by their text before any link
// is followed, and resolved by opening what they name.
#include <windows.h>

#include <cctype>

#include "platform/store_paths.h"
#include "platform/windows/append_windows.h"
#include "platform/windows/file_identity.h"
#include "platform/windows/wide_text.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The prefix of the system's device namespace, where Windows puts a
// device's name (NUL, CON, COM1, CONOUT$, and "nul.json" or "nul." in any
// folder) when it makes a path absolute: such a path names no file.
const char kDevicePrefix[] = "\\\\.\\";

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Whether `text`, after `at` characters, is a drive's path ("C:\...").
bool DrivePathAt(const std::string& text, size_t at) {
    return text.size() > at + 2 && std::isalpha(static_cast<unsigned char>(text[at])) != 0 &&
           text[at + 1] == ':' && (text[at + 2] == '\\' || text[at + 2] == '/');
}

// The path the system gives what `path` names, links and junctions
// followed; empty when nothing is there or the system cannot tell.
std::wstring FinalPathAt(const std::string& path) {
    HANDLE file = CreateFileW(WideOfUtf8(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::wstring();
    std::wstring final = FinalPathOf(file);
    CloseHandle(file);
    return final;
}

// Whether `text` starts as a share's path does ("\\server\share\...",
// also spelled with slashes; "\\.\COM1" in the device namespace too).
bool SharePath(const std::string& text) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    return text.size() > 2 && separator(text[0]) && separator(text[1]) && !separator(text[2]);
}

// A share's path made whole as the system makes it, on its server. The
// C++ library's own takes the doubled separator for one and puts the path
// on the current drive ("Z:\server\share\...").
fs::path FullSharePath(const std::string& path, std::error_code& error) {
    error.clear();
    const std::wstring wide = WideOfUtf8(path);
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(needed, L'\0');
    const DWORD length =
        needed == 0 ? 0 : GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed) {
        // A path that grew between the calls has no error of its own.
        const DWORD code = length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
        error.assign(static_cast<int>(code), std::system_category());
        return fs::path();
    }
    full.resize(length);
    return fs::path(full);
}

// `path` made absolute from the current folder (or drive), by its text.
fs::path WholePath(const std::string& path, std::error_code& error) {
    return SharePath(path) ? FullSharePath(path, error) : fs::absolute(PathOfText(path), error);
}

}  // namespace

fs::path PathOfText(const std::string& text) {
    return fs::path(WideOfUtf8(text));
}

std::string TextOfPath(const fs::path& path) {
    return Utf8OfWide(path.native());
}

bool SamePath(const std::string& a, const std::string& b) {
    return SameWideName(WideOfUtf8(a), WideOfUtf8(b));
}

bool SameFileName(const std::string& a, const std::string& b) {
    const auto taken = [](std::string name) {
        while (!name.empty() && (name.back() == '.' || name.back() == ' '))
            name.pop_back();
        return name;
    };
    return SamePath(taken(a), taken(b));
}

char PathSeparator() {
    return '\\';
}

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

fs::path AbsolutePath(const std::string& spelled, std::error_code& error) {
    const std::string unc = "\\\\?\\UNC\\";
    const std::string local = "\\\\?\\";
    if (StartsWith(spelled, unc))
        return WholePath("\\\\" + spelled.substr(unc.size()), error);
    const std::string device = kDevicePrefix;  // as long as `local`
    if (StartsWith(spelled, local) ||
        (StartsWith(spelled, device) && DrivePathAt(spelled, device.size())))
        return WholePath(spelled.substr(local.size()), error);
    return WholePath(spelled, error);
}

bool NamesDevice(const fs::path& absolute) {
    return StartsWith(TextOfPath(absolute), kDevicePrefix);
}

std::string ResolvedFolder(const fs::path& folder) {
    std::wstring resolved = FinalPathAt(TextOfPath(folder));
    if (resolved.empty())
        return std::string();
    if (resolved.back() != L'\\')
        resolved += L'\\';
    return Utf8OfWide(resolved);
}

StoreFailure FollowLinks(const std::string& path, std::string* target, bool* link) {
    // The system follows the links to the file, and names the file it
    // found; the Windows calls show no link that names no file, so a path
    // that names nothing yet is read (or made) as it is.
    const std::wstring final = FinalPathAt(path);
    *target = final.empty() ? path : Utf8OfWide(final);
    *link = false;
    return StoreFailure{};
}

}  // namespace platform
