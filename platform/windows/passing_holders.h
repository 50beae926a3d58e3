// A file that a passing reader holds open (another run reading it, on a
// real machine an indexer or a virus scanner) cannot be replaced meanwhile,
// nor opened in a way its holder does not share, nor opened while it is
// being replaced: the system refuses with access denied or a sharing or
// lock violation. Such readers hold a file briefly, so a refusal of that
// kind is tried again for up to kPassingHolderMs before it counts.
// For the Windows code of the program and the emulated host alone.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>

namespace platform {

// How long a refusal is tried again, and the longest pause between tries.
constexpr DWORD kPassingHolderMs = 5000;
constexpr DWORD kLongestHolderPauseMs = 50;

// Whether `error`, met on the file at `path`, may be a passing holder's: a
// sharing or lock violation, or access denied to a file that is neither a
// folder nor read-only (those are refused for good).
inline bool HeldInPassing(DWORD error, const std::wstring& path) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return true;
    if (error != ERROR_ACCESS_DENIED)
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ||
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

// Makes `attempt` (a call on the file at `path` that answers whether it
// succeeded and leaves the reason in GetLastError) until it succeeds, fails
// for another reason or has been refused for kPassingHolderMs; the last
// reason stays in GetLastError.
template <typename Attempt>
bool RetryPastHolders(const std::wstring& path, Attempt attempt) {
    const ULONGLONG start = GetTickCount64();
    DWORD pause = 1;
    while (!attempt()) {
        const DWORD error = GetLastError();
        if (GetTickCount64() - start >= kPassingHolderMs || !HeldInPassing(error, path)) {
            SetLastError(error);
            return false;
        }
        Sleep(pause);
        pause = std::min(pause * 2, kLongestHolderPauseMs);
    }
    return true;
}

// Opens the file at `path` with `open` (a call that answers a handle, or
// INVALID_HANDLE_VALUE with the reason in GetLastError), tried again as
// RetryPastHolders tries; INVALID_HANDLE_VALUE when it could not.
template <typename Open>
HANDLE OpenPastHolders(const std::wstring& path, Open open) {
    HANDLE opened = INVALID_HANDLE_VALUE;
    (void)RetryPastHolders(path, [&] {
        opened = open();
        return opened != INVALID_HANDLE_VALUE;
    });
    return opened;
}

}  // namespace platform
