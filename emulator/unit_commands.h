// The newer-family firmware commands that change units and drives:
// delete, export and release of a unit, verify start and stop, attaching a
// replacement and starting a rebuild, the write-cache flush, the import of
// exported units and the split of a mirror. Each
// changes the controller's part of the host file the way the controller
// would, or refuses with the controller's code.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "emulator/firmware.h"
#include "emulator/wire.h"

namespace emulator {

// Packet byte 10 of a unit update (0x0F) that splits a mirror.
constexpr uint8_t kSplitMirrorAction = 2;

// True when `opcode` (low 5 bits) is one of these commands.
[[nodiscard]] bool isUnitCommand(uint8_t opcode);

// Carries out one of them: `command` is the command area (header and
// packet), `data` the data area; the packet is answered in place.
FirmwareResult executeUnitCommand(nlohmann::json& ctl, uint8_t opcode, ByteSpan command,
                                  ConstByteSpan data);

// True when the drive on `port` carries the configuration of a unit that
// is not the controller's: one it exported or released ("exported_units")
// or one of another controller ("foreign_units").
[[nodiscard]] bool carriesUnitOffController(const nlohmann::json& ctl, uint64_t port);

// DriveTable parameter 12, the unit flags of `drive` (on `port`): its own
// "unit_flags" when given, which alone say what it carries; else bit 0
// while it carries a unit's configuration: that of the unit holding it
// (`held`: a unit other than a hot spare or a CBOD unit) or of a unit that
// is not the controller's (carriesUnitOffController).
[[nodiscard]] uint8_t driveUnitFlags(const nlohmann::json& ctl, const nlohmann::json& drive,
                                     uint64_t port, bool held);

}  // namespace emulator
