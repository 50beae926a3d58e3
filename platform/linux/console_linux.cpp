// A Linux terminal takes the program's bytes as they are: standard output
// and error get the writer of bytes, whatever they are.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/console.h"
#include "platform/stream_writer.h"

namespace platform {

void PutUtf8(std::ostream& stream, std::string_view text) {
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

OutputEnd WriteToDescriptor(int fd, const char* bytes, std::size_t size, std::string* reason) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A pipe left non-blocking by whoever opened it, and full: wait
            // for its reader.
            pollfd ready{fd, POLLOUT, 0};
            (void)::poll(&ready, 1, -1);
            continue;
        }
        if (written < 0 && errno == EPIPE)
            return OutputEnd::ReaderGone;
        if (written <= 0) {
            *reason = std::strerror(written < 0 ? errno : EIO);
            return OutputEnd::Failed;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return OutputEnd::Written;
}

std::unique_ptr<ConsoleStreams::Writer> WriterFor(std::ostream& stream, int fd) {
    // A pipe whose reader has gone fails the write (EPIPE), which ends the
    // run as any output that cannot be written does, after the command,
    // rather than ending the program in the middle of it.
    (void)std::signal(SIGPIPE, SIG_IGN);
    return std::make_unique<DescriptorWriter>(stream, fd);
}

}  // namespace platform
