// The steps of an append on a POSIX system, shared by AppendToFile and
// AppendToOwnFile (append_file_linux.cpp) and by an own folder's files,
// which stay open between lines (own_folder_linux.cpp).
#pragma once

#include <string_view>

#include "platform/host_files.h"

namespace platform {

// The Windows error an errno stands for, as far as an append tells them
// apart.
[[nodiscard]] uint32_t AppendErrorOf(int error);

// Opens `name` in the folder open as `folder` (AT_FDCWD: the current one)
// for appending only, made when missing and `make` (*made), without waiting for a
// FIFO's reader. An own file is never opened through a symbolic link at its
// name, and must be one only this name reaches and none that `refused`
// names (else -1 with *error kErrorAccessDenied): the name is looked at
// again once the file is open, and one that leads to another file by then
// is opened again. -1 and *error when it cannot be opened.
[[nodiscard]] int OpenToAppend(int folder, const char* name, bool ownFile, bool make,
                               const RefusedFile& refused, bool* made, uint32_t* error);

// Writes `bytes` at the end of the file open as `fd`, whole, under the
// append lock that the Windows build takes too; a write that fails part of
// the way takes its bytes back. The lock is given back, the file left open.
// The error of the write (kErrorSuccess when every byte was written).
[[nodiscard]] uint32_t WriteAppended(int fd, std::string_view bytes);

}  // namespace platform
