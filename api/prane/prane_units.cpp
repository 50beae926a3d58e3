// The older family's unit configuration and unit queries: every unit
// question is answered from the unit descriptor (UnitTable parameter 6),
// of which a unit, subunit or member id selects one part, and from the
// raw status bytes of UnitSummaryTable.
#include <cstring>

#include "api/api.h"
#include "api/bytes.h"
#include "api/device_io.h"
#include "api/prane/prane_internal.h"

using namespace prane;
namespace uc = prane::unit_config;

namespace {

uint16_t UnitTable(uint8_t unit) {
    return static_cast<uint16_t>(prane_param::kUnitTableBase + unit);
}

// The depth-1 descriptor of the unit, into a zeroed 512-byte buffer.
int32_t ReadDescriptor(ObjectId unit, uint8_t* config) {
    // The buffer is cleared first, so a failed or short read leaves zeros behind the bytes that
    // were read. A unit that RequireUnit rejects fails here before any descriptor read.
    // RequireUnit learns the status from the summary table and not from a descriptor, so the two
    // calls do not loop.
    std::memset(config, 0, uc::kSize);
    if (PraneFamily::RequireUnit(unit, UnitNumberOf(unit), kApiInvalidUnit) != 0)
        return -1;
    uint16_t length = 0;
    // Parameter 5 of the unit's table gives the descriptor length. Three less than that is read
    // from parameter 6. For example, a length of 35 reads 32 bytes. A length of 3 or less reads
    // nothing and returns 0 with the buffer all zero.
    if (Read(unit, UnitTable(UnitNumberOf(unit)), 5, 2, &length) != 0)
        return -1;
    const int32_t n = static_cast<int32_t>(length) - 3;
    if (n > static_cast<int32_t>(uc::kSize))
        return ApiError::Fail(kApiRetrievingDescriptor);
    if (n <= 0)
        return 0;
    return Read(unit, UnitTable(UnitNumberOf(unit)), 6, n, config);
}

uint8_t At(const uint8_t* config, size_t offset) {
    return bytes::GetU8(config, uc::kSize, offset);
}
// Reads 16 bits at the degraded bitmap, which sits at kDegraded past the given offset. Each bit
// stands for one member position.
uint16_t Bitmap(const uint8_t* config, size_t offset) {
    return bytes::GetU16(config, uc::kSize, offset + uc::kDegraded);
}

// The offset of the part of the descriptor that the id selects, or -1
// (with API 13 recorded) when the id selects none.
int32_t PartOffset(ObjectId unit, const uint8_t* config) {
    // Depth 1 selects the whole descriptor at offset 0. Depth 2 selects a member of a flat array
    // or a subunit of a RAID 10. Depth 3 selects a member inside a RAID 10 subunit. Each index
    // bound keeps the part's start inside the 512-byte buffer.
    const uint32_t type = At(config, uc::kType);
    const size_t level2 = unit[ObjectId::kLevel2];
    const size_t level3 = unit[ObjectId::kLevel3];
    switch (DepthOf(unit)) {
        case 1:
            return 0;
        case 2:
            if (IsFlatArray(type) && level2 < (uc::kSize - uc::kMembers) / uc::kMemberSize)
                return static_cast<int32_t>(uc::kMembers + uc::kMemberSize * level2);
            if (type == kTypeRaid10 && level2 < (uc::kSize - uc::kSubunits) / uc::kSubunitSize)
                return static_cast<int32_t>(uc::kSubunits + uc::kSubunitSize * level2);
            break;
        case 3:
            // A RAID 10 subunit holds member slots 0 and 1 only. So subunit 2, member 1 lands at
            // kSubunits + 2*kSubunitSize + kMembers + kMemberSize.
            if (type == kTypeRaid10 && level2 < (uc::kSize - uc::kSubunits) / uc::kSubunitSize &&
                level3 < 2) {
                return static_cast<int32_t>(uc::kSubunits + uc::kSubunitSize * level2 +
                                            uc::kMembers + uc::kMemberSize * level3);
            }
            break;
        default:
            break;
    }
    return ApiError::Fail(kApiRetrievingDescriptor);
}

// The selected part, copied to the front of `part` (512 bytes, zeroed
// behind it), and the whole descriptor in `whole`.
int32_t ReadPart(ObjectId unit, uint8_t* part, uint8_t* whole) {
    if (ReadDescriptor(unit, whole) != 0)
        return -1;
    const int32_t offset = PartOffset(unit, whole);
    if (offset < 0)
        return -1;
    // Only the bytes from the offset to the buffer's end are copied, so the part sits at index 0
    // and the tail stays zero. An offset of 0 copies the whole descriptor.
    std::memset(part, 0, uc::kSize);
    std::memcpy(part, whole + offset, uc::kSize - static_cast<size_t>(offset));
    return 0;
}

bool IsWriteCacheless(uint32_t type) {
    return type == kTypeSingle || type == kTypeSpare;
}

// The type check of the write cache operations: single drives and spares
// have none.
int32_t RequireWriteCache(ObjectId unit) {
    // The type comes from the part the id selects, so a subunit or member id is checked against
    // its own type byte.
    uint32_t type = 0;
    if (PraneFamily::GetUnitType(unit, &type) != 0)
        return -1;
    if (IsWriteCacheless(type))
        return ApiError::Fail(kApiWriteCacheNotSupported);
    return 0;
}

int32_t SetWriteCache(ObjectId unit, uint8_t on) {
    if (RequireWriteCache(unit) != 0)
        return -1;
    // Parameter 7 of the unit's table holds the write cache flag, with 1 for on and 0 for off. It
    // is written through the controller id.
    if (PraneFamily::SetParam(unit.controllerId(), UnitTable(UnitNumberOf(unit)), 7, 1, &on, 0) !=
        0) {
        return -1;
    }
    // The notice is best effort: the change is made.
    const ObjectId controller = unit.controllerId();
    // The result of the notice never changes the 0 returned here.
    ApiError::Quietly([&] {
        return DeviceIo::NotifyOs(&controller, &unit,
                                  on ? kNotifyWriteCacheOn : kNotifyWriteCacheOff);
    });
    return 0;
}

int32_t PercentOf(ObjectId unit, uint32_t* percent);

}  // namespace

int32_t PraneFamily::GetUnitConfig(ObjectId unit, uint8_t* config) {
    // Scratch space for the whole descriptor, which the caller never sees.
    uint8_t whole[uc::kSize];
    return ReadPart(unit, config, whole);
}

int32_t PraneFamily::RequireUnit(ObjectId controller, uint8_t unit, uint32_t missing) {
    ObjectId id = ObjectId::Blank();
    // A depth-1 id is built from the controller's number and the given unit number. Any id of the
    // same controller may be passed as `controller`.
    if (MakeUnit(controller.controller(), unit, ObjectId::kNone, ObjectId::kNone, &id) != 0)
        return ApiError::Fail(missing);
    uint8_t status = 0;
    if (GetUnitStatus(id, &status) != 0)
        return -1;
    // Only the inoperable status counts as missing. Every other status, degraded included, passes.
    return status != kUnitStatusInoperable ? 0 : ApiError::Fail(missing);
}

int32_t PraneFamily::IsUnitPresent(ObjectId controller, uint8_t unit) {
    const ApiError::RecordKeeper keeper;
    // Turns the check into 1 or 0 instead of returning an error code.
    return RequireUnit(controller, unit, kApiInvalidUnit) == 0 ? 1 : 0;
}

int32_t PraneFamily::GetUnitRawStatus(ObjectId unit, uint8_t* raw) {
    if (DepthOf(unit) == 1) {
        // The summary table holds one status byte per unit. A unit number at or past 32 gives a
        // raw status of 0 instead of reading outside the buffer.
        uint8_t units[32] = {};
        if (Read(unit, prane_param::kUnitSummaryTable, 3, prane_param::kMaxUnits, units) != 0)
            return -1;
        *raw = UnitNumberOf(unit) < sizeof units ? units[UnitNumberOf(unit)] : 0;
        return 0;
    }
    uint8_t config[uc::kSize];
    if (ReadDescriptor(unit, config) != 0)
        return -1;
    const uint32_t type = At(config, uc::kType);
    const uint8_t level2 = unit[ObjectId::kLevel2];
    const uint8_t level3 = unit[ObjectId::kLevel3];
    // A flat array has no status byte per member. A member at position 0 to 15 is degraded when
    // its bit is set in the bitmap and OK otherwise. For example, a bitmap of 0x0004 makes member
    // 2 degraded.
    if (IsFlatArray(type)) {
        if (DepthOf(unit) != 2)
            return ApiError::Fail(kApiNoUnit);
        *raw =
            level2 < 16 && (Bitmap(config, 0) >> level2 & 1) ? kUnitStatusDegraded : kUnitStatusOk;
        return 0;
    }
    if (type == kTypeRaid10) {
        // A RAID 10 subunit takes its raw status from its own byte at kSubunitStatus + level2.
        if (DepthOf(unit) == 2 && level2 < uc::kSubunits - uc::kSubunitStatus) {
            *raw = At(config, uc::kSubunitStatus + level2);
            return 0;
        }
        // Members of RAID 10 subunits share one bitmap, two bits per subunit. For example, subunit
        // 3, member 1 is bit 7.
        const unsigned bit = 2u * level2 + level3;
        if (DepthOf(unit) == 3 && bit < 16) {
            *raw = (Bitmap(config, 0) >> bit & 1) ? kUnitStatusDegraded : kUnitStatusOk;
            return 0;
        }
    }
    return ApiError::Fail(kApiUnitStatusFailed);
}

int32_t PraneFamily::GetUnitFlags(ObjectId unit, uint8_t* flags) {
    uint8_t raw = 0;
    if (GetUnitRawStatus(unit, &raw) != 0)
        return -1;
    *flags = raw & 0x7F;
    return 0;
}

// PraneUnitStatus maps the raw byte to a status value. GetUnitFlags keeps the low seven bits
// instead.
int32_t PraneFamily::GetUnitStatus(ObjectId unit, uint8_t* status) {
    uint8_t raw = 0;
    if (GetUnitRawStatus(unit, &raw) != 0)
        return -1;
    *status = PraneUnitStatus(raw);
    return 0;
}

int32_t PraneFamily::GetUnitType(ObjectId unit, uint32_t* type) {
    uint8_t part[uc::kSize];
    if (GetUnitConfig(unit, part) != 0)
        return -1;
    *type = part[uc::kType];
    return 0;
}

// The capacity field is 32 bits, so a capacity above 2^32 - 1 sectors cannot be reported.
int32_t PraneFamily::GetUnitCapacity(ObjectId unit, uint64_t* sectors) {
    uint8_t part[uc::kSize];
    if (GetUnitConfig(unit, part) != 0)
        return -1;
    *sectors = bytes::GetU32(part, sizeof part, uc::kCapacity);
    return 0;
}

int32_t PraneFamily::GetUnitIdList(ObjectId id, ObjectIdList128* list) {
    // Unused slots are left as all-ones ids. The count alone tells how many entries are valid.
    std::memset(list->ids, 0xFF, sizeof list->ids);
    list->count = 0;
    uint8_t units[32] = {};
    if (Read(id, prane_param::kUnitSummaryTable, 3, prane_param::kMaxUnits, units) != 0)
        return -1;
    for (uint8_t n = 0; n < prane_param::kMaxUnits; ++n) {
        ObjectId unit;
        // Units reported inoperable are skipped, and so are numbers that MakeUnit rejects.
        if (PraneUnitStatus(units[n]) != kUnitStatusInoperable &&
            MakeUnit(id.controller(), n, ObjectId::kNone, ObjectId::kNone, &unit) == 0) {
            list->ids[list->count++] = unit;
        }
    }
    return 0;
}

int32_t PraneFamily::GetSubunitIdList(ObjectId unit, ObjectIdList128* list) {
    std::memset(list->ids, 0xFF, sizeof list->ids);
    list->count = 0;
    uint8_t part[uc::kSize];
    if (GetUnitConfig(unit, part) != 0)
        return -1;
    // The count comes from the selected part. For a unit it counts subunits or members, and for a
    // subunit it counts that subunit's members.
    const uint8_t count = part[uc::kCount];
    // A zero count returns an empty list before the depth check, so even a depth-3 id gets no
    // error then.
    if (count == 0)
        return 0;
    if (DepthOf(unit) != 1 && DepthOf(unit) != 2)
        return ApiError::Fail(kApiNoSubunits);
    for (uint8_t i = 0; i < count && list->count < ObjectIdList128::kCapacity; ++i) {
        ObjectId each;
        // From a unit, each child goes into level 2. From a subunit, the subunit stays in level 2
        // and each member goes into level 3.
        const int32_t made = DepthOf(unit) == 1 ? MakeUnit(unit.controller(), UnitNumberOf(unit), i,
                                                           ObjectId::kNone, &each)
                                                : MakeUnit(unit.controller(), UnitNumberOf(unit),
                                                           unit[ObjectId::kLevel2], i, &each);
        if (made != 0)
            return -1;
        list->ids[list->count++] = each;
    }
    return 0;
}

namespace {

int32_t PercentOf(ObjectId unit, uint32_t* percent) {
    uint8_t part[uc::kSize];
    if (PraneFamily::GetUnitConfig(unit, part) != 0)
        return -1;
    const uint32_t type = part[uc::kType];
    if (type == kTypeRaid1 || type == kTypeRaid1Mirror || type == kTypeRaid5) {
        // A depth-1 id reads the first entry. A depth-2 id reads entry level2, since each entry is
        // two bytes wide.
        size_t at = 0;
        if (DepthOf(unit) == 2)
            at = 2u * unit[ObjectId::kLevel2];
        else if (DepthOf(unit) != 1)
            return ApiError::Fail(kApiPercentFailed);
        uint8_t progress[16] = {};
        // Only 8 entries fit in the 16 bytes, so level2 of 8 or more fails.
        if (at + 2 > sizeof progress)
            return ApiError::Fail(kApiPercentFailed);
        // The progress table is read for this unit's number.
        if (Read(unit, prane_param::kProgressTable, 2, sizeof progress, progress,
                 UnitNumberOf(unit)) != 0) {
            return -1;
        }
        *percent = bytes::GetU16(progress, sizeof progress, at) / 10u;
        return 0;
    }
    if (type == kTypeRaid10) {
        // The mean over the subunits when one of them is busy: a busy
        // subunit gives its own figure, the others count as done.
        const uint8_t count = part[uc::kCount];
        uint32_t sum = 0;
        bool busy = false;
        for (uint8_t i = 0; i < count; ++i) {
            ObjectId subunit;
            if (MakeUnit(unit.controller(), UnitNumberOf(unit), i, ObjectId::kNone, &subunit) != 0)
                return -1;
            uint8_t status = 0;
            if (PraneFamily::GetUnitStatus(subunit, &status) != 0)
                return -1;
            if (status == kUnitStatusVerifying || status == kUnitStatusInitializing ||
                status == kUnitStatusRebuilding) {
                uint32_t each = 0;
                if (PercentOf(subunit, &each) != 0)
                    return -1;
                sum += each;
                busy = true;
            } else {
                sum += 100;
            }
        }
        *percent = busy && count != 0 ? sum / count : 0;
        return 0;
    }
    return ApiError::Fail(kApiPercentFailed);
}

}  // namespace

int32_t PraneFamily::GetUnitPercentComplete(ObjectId unit, uint32_t* percent) {
    return PercentOf(unit, percent);
}

int32_t PraneFamily::GetUnitStripeSize(ObjectId unit, uint32_t* kib) {
    uint8_t part[uc::kSize];
    if (GetUnitConfig(unit, part) != 0)
        return -1;
    const uint32_t type = part[uc::kType];
    // For striped types this byte is a stripe code, and for single-drive types it is a port.
    const uint8_t code = part[uc::kStripeOrPort];
    // Code c gives 2^(c-1) KiB, so code 7 gives 64. Any other type or code gives all ones.
    if ((type == kTypeRaid0 || type == kTypeRaid5 || type == kTypeRaid10) && code >= 1 &&
        code <= 32) {
        *kib = uint32_t{1} << (code - 1);
    } else {
        *kib = 0xFFFFFFFFu;
    }
    return 0;
}

int32_t PraneFamily::GetUnitWriteCache(ObjectId unit, uint8_t* on) {
    if (RequireWriteCache(unit) != 0)
        return -1;
    return Read(unit, UnitTable(UnitNumberOf(unit)), 7, 1, on);
}

int32_t PraneFamily::EnableWriteCache(ObjectId unit) {
    return SetWriteCache(unit, 1);
}

int32_t PraneFamily::DisableWriteCache(ObjectId unit) {
    return SetWriteCache(unit, 0);
}

int32_t PraneFamily::FlushWriteCache(ObjectId unit) {
    if (RequireWriteCache(unit) != 0)
        return -1;
    // The flush goes to this unit's number, with no cache type check beyond RequireWriteCache.
    return SendSimple(unit, prane_opcode::kFlushCache, 2, UnitNumberOf(unit), 0, 0);
}

int32_t PraneFamily::GetDriveUnitId(ObjectId drive, ObjectId* unit) {
    if (!IsDrivePresent(drive, PortOf(drive)))
        return ApiError::Fail(kApiPortEmpty);
    uint8_t number = 0;
    // Parameter 11 of the drive's table holds the number of the unit that owns the drive.
    if (Read(drive, static_cast<uint16_t>(prane_param::kDriveTableBase + PortOf(drive)), 11, 1,
             &number) != 0) {
        return -1;
    }
    // 255 means the drive belongs to no unit. A blank id with only the unit kind set is returned,
    // and the call still succeeds.
    if (number > 254) {
        ObjectId none = ObjectId::Blank();
        none[ObjectId::kKind] = kKindUnit;
        *unit = none;
        return 0;
    }
    ObjectId top;
    if (MakeUnit(drive.controller(), number, ObjectId::kNone, ObjectId::kNone, &top) != 0)
        return -1;
    uint8_t config[uc::kSize];
    if (ReadDescriptor(top, config) != 0)
        return -1;
    const uint32_t type = config[uc::kType];
    const uint8_t port = PortOf(drive);
    // A unit of one of these types owns the drive as a whole, so the depth-1 id is returned
    // without any port search.
    if (type == kTypeJbod || type == kTypeSingle || type == kTypeSpare) {
        *unit = top;
        return 0;
    }
    if (IsFlatArray(type)) {
        // The search stops at the first member whose port byte matches, up to 16 members. It
        // returns that member's depth-2 id.
        for (size_t i = 0; i < config[uc::kCount] && i < 16; ++i) {
            if (At(config, uc::kMembers + uc::kMemberSize * i + uc::kMemberPort) == port)
                return MakeUnit(drive.controller(), number, static_cast<uint8_t>(i),
                                ObjectId::kNone, unit);
        }
    } else if (type == kTypeRaid10) {
        // The search covers up to 8 subunits of two members each. A match gives a depth-3 id made
        // of the subunit and member index.
        for (size_t i = 0; i < config[uc::kCount] && i < 8; ++i) {
            const size_t sub = uc::kSubunits + uc::kSubunitSize * i;
            for (size_t j = 0; j < At(config, sub + uc::kCount) && j < 2; ++j) {
                if (At(config, sub + uc::kMembers + uc::kMemberSize * j + uc::kMemberPort) == port)
                    return MakeUnit(drive.controller(), number, static_cast<uint8_t>(i),
                                    static_cast<uint8_t>(j), unit);
            }
        }
    }
    // Reached when no member port matches, or when the type is none of those handled above.
    return ApiError::Fail(kApiDriveFromUnitFailed);
}

int32_t PraneFamily::GetUnitDriveList(ObjectId unit, ObjectIdList128* list) {
    std::memset(list->ids, 0xFF, sizeof list->ids);
    list->count = 0;
    // The unit number is checked before reading, so a missing unit reports kApiDriveListNoUnit.
    if (RequireUnit(unit, UnitNumberOf(unit), kApiDriveListNoUnit) != 0)
        return -1;
    uint8_t part[uc::kSize];
    if (GetUnitConfig(unit, part) != 0)
        return -1;
    const uint32_t type = part[uc::kType];
    // A drive is skipped once the list is full or when no drive id can be made for the port, and
    // no error is raised.
    auto add = [&](uint8_t port) {
        ObjectId drive;
        if (list->count < ObjectIdList128::kCapacity &&
            Api::MakeDriveId(unit.controller(), port, &drive) == 0) {
            list->ids[list->count++] = drive;
        }
    };
    // These types hold a single drive, and the stripe-or-port byte gives its port.
    if (type == kTypeJbod || type == kTypeSingle || type == kTypeSpare || type == kTypeSubunit) {
        add(part[uc::kStripeOrPort]);
    } else if (IsFlatArray(type)) {
        for (size_t i = 0; i < part[uc::kCount] && i < 16; ++i)
            add(part[uc::kMembers + uc::kMemberSize * i + uc::kMemberPort]);
    } else if (type == kTypeRaid10) {
        for (size_t i = 0; i < part[uc::kCount] && i < 8; ++i) {
            const size_t sub = uc::kSubunits + uc::kSubunitSize * i;
            // Each subunit's member count and ports are read relative to the subunit's own offset.
            for (size_t j = 0; j < part[sub + uc::kCount] && j < 2; ++j)
                add(part[sub + uc::kMembers + uc::kMemberSize * j + uc::kMemberPort]);
        }
    } else {
        return ApiError::Fail(kApiDriveListFailed);
    }
    return 0;
}
