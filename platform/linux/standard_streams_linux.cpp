#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/standard_streams.h"

namespace platform {

bool OpenStandardStreams() {
    // In order from 0: the lower numbers are open by the time a number is
    // opened, so the system gives the null device that very number.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            if (opened >= 0)
                (void)::close(opened);
            return false;
        }
    }
    return true;
}

}  // namespace platform
