// Opening a file that may not be there yet, knowing whether this open made
// it: what a process makes it may set up (permissions, owner) or take back.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

// Opens `name` in the folder open as `folder` (AT_FDCWD: a path) with
// `flags`; when nothing stands at its name, makes the file with `mode`
// (less the process's mask). A symbolic link that names no file yet is made
// through, unless `flags` hold O_NOFOLLOW. *made tells whether this call
// made the file.
inline int OpenOrMakeAt(int folder, const char* name, int flags, mode_t mode, bool* made) {
    *made = false;
    int fd = ::openat(folder, name, flags);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    fd = ::openat(folder, name, flags | O_CREAT | O_EXCL, mode);
    if (fd >= 0 || errno != EEXIST) {
        *made = fd >= 0;
        return fd;
    }
    // Something came to the name meanwhile, or it is a link to no file.
    struct stat st {};
    const bool link = ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
    fd = ::openat(folder, name, flags | (link ? O_CREAT : 0), mode);
    *made = link && fd >= 0;
    return fd;
}

inline int OpenOrMake(const char* path, int flags, mode_t mode, bool* made) {
    return OpenOrMakeAt(AT_FDCWD, path, flags, mode, made);
}

// Takes back a file that OpenOrMake made and that is open as `st`, at the
// name `path` leads to now, when that is still the file.
inline void RemoveMade(const char* path, const struct stat& st) {
    char* target = ::realpath(path, nullptr);
    struct stat now {};
    if (target != nullptr && ::stat(target, &now) == 0 && now.st_dev == st.st_dev &&
        now.st_ino == st.st_ino)
        (void)::unlink(target);
    std::free(target);
}

}  // namespace platform
