/*
 * Keeps a controller's management lock in its JSON, timed by the machine clock: the host state's
 * non-negative "time_ms", else system time. Taking refuses a held lock, records an expiry and
 * drops an unfinished image download; releasing answers not locked for an expired or absent lock
 * yet clears any recorded flag.
 */
#include "emulator/management_lock.h"

#include <chrono>
#include <limits>

#include "emulator/controller_codes.h"
#include "emulator/faults.h"
#include "emulator/fields.h"
#include "emulator/firmware_image.h"

namespace emulator {

using nlohmann::json;

namespace {

constexpr const char* kTaken = "management_lock";
constexpr const char* kExpires = "management_lock_expires";

bool held(const json& ctl, int64_t now) {
    return flagField(ctl, kTaken, false) &&
           now < numberField(ctl, kExpires, std::numeric_limits<int64_t>::min());
}

}  // namespace

int64_t machineClock(const json& state) {
    const auto machine = state.find("machine");
    if (machine != state.end()) {
        const int64_t given = numberField(*machine, "time_ms", -1);
        if (given >= 0)
            return given;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

LockAnswer takeManagementLock(const json& state, json& ctl, uint32_t lockTime) {
    const int64_t now = machineClock(state);
    if (held(ctl, now))
        return {kDrvAlreadyLocked, false};
    const int64_t latest = std::numeric_limits<int64_t>::max();
    ctl[kTaken] = true;
    // Saturates at the int64 maximum instead of overflowing when now + lockTime would pass it.
    ctl[kExpires] = now > latest - lockTime ? latest : now + lockTime;
    discardImageDownload(ctl);
    return {0, true};
}

LockAnswer releaseManagementLock(const json& state, json& ctl) {
    LockAnswer answer;
    if (!held(ctl, machineClock(state)))
        answer.returnCode = kDrvNotLocked;
    // Checked apart from held, so an expired record is still cleared and counts as a change.
    if (flagField(ctl, kTaken, false)) {
        ctl[kTaken] = false;
        ctl.erase(kExpires);
        answer.changed = true;
    }
    return answer;
}

}  // namespace emulator
