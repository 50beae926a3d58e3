// Appending to a file on a POSIX system: O_APPEND makes every write land
// whole at the file's end, whoever else appends meanwhile with O_APPEND;
// the Windows build under wine appends under a lock, which this build
// takes too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_files.h"
#include "platform/linux/append_linux.h"
#include "platform/linux/file_identity_linux.h"
#include "platform/linux/name_changes_linux.h"
#include "platform/linux/open_or_make.h"

namespace platform {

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
        case ELOOP:  // a link at an own file's name
            return kErrorAccessDenied;
        case ENXIO:  // a FIFO without a reader
        case EAGAIN:
            return kErrorGenFailure;
        default:
            return kErrorIoDevice;
    }
}

namespace {

// What an own file opened by its name turns out to be.
enum class Opened {
    Taken,    // the file of this name alone (or a FIFO or device, which hold no text)
    Refused,  // a file with other names, or one that `refused` names
    Moved,    // the name leads to another file now, or to none: open it again
};

// One look at the file open as `fd`, opened as `name` in the folder open
// as `folder`. Its own count of names is not enough: a file linked in at
// the name and unlinked there again between the open and the look shows
// one name while it keeps its other one elsewhere. So the name is looked
// at last, and must still lead to the file, which must then have that
// name alone.
Opened LookAt(int fd, int folder, const char* name, const RefusedFile& refused) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && st.st_nlink != 1) ||
        (refused && refused(IdentityOfStat(st))))
        return Opened::Refused;
    if (!S_ISREG(st.st_mode))
        return Opened::Taken;
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !(IdentityOfStat(named) == IdentityOfStat(st)))
        return Opened::Moved;
    return named.st_nlink == 1 ? Opened::Taken : Opened::Refused;
}

// Judges the file open as `fd`, opened as `name` in the folder open as
// `folder`: a file that has another name while this one leads to it is
// never taken. A file that passes one look is looked at again once any
// change of the names under way has ended, so that an unlink caught
// halfway does not pass for a name of its own.
Opened Judge(int fd, int folder, const char* name, const RefusedFile& refused) {
    const Opened first = LookAt(fd, folder, name, refused);
    if (first != Opened::Taken)
        return first;
    LetNameChangesEndAt(folder, name);
    return LookAt(fd, folder, name, refused);
}

// The append lock that the Windows build takes under wine, one byte far
// past any end a file reaches (append_file_windows.cpp): wine finds the
// end and then writes, so a line appended in between would be written
// over. It goes with the descriptor, and is given back after each line. A
// file that takes no lock is written as it is.
struct flock AppendLock(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(0x7fffffff00000000);
    lock.l_len = 1;
    return lock;
}

void HoldAppendLock(int fd) {
    struct flock lock = AppendLock(F_WRLCK);
    while (::fcntl(fd, F_OFD_SETLKW, &lock) != 0 && errno == EINTR) {
    }
}

void ReleaseAppendLock(int fd) {
    struct flock lock = AppendLock(F_UNLCK);
    (void)::fcntl(fd, F_OFD_SETLK, &lock);
}

// Takes back the `written` bytes a failed write left at the end of the
// file, unless another writer has appended after them meanwhile.
void TakeBackPartialWrite(int fd, std::size_t written) {
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat st {};
    if (end >= static_cast<off_t>(written) && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size == end)
        (void)::ftruncate(fd, end - static_cast<off_t>(written));
}

AppendOutcome Append(const char* path, std::string_view bytes, bool ownFile,
                     const RefusedFile& refused) {
    AppendOutcome outcome;
    const int fd =
        OpenToAppend(AT_FDCWD, path, ownFile, true, refused, &outcome.created, &outcome.openError);
    if (fd < 0)
        return outcome;
    outcome.writeError = WriteAppended(fd, bytes);
    if (::close(fd) != 0 && outcome.writeError == kErrorSuccess)
        outcome.writeError = AppendErrorOf(errno);
    return outcome;
}

}  // namespace

int OpenToAppend(int folder, const char* name, bool ownFile, bool make, const RefusedFile& refused,
                 bool* made, uint32_t* error) {
    // Not waiting for a FIFO's reader: it fails at once with ENXIO.
    const int flags =
        O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (ownFile ? O_NOFOLLOW : 0);
    while (true) {
        *made = false;
        const int fd =
            make ? OpenOrMakeAt(folder, name, flags, 0666, made) : ::openat(folder, name, flags);
        if (fd < 0) {
            *error = AppendErrorOf(errno);
            return -1;
        }
        const Opened opened = ownFile ? Judge(fd, folder, name, refused) : Opened::Taken;
        if (opened == Opened::Taken) {
            *error = kErrorSuccess;
            return fd;
        }
        (void)::close(fd);
        if (opened == Opened::Refused) {
            *error = kErrorAccessDenied;
            return -1;
        }
    }
}

uint32_t WriteAppended(int fd, std::string_view bytes) {
    HoldAppendLock(fd);
    // One write call for the whole text; a regular file takes it all at
    // once, and only what an interrupted or short write left goes after it.
    uint32_t error = kErrorSuccess;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = AppendErrorOf(n < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (error != kErrorSuccess && done > 0)
        TakeBackPartialWrite(fd, done);
    ReleaseAppendLock(fd);
    return error;
}

AppendOutcome AppendToFile(const char* path, std::string_view bytes) {
    return Append(path, bytes, false, nullptr);
}

AppendOutcome AppendToOwnFile(const char* path, std::string_view bytes,
                              const RefusedFile& refused) {
    return Append(path, bytes, true, refused);
}

}  // namespace platform
