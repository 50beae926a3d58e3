// Handing over what a process made beside another file (see
// platform::HandOver) on a POSIX system, through the descriptor of the
// object made: a name swapped for a link meanwhile changes nothing.
#pragma once

#include "platform/host_files.h"

namespace platform {

// Hands over the object open as `fd` (a descriptor of any kind, O_PATH
// too) when it is a file or folder of this process's user: its mode from
// the hand-over's, its owner and group. Nothing is asked of its name.
void HandOverOpened(int fd, const HandOver& handOver);

}  // namespace platform
