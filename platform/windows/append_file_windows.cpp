// Appending to a file on Windows: a handle opened with FILE_APPEND_DATA and
// without FILE_WRITE_DATA writes only at the file's end, and each line
// goes in one WriteFile under a lock that every appender takes. (The C
// runtime's append mode seeks to the end and then writes: two runs can
// seek to the same end, and one line overwrites the other.)
#include <windows.h>

#include "platform/host_files.h"
#include "platform/windows/file_identity.h"
#include "platform/windows/passing_holders.h"
#include "platform/windows/wide_text.h"

namespace platform {

namespace {

// The append lock: one byte far past any end a file reaches, so that it
// holds back only the other appenders, never a reader of the file.
OVERLAPPED AppendLockAt() {
    OVERLAPPED at = {};
    at.OffsetHigh = 0x7fffffffu;
    return at;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The last name of a path, after its last separator.
std::wstring LastName(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// The file an own file's name last led to, found to be only that name's:
// a log takes many lines, and the system's path of a file costs much to
// ask for (under wine most of all), so the same file at the same name is
// not asked about again.
struct CheckedFile {
    std::wstring name;
    FileIdentity identity;  // with the system's path
};
CheckedFile lastChecked;

// Whether the file open as `file` is one only the name `path` reaches (no
// link or other reparse point opened itself, no file reached through a
// link: the file's own name is another, as wine follows the links of the
// POSIX system; no file with other names) and none that `refused` names.
bool MayTake(HANDLE file, const std::wstring& path, const RefusedFile& refused) {
    OpenFileFacts facts;
    if (!FactsOf(file, &facts))
        return false;
    if (!facts.disk)
        return true;  // a pipe or device holds no text
    if ((facts.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || facts.links != 1)
        return false;
    FileIdentity identity = facts.identity;
    const bool known = lastChecked.name == path && lastChecked.identity == identity;
    if (known) {
        identity.path = lastChecked.identity.path;
    } else {
        const std::wstring final = FinalPathOf(file);
        const std::wstring name = final.empty() ? std::wstring() : LastName(final);
        if (!name.empty() &&
            CompareStringOrdinal(name.c_str(), static_cast<int>(name.size()),
                                 LastName(path).c_str(), static_cast<int>(LastName(path).size()),
                                 TRUE) != CSTR_EQUAL)
            return false;
        identity.path = Utf8OfWide(final);
    }
    if (refused && refused(identity))
        return false;
    lastChecked = CheckedFile{path, identity};
    return true;
}

// Takes back the `written` bytes a write that failed part of the way left
// at the end of the file; the caller holds the append lock, so no other
// line followed. The append handle may not move the end: a second one may.
void TakeBackPartialWrite(const std::wstring& path, HANDLE appended, DWORD written) {
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(appended, &size) || size.QuadPart < written)
        return;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = size.QuadPart - written;
    (void)SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end);
    CloseHandle(file);
}

AppendOutcome Append(const char* path, std::string_view bytes, bool ownFile,
                     const RefusedFile& refused) {
    AppendOutcome outcome;
    if (bytes.size() > MAXDWORD) {
        outcome.writeError = kErrorInvalidParameter;
        return outcome;
    }
    // A passing reader that shares no writing holds the open back for a
    // moment.
    const std::wstring wide = SystemPath(path);
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (ownFile ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE file = INVALID_HANDLE_VALUE;
    (void)RetryPastHolders(wide, [&] {
        file = CreateFileW(wide.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, kShareAll,
                           nullptr, OPEN_ALWAYS, flags, nullptr);
        outcome.created = file != INVALID_HANDLE_VALUE && GetLastError() != ERROR_ALREADY_EXISTS;
        return file != INVALID_HANDLE_VALUE;
    });
    if (file == INVALID_HANDLE_VALUE) {
        outcome.openError = GetLastError();
        return outcome;
    }
    if (ownFile && !MayTake(file, wide, refused)) {
        CloseHandle(file);
        outcome.openError = kErrorAccessDenied;
        return outcome;
    }
    // Each appender holds the file's append lock while it writes: a system
    // that finds the end before it writes (wine does) could otherwise put
    // two writes at the same end, the second over the first.
    OVERLAPPED at = AppendLockAt();
    const bool locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at) != FALSE;
    const DWORD size = static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), size, &written, nullptr))
        outcome.writeError = GetLastError();
    else if (written != size)
        outcome.writeError = kErrorIoDevice;
    if (outcome.writeError != kErrorSuccess && written > 0 && locked)
        TakeBackPartialWrite(wide, file, written);
    if (locked)
        UnlockFileEx(file, 0, 1, 0, &at);
    CloseHandle(file);
    return outcome;
}

}  // namespace

AppendOutcome AppendToFile(const char* path, std::string_view bytes) {
    return Append(path, bytes, false, nullptr);
}

AppendOutcome AppendToOwnFile(const char* path, std::string_view bytes,
                              const RefusedFile& refused) {
    return Append(path, bytes, true, refused);
}

}  // namespace platform
