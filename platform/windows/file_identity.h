// The identity of an open file on Windows, as platform::FileIdentity has it.
#pragma once

#include <windows.h>

#include "platform/host_system.h"

namespace platform {

inline FileIdentity IdentityOfInfo(const BY_HANDLE_FILE_INFORMATION& info) {
    return FileIdentity{info.dwVolumeSerialNumber,
                        (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

}  // namespace platform
