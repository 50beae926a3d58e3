// The single-drive unit that held a drive before an operation took the
// drive away from it (into a rebuilding unit, or off its port): when a
// later step of the operation fails and the drive comes back, that unit is
// made again on it, of its type and under its number, so that the drive
// is left as it was and a hot spare is still the spare it was.
#pragma once

#include <cstdint>

#include "api/object_id.h"

struct SingleDriveUnit {
    // 12 (the newer family's CBOD unit, the older family's single drive)
    // or 13 (a hot spare); the number is kNone for a drive that was free.
    uint8_t type = 0;
    uint8_t number = ObjectId::kNone;

    bool held() const { return number != ObjectId::kNone; }
};
