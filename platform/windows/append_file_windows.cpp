// Appending to a file on Windows: a handle opened with FILE_APPEND_DATA and
// without FILE_WRITE_DATA writes only at the file's end, and each line
// goes in one WriteFile under a lock that every appender takes. (The C
// runtime's append mode seeks to the end and then writes: two runs can
// seek to the same end, and one line overwrites the other.)
#include <windows.h>

#include "platform/host_files.h"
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

}  // namespace

AppendOutcome AppendToFile(const char* path, std::string_view bytes) {
    AppendOutcome outcome;
    if (bytes.size() > MAXDWORD) {
        outcome.writeError = kErrorInvalidParameter;
        return outcome;
    }
    // A passing reader that shares no writing holds the open back for a
    // moment.
    const std::wstring wide = SystemPath(path);
    HANDLE file = INVALID_HANDLE_VALUE;
    (void)RetryPastHolders(wide, [&] {
        file = CreateFileW(wide.c_str(), FILE_APPEND_DATA,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        return file != INVALID_HANDLE_VALUE;
    });
    if (file == INVALID_HANDLE_VALUE) {
        outcome.openError = GetLastError();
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
    if (locked)
        UnlockFileEx(file, 0, 1, 0, &at);
    CloseHandle(file);
    return outcome;
}

}  // namespace platform
