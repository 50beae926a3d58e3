// Letting a change of a folder's names that is under way end, on a POSIX
// system: what a look at a name and at the file it leads to needs before it
// can be trusted.
#pragma once

#include <fcntl.h>

#include <cstdio>  // renameat2

namespace platform {

// An unlink counts the file's names down before its name is gone from the
// folder, so a look in between finds the name still leading to a file that
// counts it no more. Every change of a folder's names holds the folder's
// lock until it is done; a rename of `name` (in the folder open as
// `folder`, or AT_FDCWD) onto itself that may replace nothing takes that
// lock too, and is always refused (the name is there, or it is not): it
// returns once such a change has ended, and changes nothing.
inline void LetNameChangesEndAt(int folder, const char* name) {
    (void)::renameat2(folder, name, folder, name, RENAME_NOREPLACE);
}

}  // namespace platform
