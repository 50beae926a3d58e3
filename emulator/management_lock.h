// The controller management lock that the newer family's driver keeps
// (its lock and unlock requests): held from a lock request until an
// unlock, or until the lock time the request carried has passed on the
// machine's clock, when the controller lets it go by itself, so that a
// holder whose run ended before its unlock (killed, out of memory or disk)
// locks nobody out for longer. The controller's "management_lock" records
// it taken and "management_lock_expires" when it runs out; a lock recorded
// without its expiry (by an older version) is not held.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace emulator {

// The machine's clock, in milliseconds since 1970 (UTC): the host state's
// "time_ms", at which it stands still, else the real time.
[[nodiscard]] int64_t machineClock(const nlohmann::json& state);

// What a lock or unlock request did: the driver's ReturnCode (0,
// kDrvAlreadyLocked or kDrvNotLocked) and whether the controller changed.
struct LockAnswer {
    uint32_t returnCode = 0;
    bool changed = false;
};

// Takes the lock of the controller `ctl` of the host state `state` for
// `lockTime` milliseconds, unless it is held (by whoever: the request
// names no holder); a new lock drops an image download left incomplete.
[[nodiscard]] LockAnswer takeManagementLock(const nlohmann::json& state, nlohmann::json& ctl,
                                            uint32_t lockTime);

// Releases the lock at once, whoever took it. One whose time has passed
// answers as the controller that let it go (not locked), and its record
// goes.
[[nodiscard]] LockAnswer releaseManagementLock(const nlohmann::json& state, nlohmann::json& ctl);

}  // namespace emulator
