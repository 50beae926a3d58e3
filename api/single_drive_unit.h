// The single-drive unit that held a drive before an operation took the
// drive away from it (into a rebuilding unit, or off its port): when a
// later step of the operation fails and the drive comes back, a unit of
// that type is made on it again, so that the drive is left as the spare
// (or CBOD or single-drive unit) it was. The unit made again is a new
// unit: the controller gives it its number, and it has a new unit's
// settings.
#pragma once

#include <cstdint>

#include "api/object_id.h"

struct SingleDriveUnit {
    // 12 (the newer family's CBOD unit, the older family's single drive)
    // or 13 (a hot spare); kNone for a drive that was free.
    uint8_t type = ObjectId::kNone;

    bool held() const { return type != ObjectId::kNone; }
};
