// What a controller of either family does to a unit that loses a member
// drive (the drive is taken out of use or fails), whatever the unit is
// doing: a verify or an initialisation ends, the element that held the
// drive runs degraded while it still has the redundancy to serve its
// data, and goes inoperable when it has none left.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>

namespace emulator {

// Where a nested unit (RAID-10, RAID-50) keeps the states of its
// subunits: in "subunits", one state each (the newer family), or in the
// unit's one state, which names the member it concerns (the older
// family; a RAID-10 whose mirrors need states of their own keeps them in
// "subunits", and its one state sums them up: emulator/prane_firmware.h).
enum class SubunitStates { Own, Shared };

// Unit description `unit` loses every member on `port` (those members
// become null), in every layout of a migrating unit; answers whether the
// unit had such a member.
bool loseMemberOnPort(nlohmann::json& unit, uint64_t port, SubunitStates subunits);

// Whether the controller finds a drive on `port` that a member can use.
using DriveFound = std::function<bool(uint64_t port)>;

// Unit description `unit` loses, as above, every member on a port where
// `found` finds no drive; answers whether it had such a member.
bool loseMembersNotFound(nlohmann::json& unit, const DriveFound& found, SubunitStates subunits);

// A unit that comes to the controller (an import) loses, as above, every
// member on a port where `found` finds no drive, and every member that is
// missing (null) already: it arrives short of them.
void loseMissingMembers(nlohmann::json& unit, const DriveFound& found, SubunitStates subunits);

// When the host file is read: every unit of every controller of `state`
// loses the members whose drives the controller does not find (no drive
// on the port, or one it does not find there: emulator/unit_model.h
// driveFound), as if the drives had been removed. A member that is null
// already was lost before and stays as the file describes it. Answers
// whether a unit changed.
bool loseMembersOfGoneDrives(nlohmann::json& state);

}  // namespace emulator
