// The files of the machine on Linux: the POSIX calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/host_files.h"
#include "platform/linux/file_identity_linux.h"
#include "platform/linux/open_or_make.h"

namespace platform {

namespace {

// The Windows error that the runtime's errno stands for, so that a file
// that cannot be read is reported as the system reports it.
uint32_t SystemErrorOf(int error) {
    switch (error) {
        case ENOENT:
            return kErrorFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return kErrorPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
            return kErrorAccessDenied;
        case EBADF:
            return kErrorInvalidHandle;
        case ENOMEM:
            return kErrorNotEnoughMemory;
        case EIO:
            return kErrorIoDevice;
        default:
            return kErrorGenFailure;
    }
}

// The most one read call is asked for; larger reads take several.
constexpr std::size_t kMaxReadChunk = 1u << 30;

}  // namespace

std::FILE* OpenFile(const char* path, const char* mode) {
    return std::fopen(path, mode);
}

bool IdentityOf(const char* path, FileIdentity* identity) {
    struct stat st {};
    if (::stat(path, &st) != 0)
        return false;
    *identity = IdentityOfStat(st);
    return true;
}

std::FILE* OpenFileAnew(const char* path, const RefusedFile& refused) {
    // Opened without cutting it; cut once it is known to be no refused file.
    // One made through a link to a refused file that was not there is taken
    // back.
    bool made = false;
    const int fd = OpenOrMake(path, O_WRONLY | O_CLOEXEC | O_NOCTTY, 0666, &made);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    const int error = errno;
    if (!known || (refused && refused(IdentityOfStat(st)))) {
        if (known && made)
            RemoveMade(path, st);
        (void)::close(fd);
        errno = known ? EACCES : error;
        return nullptr;
    }
    if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        const int failed = errno;
        (void)::close(fd);
        errno = failed;
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int failed = errno;  // the caller's reason, which the close must not change
        (void)::close(fd);
        errno = failed;
    }
    return file;
}

uint32_t GetFileSize(const char* path, int64_t* size) {
    struct stat status {};
    if (stat(path, &status) != 0)
        return SystemErrorOf(errno);
    *size = static_cast<int64_t>(status.st_size);
    return kErrorSuccess;
}

FileReader::FileReader(const char* path) : handle_(open(path, O_RDONLY)) {
    if (handle_ < 0)
        openError_ = SystemErrorOf(errno);
}

FileReader::~FileReader() {
    if (handle_ >= 0)
        (void)close(static_cast<int>(handle_));
}

uint32_t FileReader::readSome(void* data, std::size_t size, std::size_t* got) {
    *got = 0;
    if (handle_ < 0)
        return kErrorInvalidHandle;
    const std::size_t chunk = std::min(size, kMaxReadChunk);
    ssize_t n = 0;
    do {
        n = ::read(static_cast<int>(handle_), data, chunk);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return SystemErrorOf(errno);
    *got = static_cast<std::size_t>(n);
    return kErrorSuccess;
}

bool FileReader::rewind() {
    struct stat status {};
    return handle_ >= 0 && ::fstat(static_cast<int>(handle_), &status) == 0 &&
           S_ISREG(status.st_mode) && ::lseek(static_cast<int>(handle_), 0, SEEK_SET) == 0;
}

}  // namespace platform
