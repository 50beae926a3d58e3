// The identity of a file on a POSIX system, as platform::FileIdentity has it.
#pragma once

#include <sys/stat.h>

#include "platform/host_system.h"

namespace platform {

inline FileIdentity IdentityOfStat(const struct stat& st) {
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), {}};
}

}  // namespace platform
