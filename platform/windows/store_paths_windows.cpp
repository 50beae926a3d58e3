// A store's paths on Windows: UTF-16 for the system, names alike in any
// case, joined with backslashes, shortened by their text before any link
// is followed, and resolved by opening what they name.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cwchar>

#include "platform/store_paths.h"
#include "platform/windows/append_windows.h"
#include "platform/windows/file_identity.h"
#include "platform/windows/wide_text.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The prefixes of the system's namespaces, as the system spells them once
// it has made a path whole: the device namespace, where Windows puts a
// device's name (NUL, CON, COM1, CONOUT$, and "nul.json" or "nul." in any
// folder) when it makes a path absolute, and the long-path prefix. Both
// lead to a drive's path ("\\?\C:\...") or a share's ("\\?\UNC\..."); any
// other path in them names a device or a volume, not a file on a drive
// or a share.
const wchar_t kDevicePrefix[] = L"\\\\.\\";
const wchar_t kLongPrefix[] = L"\\\\?\\";
const wchar_t kShareInNamespace[] = L"UNC\\";

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Whether `text` starts with `prefix`, its letters in any case.
bool StartsWithName(const std::wstring& text, const wchar_t* prefix) {
    const std::wstring start = text.substr(0, std::wcslen(prefix));
    return start.size() == std::wcslen(prefix) && SameWideName(start, prefix);
}

// Whether `text` is a drive's path ("C:\...").
bool DrivePath(const std::wstring& text) {
    return text.size() > 2 && text[0] < 0x80 && std::isalpha(static_cast<int>(text[0])) != 0 &&
           text[1] == L':' && IsSeparator(text[2]);
}

// The name in `text` from `at` to the next separator, and where it ends.
std::wstring NameAt(const std::wstring& text, size_t at, size_t* end) {
    *end = std::min(text.find_first_of(L"\\/", at), text.size());
    return text.substr(at, *end - at);
}

bool IsServerOrShareName(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L"..";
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

// Whether `text` starts with two separators, as a share's path does
// ("\\server\share\...", also spelled with slashes) and the system's
// namespaces' ("\\.\COM1", "\\?\C:\...").
bool StartsAsShare(const std::string& text) {
    return text.size() > 1 && IsPathSeparator(text[0]) && IsPathSeparator(text[1]);
}

// A path that starts as a share's made whole as the system makes it: its
// separators backslashes, "." and ".." steps taken. The C++ library's own
// takes the doubled separator for one and puts the path on the current
// drive ("Z:\server\share\...", "Z:\" for "\\server" alone).
std::wstring FullPath(const std::string& path, std::error_code& error) {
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
        return std::wstring();
    }
    full.resize(length);
    return full;
}

// A whole path in the system's namespaces ("\\?\", "\\.\") as a drive's or
// a share's path, without its prefix; one that names a device or a volume
// stays as it is (KindOfPath).
std::wstring OutOfNamespace(const std::wstring& full) {
    if (!StartsWithName(full, kDevicePrefix) && !StartsWithName(full, kLongPrefix))
        return full;
    const std::wstring rest = full.substr(std::wcslen(kLongPrefix));
    if (StartsWithName(rest, kShareInNamespace))
        return L"\\\\" + rest.substr(std::wcslen(kShareInNamespace));
    return DrivePath(rest) ? rest : full;
}

// Whether a whole path that starts with two separators is a file's path on
// a share: "\\server\share\" and a name below it, neither the server's
// name nor the share's empty, "." or "..".
bool FileOnShare(const std::wstring& path) {
    size_t serverEnd = 0;
    const std::wstring server = NameAt(path, 2, &serverEnd);
    if (!IsServerOrShareName(server) || serverEnd == path.size())
        return false;
    size_t shareEnd = 0;
    const std::wstring share = NameAt(path, serverEnd + 1, &shareEnd);
    return IsServerOrShareName(share) && shareEnd + 1 < path.size();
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
    if (!StartsAsShare(spelled))
        return fs::absolute(PathOfText(spelled), error);
    // The system makes it whole first: it knows every spelling of a share
    // and of its namespaces (slashes for backslashes, "\\?\unc\" for
    // "\\?\UNC\"). A drive's or a share's path taken out of a namespace is
    // made whole then as one spelled without it.
    const std::wstring full = FullPath(spelled, error);
    if (error)
        return fs::path();
    const std::wstring out = OutOfNamespace(full);
    return out == full ? fs::path(full) : AbsolutePath(Utf8OfWide(out), error);
}

PathKind KindOfPath(const fs::path& absolute) {
    const std::wstring& text = absolute.native();
    if (StartsWithName(text, kDevicePrefix) || StartsWithName(text, kLongPrefix))
        return PathKind::Device;
    if (text.size() > 1 && IsSeparator(text[0]) && IsSeparator(text[1]) && !FileOnShare(text))
        return PathKind::NoFileOnShare;
    return PathKind::File;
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
