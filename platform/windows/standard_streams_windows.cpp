#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>

#include "platform/standard_streams.h"

namespace platform {

namespace {

// Whether a C runtime descriptor stands for a usable handle: the runtime
// keeps 0-2 for a process started without standard handles, but with no
// handle behind them (-1, or -2 for "no console").
bool usable(int fd) {
    const std::intptr_t handle = _get_osfhandle(fd);
    return handle != -1 && handle != -2 && handle != 0;
}

// Whether the process's standard handle is one: absent it is null or
// INVALID_HANDLE_VALUE.
bool present(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Puts the null device behind descriptor `fd`.
bool openNullDevice(int fd) {
    const int opened = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
    if (opened < 0)
        return false;
    const bool placed = opened == fd || _dup2(opened, fd) == 0;
    if (opened != fd)
        (void)_close(opened);
    return placed;
}

}  // namespace

bool OpenStandardStreams() {
    static const DWORD kStandardHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int fd = 0; fd <= 2; ++fd) {
        if (!usable(fd) && !openNullDevice(fd))
            return false;
        // The calls that reach the console through the standard handles
        // (rather than the runtime's descriptors) find the same file.
        if (!present(GetStdHandle(kStandardHandles[fd])))
            SetStdHandle(kStandardHandles[fd], reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
    }
    return true;
}

}  // namespace platform
