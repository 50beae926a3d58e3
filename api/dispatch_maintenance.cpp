// The dispatcher entries of unit maintenance that do more than follow their
// route. The older family's side goes to PraneFamily, the newer family's to
// RhoskFamily; removal and rebuild are built here from the family's export,
// drive removal, ECC policy and rebuild steps.
#include "api/api.h"
#include "api/api_error.h"
#include "api/device_io.h"
#include "api/dispatch.h"
#include "api/prane/prane_family.h"
#include "api/rhosk/rhosk_family.h"
#include "api/single_drive_unit.h"

namespace Dispatch {
namespace {

constexpr uint8_t kDeleteMode = 0x80;
constexpr uint8_t kExportMode = 0x40;       // the newer family's export
constexpr uint8_t kOlderExportMode = 0x00;  // the older family's export
constexpr uint32_t kApiUnitIsRebuilding = 50;
constexpr uint32_t kApiNoDrivesSpecified = 36;

// The older-only route: every newer controller records API error 2.
template <typename OlderOp>
int32_t OlderOnly(ObjectId id, OlderOp older) {
    return Follow(Paths::OlderOnly, id, older, [] { return NotSupported(); });
}

// One drive of a rebuild. The older family takes the replacement as the
// first entry of a drive list and the ignore-ECC flag with it; the newer
// family sets the ECC policy, then starts the rebuild. `former` receives
// the type of the single-drive unit (a spare, say) the drive was.
int32_t RebuildOnto(ObjectId unit, ObjectId drive, uint8_t ignoreEcc, SingleDriveUnit* former) {
    return Follow(
        Paths::Both, unit,
        [&] {
            ObjectIdList128 replacement;
            replacement.clear();
            (void)replacement.add(drive);
            return PraneFamily::RebuildUnit(unit, &replacement, ignoreEcc, former);
        },
        [&] {
            if (RhoskFamily::SetEccPolicy(unit, ignoreEcc) != 0)
                return -1;
            return RhoskFamily::RebuildUnit(unit, &drive, former);
        });
}

// The drives a rebuild has started so far, each with the type of the
// single-drive unit it was before.
struct StartedDrives {
    ObjectIdList128 drives;
    SingleDriveUnit formers[ObjectIdList128::kCapacity];

    void add(ObjectId drive, const SingleDriveUnit& former) {
        const std::size_t at = drives.size();
        if (drives.add(drive))
            formers[at] = former;
    }
};

// Makes a single-drive unit of the type a given-back drive was (a new
// unit, numbered by the controller) on it again, by its family.
void RemakeSingleDriveUnit(ObjectId drive, const SingleDriveUnit& former) {
    (void)Follow(
        Paths::Both, drive,
        [&] {
            PraneFamily::RemakeSingleDriveUnit(drive, former);
            return 0;
        },
        [&] {
            RhoskFamily::RemakeSingleDriveUnit(drive, former);
            return 0;
        });
}

// The unit's ECC policy as it was before a rebuild: the newer family sets
// it before each drive, the older family passes the flag with its packet
// and keeps none.
struct EccPolicy {
    bool kept = false;
    uint8_t value = 0;
};

int32_t ReadEccPolicy(ObjectId unit, EccPolicy* policy) {
    return Follow(
        Paths::Both, unit, [] { return 0; },
        [&] {
            if (RhoskFamily::GetEccPolicy(unit, &policy->value) != 0)
                return -1;
            policy->kept = true;
            return 0;
        });
}

// The failure of the last drive's start was that the unit rebuilds
// already.
bool FailedAsRebuilding() {
    ApiErrorRecord record;
    (void)Api::GetLastErrorRecord(&record);
    return (record.flags & kApiErrorApi) != 0 && record.apiCode == kApiUnitIsRebuilding;
}

// After a failed start: the drives already started go back as they were
// (removed, found again, and made a spare or other single-drive unit
// again, of the type each was) and the unit gets back the ECC policy it
// had; the failure's own error is the one reported. (The drive whose
// start failed was left as it was by the family's rebuild.)
void GiveBack(ObjectId unit, const StartedDrives& started, const EccPolicy& before,
              uint8_t ignoreEcc) {
    const ApiError::RecordKeeper keeper;
    for (std::size_t s = 0; s < started.drives.size(); ++s) {
        const ObjectId drive = started.drives.ids[s];
        ObjectId again = ObjectId::Blank();
        (void)RemoveDrive(drive);
        (void)AddDrive(drive, &again);
        RemakeSingleDriveUnit(drive, started.formers[s]);
    }
    if (before.kept && before.value != ignoreEcc)
        (void)RhoskFamily::SetEccPolicy(unit, before.value);
}

}  // namespace

int32_t DeleteUnit(ObjectId id, uint8_t makeOsAware) {
    return Follow(
        Paths::Both, id, [&] { return PraneFamily::DeleteUnit(id, makeOsAware, kDeleteMode); },
        [&] { return RhoskFamily::DeleteUnit(id, makeOsAware, kDeleteMode); });
}

int32_t ExportUnit(ObjectId id, uint8_t makeOsAware) {
    return Follow(
        Paths::Both, id, [&] { return PraneFamily::DeleteUnit(id, makeOsAware, kOlderExportMode); },
        [&] { return RhoskFamily::DeleteUnit(id, makeOsAware, kExportMode); });
}

int32_t RemoveUnit(ObjectId id, uint8_t makeOsAware) {
    if (DeviceIo::GetControllerFamily(id) == kFamilyUnknown)
        return -1;
    ObjectIdList128 drives;
    drives.clear();
    if (GetUnitDriveList(id, &drives) != 0)
        return -1;
    if (ExportUnit(id, makeOsAware) != 0)
        return -1;
    int32_t result = 0;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        uint8_t controller = 0;
        uint8_t port = 0;
        if (Api::ParseDriveId(drives.ids[i], &controller, &port) != 0)
            return -1;
        if (port == ObjectId::kNone)
            continue;
        if (RemoveDrive(drives.ids[i]) != 0)
            result = -1;  // the other drives are still removed
    }
    return result;
}

int32_t RebuildUnit(ObjectId id, const ObjectIdList128* drives, uint8_t ignoreEcc) {
    if (drives == nullptr || drives->size() == 0)
        return -1;
    EccPolicy before;
    if (ReadEccPolicy(id, &before) != 0)
        return -1;
    StartedDrives started;
    started.drives.clear();
    for (std::size_t i = 0; i < drives->size(); ++i) {
        SingleDriveUnit former;
        if (RebuildOnto(id, drives->ids[i], ignoreEcc, &former) == 0) {
            started.add(drives->ids[i], former);
            continue;
        }
        if (started.drives.size() > 0 && FailedAsRebuilding())
            return 0;  // the unit already rebuilds onto the drives started
        GiveBack(id, started, before, ignoreEcc);
        return -1;
    }
    return 0;
}

int32_t CommitTransactions(ObjectId id) {
    return Follow(
        Paths::Both, id, [&] { return PraneFamily::CommitTransactions(id.controllerId()); },
        [&] { return RhoskFamily::CommitTransactions(id.controllerId()); });
}

int32_t StartMediaScan(ObjectId id) {
    return OlderOnly(id, [&] { return PraneFamily::StartMediaScan(id.controllerId()); });
}

int32_t StopMediaScan(ObjectId id) {
    return OlderOnly(id, [&] { return PraneFamily::StopMediaScan(id.controllerId()); });
}

int32_t ImportUnit(ObjectIdList128* drives, uint8_t makeOsAware, ObjectIdList128* newUnits) {
    if (drives == nullptr || drives->count == 0)
        return ApiError::Fail(kApiNoDrivesSpecified);
    const ObjectId controller = drives->ids[0].controllerId();
    return Follow(
        Paths::Both, controller,
        [&] {
            ObjectIdList128 found;
            ObjectIdList128* units = newUnits != nullptr ? newUnits : &found;
            return PraneFamily::ImportUnit(drives, makeOsAware, units);
        },
        [&] { return RhoskFamily::ImportUnit(drives, makeOsAware, newUnits); });
}

}  // namespace Dispatch
