// The Linux build makes no real host calls: every host it runs against is
// an emulated one, which the program chooses (see MakeDefaultHost). Only
// the machine's name is asked of the system, for the default host.
#include <unistd.h>

#include "platform/host_system.h"

namespace platform {

std::unique_ptr<HostSystem> MakeNativeHost() {
    return nullptr;
}

std::string MachineName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        name[0] = '\0';
    return name;
}

}  // namespace platform
