// Appending to a file on a POSIX system: O_APPEND makes every write land
// whole at the file's end, whoever else writes it meanwhile.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_files.h"

namespace platform {

namespace {

// The Windows error an errno stands for, as far as an append tells them
// apart.
uint32_t AppendErrorOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
            return kErrorPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return kErrorAccessDenied;
        case ENXIO:  // a FIFO without a reader
        case EAGAIN:
            return kErrorGenFailure;
        default:
            return kErrorIoDevice;
    }
}

}  // namespace

AppendOutcome AppendToFile(const char* path, std::string_view bytes) {
    AppendOutcome outcome;
    // Not waiting for a FIFO's reader: it fails at once with ENXIO.
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        outcome.openError = AppendErrorOf(errno);
        return outcome;
    }
    // One write call for the whole text; a regular file takes it all at
    // once, and only what an interrupted or short write left goes after it.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            outcome.writeError = AppendErrorOf(n < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && outcome.writeError == kErrorSuccess)
        outcome.writeError = AppendErrorOf(errno);
    return outcome;
}

}  // namespace platform
