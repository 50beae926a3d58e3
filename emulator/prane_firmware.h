// The older-family controller's own behaviour beyond the plain parameter
// tables: the unit descriptor and the raw unit states it derives from the
// host file's units, the progress table, the event queue, and the command
// packets that create, delete, rebuild and verify units, find and remove
// drives, and answer the driver version, SMART data, error log and
// firmware image.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "emulator/firmware.h"
#include "emulator/wire.h"

namespace emulator {

class ControllerModel;

// UnitSummaryTable parameter 3: one raw state byte per unit 0-15.
void derivePraneUnitStates(const ControllerModel& model, const nlohmann::json* object, Bytes& out);
// UnitTable parameter 5: the descriptor's length + 3.
void derivePraneDescriptorLength(const ControllerModel& model, const nlohmann::json* unit,
                                 Bytes& out);
// UnitTable parameter 6: the unit descriptor, sized by praneDescriptorSize.
void derivePraneDescriptor(const ControllerModel& model, const nlohmann::json* unit, Bytes& out);
[[nodiscard]] uint32_t praneDescriptorSize(const ControllerModel& model,
                                           const nlohmann::json* unit);

// A read of ProgressTable (0x406) parameter 2 for the unit in the packet's
// host byte; false when the packet is no such read.
bool answerPraneProgress(const nlohmann::json& ctl, const Bytes& packet, Bytes& data,
                         FirmwareResult* result);

// Every packet other than the parameter reads and writes. The caller sets
// the status byte from the result's code.
FirmwareResult executePraneTask(nlohmann::json& ctl, Bytes& packet, Bytes& data);

// --- The mirrors of a RAID-10 ---
// A unit's one state names the member it concerns (its "member", an index
// over the whole member list). A RAID-10 whose mirrors need states of
// their own (one rebuilds while another is short of a member, two are
// degraded) keeps them in "subunits", one entry per mirror with the same
// fields, and its one state then sums them up.

// The state of mirror `mirror` of a RAID-10: its "subunits" entry when it
// has one; else the unit's state for the mirror that holds the member the
// state concerns, "degraded" (or "inoperable") for a mirror short of a
// member the state does not name, "ok" for the others while the state
// concerns a member, else the unit's task, which runs on every mirror. A
// state that concerns a member carries it in "member".
[[nodiscard]] nlohmann::json praneMirrorState(const nlohmann::json& unit, size_t mirror);

// Gives every mirror of a RAID-10 the state it reads as an entry of its own
// in "subunits", where it has none yet.
void splitPraneMirrors(nlohmann::json& unit);

// Sets a RAID-10's one state from its mirrors': "inoperable" when a mirror
// is, else "degraded" while a mirror is, else the first mirror's task (with
// its member, progress and pause), else "ok".
void summarisePraneMirrors(nlohmann::json& unit);

}  // namespace emulator
