// The newer family's parameter accessors: controller identity and
// settings, drive identity and health values, unit settings, the read and
// write cache changes under the management lock, the controller logs, the
// driver version and the counters over the library's lists.
#include <cstdio>
#include <cstring>

#include "api/api.h"
#include "api/api_codes.h"
#include "api/api_error.h"
#include "api/bytes.h"
#include "api/device_io.h"
#include "api/rhosk/management_lock.h"
#include "api/rhosk/param_tables.h"
#include "api/rhosk/rhosk_codes.h"
#include "api/rhosk/rhosk_family.h"
#include "api/rhosk/rhosk_params.h"

using namespace rhosk_tables;

namespace rhosk {

// Reads a parameter of 1 to 8 bytes into a 64-bit value. A size outside that range fails with
// kApiInvalidArgument before any command is sent. The full 8-byte buffer is always offered, so a
// short parameter leaves the upper bytes zero rather than stale.
int32_t ReadValue(const ObjectId& id, uint16_t table, uint16_t parameter, int32_t size,
                  uint64_t* value) {
    uint8_t buf[8] = {};
    if (size < 1 || size > 8)
        return ApiError::Fail(kApiInvalidArgument);
    // GetParam is asked for `size` bytes of the parameter into the 8-byte buffer. On failure the
    // error is left as GetParam recorded it and *value is not touched.
    if (RhoskFamily::GetParam(ControllerOf(id), buf, sizeof buf, table, parameter, size) != 0) {
        return -1;
    }
    // Only the first `size` bytes are assembled into the result, through bytes::GetLe. The range
    // check above keeps that count inside the buffer.
    uint64_t read = 0;
    (void)bytes::GetLe(buf, sizeof buf, 0, static_cast<size_t>(size), &read);
    *value = read;
    return 0;
}

// Unlike ReadValue, the byte goes straight into the caller's storage. If the read fails, what that
// byte then holds depends on GetParam.
int32_t ReadByte(const ObjectId& id, uint16_t table, uint16_t parameter, uint8_t* out) {
    return RhoskFamily::GetParam(ControllerOf(id), out, 1, table, parameter, 1);
}

// Writes a parameter of `size` bytes taken from the low end of `value`, through bytes::PutLe. A
// size that PutLe rejects fails with kApiInvalidArgument before anything is sent. The whole 8-byte
// buffer goes to SetParam, with `size` naming the parameter length.
int32_t WriteValue(const ObjectId& id, uint16_t table, uint16_t parameter, int32_t size,
                   uint64_t value) {
    uint8_t buf[8] = {};
    if (!bytes::PutLe(buf, sizeof buf, 0, value, static_cast<size_t>(size))) {
        return ApiError::Fail(kApiInvalidArgument);
    }
    return RhoskFamily::SetParam(ControllerOf(id), buf, sizeof buf, table, parameter, size);
}

// Reads a text parameter through a 128-byte local buffer and hands back exactly textSize bytes.
// The caller's buffer must therefore hold textSize bytes, and textSize must be 1 to 128.
int32_t ReadText(const ObjectId& id, uint16_t table, uint16_t parameter, int32_t size, char* text,
                 std::size_t textSize, bool trim) {
    char local[128] = {};
    if (textSize > sizeof local || textSize == 0)
        return ApiError::Fail(kApiInvalidArgument);
    if (RhoskFamily::GetParam(ControllerOf(id), local, static_cast<uint32_t>(textSize), table,
                              parameter, size) != 0) {
        return -1;
    }
    // Forcing the last byte to NUL ends the text even when the controller fills every byte. For
    // example, with textSize 16 at most 15 characters survive.
    local[textSize - 1] = '\0';
    if (trim)
        ApiUtil::TrimWhitespace(local);
    // The whole textSize bytes are copied, trailing zeros included. When trimming shortens the
    // text, the caller sees a NUL-padded string.
    std::memcpy(text, local, textSize);
    return 0;
}

}  // namespace rhosk

using namespace rhosk;

namespace {

// Coercion factors are stored scaled by 10^9 in an 8-byte parameter. For example, factor 3 is
// written as 3,000,000,000.
constexpr uint64_t kCoercionScale = 1000000000ull;
// The size every log buffer handed to ReadLog must have. ReadLog zeroes and offers all of it.
constexpr uint32_t kLogBufferSize = 32768;
// Log length used when parameter 15 of the settings table cannot be read.
constexpr uint32_t kDefaultLogSize = 8192;
// The firmware compatibility level from which drive capacity is read as an 8-byte parameter rather
// than a 4-byte one.
constexpr uint32_t kCapacityParamLevel = 33;

// The controller's one-byte settings, each read and written at one place.
struct ByteSetting {
    // Parameter table holding the setting.
    uint16_t table;
    // Parameter number of the setting within that table.
    uint16_t parameter;
};
constexpr ByteSetting kAvModeSetting{kControllerSettingsTable, 10};
constexpr ByteSetting kExportJbodPolicySetting{kControllerSettingsTable, 17};
constexpr ByteSetting kOnDegradePolicySetting{kControllerSettingsTable, 18};
constexpr ByteSetting kIgnoreFuaWriteSetting{kControllerSettingsTable, 22};
constexpr ByteSetting kForceDriveCacheOnSetting{kControllerSettingsTable, 23};
constexpr ByteSetting kMultiLunPolicySetting{kControllerSettingsTable, 24};
constexpr ByteSetting kAutoRebuildSetting{kControllerSettingsTable, 28};
constexpr ByteSetting kLbaReorderingSetting{kTuningTable, 5};

// Each one-byte setting is read and written as exactly one byte, so the table and number in
// ByteSetting are the only things that vary between settings.
int32_t ReadSetting(ObjectId id, ByteSetting setting, uint8_t* value) {
    return ReadByte(id, setting.table, setting.parameter, value);
}
int32_t WriteSetting(ObjectId id, ByteSetting setting, uint8_t value) {
    return WriteValue(id, setting.table, setting.parameter, 1, value);
}

// Identity texts of the ControllerInfoTable: parameter, its size and the
// caller's buffer size.
int32_t ControllerText(ObjectId id, uint16_t parameter, int32_t size, char* text,
                       std::size_t textSize) {
    return ReadText(id, kControllerInfoTable, parameter, size, text, textSize, true);
}

// A read-modify-write of one bit of a one-byte unit parameter; the byte as
// it was read goes to *before when asked.
int32_t ChangeUnitBit(ObjectId unit, uint16_t parameter, uint8_t bit, bool set,
                      uint8_t* before = nullptr) {
    // The read and the write below are two separate commands. Every caller here runs this inside
    // UnderLock, so that no other change to the byte can fall between them.
    uint8_t value = 0;
    if (ReadInto(unit, UnitTableOf(unit), parameter, 1, &value) != 0)
        return -1;
    if (before != nullptr)
        *before = value;
    // Only `bit` changes. For example, value 0x05 with bit 0x04 cleared becomes 0x01, while bit
    // 0x01 keeps its state.
    value = set ? static_cast<uint8_t>(value | bit) : static_cast<uint8_t>(value & ~bit);
    return WriteValue(unit, UnitTableOf(unit), parameter, 1, value);
}

// Runs `change` under the controller management lock.
template <typename Change>
int32_t UnderLock(ObjectId id, Change change) {
    // The lock is taken on the controller that owns `id`, for RhoskFamily::kCacheLockTime. The
    // result of `change` is handed back through UnderManagementLock.
    return UnderManagementLock(ControllerOf(id), RhoskFamily::kCacheLockTime, change);
}

// Read cache: parameter 13 bit 0 (set: off), parameter 29 bit 5 (set: basic).
// When the second half fails, the first is written back as it was (its
// failure reported, not the write back's): a setting that failed leaves the
// read cache as it was.
int32_t SetReadCache(ObjectId unit, bool off, bool basic) {
    return UnderLock(unit, [&] {
        uint8_t before = 0;
        // Parameter 13 is changed first, and its old byte is kept. If the parameter 29 change then
        // fails, that old byte is what gets written back.
        if (ChangeUnitBit(unit, 13, 0x01, off, &before) != 0)
            return -1;
        if (ChangeUnitBit(unit, 29, 0x20, basic) == 0)
            return 0;
        // The restore runs quietly, so the error reported stays the one from the parameter 29
        // change.
        ApiError::Quietly([&] { return WriteValue(unit, UnitTableOf(unit), 13, 1, before); });
        return -1;
    });
}

// The operating system's notice of a unit's new write cache, chosen by the
// unit's type: a JBOD unit's disk keeps the value, any other's drops it.
int32_t NotifyWriteCache(ObjectId unit, bool on) {
    // If the unit type read fails, the error is returned with no notice sent. SetWriteCache then
    // swallows that error.
    uint32_t type = 0;
    if (RhoskFamily::GetUnitType(unit, &type) != 0)
        return -1;
    const bool jbod = type == kUnitJbod;
    // Four notices in all: write cache on or off, each in a JBOD form and a non-JBOD form.
    const uint8_t notification = on ? (jbod ? kNotifyJbodWriteCacheOn : kNotifyWriteCacheOn)
                                    : (jbod ? kNotifyJbodWriteCacheOff : kNotifyWriteCacheOff);
    const ObjectId controller = ControllerOf(unit);
    return DeviceIo::NotifyOs(&controller, &unit, notification);
}

// Write cache: parameter 13 bit 2, then the operating system is told (also
// when the lock could not be released: the change was made). The notice is
// best effort: once the bit is changed the change is reported as made, and
// a unit type that cannot be read leaves the notice unsent rather than
// send the wrong one.
int32_t SetWriteCache(ObjectId unit, bool on) {
    const int32_t changed = UnderLock(unit, [&] { return ChangeUnitBit(unit, 13, 0x04, on); });
    if (changed < 0)
        return -1;
    // The notice's result is discarded. The return value depends only on the locked bit change.
    ApiError::Quietly([&] { return NotifyWriteCache(unit, on); });
    return changed;
}

// Reads a log parameter into a caller buffer of kLogBufferSize bytes. The length comes from
// parameter 15 when it can be read. For example, 40000 is clamped to 32768, and a failed read
// gives 8192.
int32_t ReadLog(ObjectId controller, uint16_t parameter, uint8_t* log) {
    uint16_t size = 0;
    uint32_t logSize = kDefaultLogSize;
    // A failed length read does not fail the log read. The default length is used instead.
    if (ReadInto(controller, kControllerSettingsTable, 15, 2, &size) == 0)
        logSize = size;
    // A log larger than the caller's buffer is read only as far as it fits.
    if (logSize > kLogBufferSize)
        logSize = kLogBufferSize;
    // Zeroing first means bytes past the returned log read as 0.
    std::memset(log, 0, kLogBufferSize);
    // The whole buffer is offered, but only logSize bytes are asked of the parameter.
    return RhoskFamily::GetParam(ControllerOf(controller), log, kLogBufferSize,
                                 kControllerSettingsTable, parameter,
                                 static_cast<int32_t>(logSize));
}

}  // namespace

// --- Controller identity ---

int32_t RhoskFamily::GetBootLoaderVersion(ObjectId id, char* text) {
    // Identity texts come from the controller info table, parameters 2 to 9, each trimmed of
    // whitespace. Version texts are 16 or 8 bytes; the model is 16 and the serial 20.
    return ControllerText(id, 2, 16, text, kVersionTextSize);
}
int32_t RhoskFamily::GetControllerFirmwareVersion(ObjectId id, char* text) {
    return ControllerText(id, 3, 16, text, kVersionTextSize);
}
int32_t RhoskFamily::GetBiosVersion(ObjectId id, char* text) {
    return ControllerText(id, 4, 16, text, kVersionTextSize);
}
int32_t RhoskFamily::GetPcbVersion(ObjectId id, char* text) {
    return ControllerText(id, 5, 8, text, kVersionTextSize);
}
int32_t RhoskFamily::GetAchipVersion(ObjectId id, char* text) {
    return ControllerText(id, 6, 8, text, kVersionTextSize);
}
int32_t RhoskFamily::GetPchipVersion(ObjectId id, char* text) {
    return ControllerText(id, 7, 8, text, kVersionTextSize);
}
int32_t RhoskFamily::GetControllerModel(ObjectId id, char* text) {
    return ControllerText(id, 8, 16, text, kModelTextSize);
}
int32_t RhoskFamily::GetControllerSerial(ObjectId id, char* text) {
    // The 20-byte serial is read into a buffer of kVersionTextSize. ReadText cuts it to textSize -
    // 1 characters if that is smaller.
    return ControllerText(id, 9, 20, text, kVersionTextSize);
}
int32_t RhoskFamily::GetAvailableMemory(ObjectId id, uint32_t* bytes) {
    return ReadInto(id, kControllerInfoTable, 10, 4, bytes);
}
int32_t RhoskFamily::GetFeatureFlags(ObjectId id, uint8_t* flags) {
    // The flags are read into a local buffer and copied out only on success. The caller must
    // provide 8 bytes.
    uint8_t local[8] = {};
    if (GetParam(ControllerOf(id), local, sizeof local, kControllerInfoTable, 21, 8) != 0) {
        return -1;
    }
    std::memcpy(flags, local, sizeof local);
    return 0;
}

// --- Controller settings ---

int32_t RhoskFamily::GetNumPorts(ObjectId id, uint32_t* ports) {
    return ReadInto(id, kControllerSettingsTable, 3, 1, ports);
}
int32_t RhoskFamily::GetNumberSpinupsAllowed(ObjectId id, uint32_t* value) {
    return ReadInto(id, kControllerSettingsTable, 7, 1, value);
}
// The allowed range is 1 to the controller's port count, read first. For example, with 4 ports, 0
// and 5 fail with kApiInvalidSpinups and 4 is written. A failed port read writes nothing.
int32_t RhoskFamily::SetNumberSpinupsAllowed(ObjectId id, int32_t value) {
    uint32_t ports = 0;
    if (GetNumPorts(id, &ports) != 0)
        return -1;
    if (value < 1 || static_cast<uint32_t>(value) > ports) {
        return ApiError::Fail(kApiInvalidSpinups);
    }
    return WriteValue(id, kControllerSettingsTable, 7, 1, static_cast<uint64_t>(value));
}
int32_t RhoskFamily::GetStaggerTime(ObjectId id, uint32_t* seconds) {
    return ReadInto(id, kControllerSettingsTable, 8, 1, seconds);
}
int32_t RhoskFamily::SetStaggerTime(ObjectId id, int32_t seconds) {
    // A stagger time is 0 to 60 seconds; a negative one would reach the
    // controller as a large byte.
    if (seconds < 0 || seconds > 60)
        return ApiError::Fail(kApiInvalidStaggerTime);
    return WriteValue(id, kControllerSettingsTable, 8, 1, static_cast<uint64_t>(seconds));
}
int32_t RhoskFamily::GetAvMode(ObjectId id, uint8_t* value) {
    return ReadSetting(id, kAvModeSetting, value);
}
// Unlike the other setters, this one takes the value by pointer and writes the byte it points to.
int32_t RhoskFamily::SetAvMode(ObjectId id, const uint8_t* value) {
    return WriteSetting(id, kAvModeSetting, *value);
}
int32_t RhoskFamily::GetExportJbodPolicy(ObjectId id, uint8_t* value) {
    return ReadSetting(id, kExportJbodPolicySetting, value);
}
int32_t RhoskFamily::SetExportJbodPolicy(ObjectId id, uint8_t value) {
    return WriteSetting(id, kExportJbodPolicySetting, value);
}
int32_t RhoskFamily::GetOnDegradePolicy(ObjectId id, uint8_t* value) {
    return ReadSetting(id, kOnDegradePolicySetting, value);
}
int32_t RhoskFamily::SetOnDegradePolicy(ObjectId id, uint8_t value) {
    return WriteSetting(id, kOnDegradePolicySetting, value);
}
int32_t RhoskFamily::GetDriveCoercionFactor(ObjectId id, uint32_t* factor) {
    // The stored value is divided by the scale, dropping any remainder. For example, 3,500,000,000
    // reads back as factor 3.
    uint64_t scaled = 0;
    if (ReadValue(id, kControllerSettingsTable, 21, 8, &scaled) != 0)
        return -1;
    *factor = static_cast<uint32_t>(scaled / kCoercionScale);
    return 0;
}
int32_t RhoskFamily::SetDriveCoercionFactor(ObjectId id, uint32_t factor) {
    // The product is done in 64 bits. Even the largest uint32 factor, about 4.29 × 10^9, times
    // 10^9 stays well below the uint64 limit.
    return WriteValue(id, kControllerSettingsTable, 21, 8, uint64_t{factor} * kCoercionScale);
}
int32_t RhoskFamily::GetIgnoreFuaWrite(ObjectId id, uint8_t* value) {
    return ReadSetting(id, kIgnoreFuaWriteSetting, value);
}
int32_t RhoskFamily::SetIgnoreFuaWrite(ObjectId id, uint8_t value) {
    return WriteSetting(id, kIgnoreFuaWriteSetting, value);
}
int32_t RhoskFamily::GetForceDriveCacheOn(ObjectId id, uint8_t* value) {
    return ReadSetting(id, kForceDriveCacheOnSetting, value);
}
int32_t RhoskFamily::SetForceDriveCacheOn(ObjectId id, uint8_t value) {
    return WriteSetting(id, kForceDriveCacheOnSetting, value);
}
int32_t RhoskFamily::GetMultiLunPolicy(ObjectId id, uint8_t* value) {
    return ReadSetting(id, kMultiLunPolicySetting, value);
}
int32_t RhoskFamily::SetMultiLunPolicy(ObjectId id, uint8_t value) {
    return WriteSetting(id, kMultiLunPolicySetting, value);
}
int32_t RhoskFamily::GetAutoRebuild(ObjectId id, uint8_t* policy) {
    return ReadSetting(id, kAutoRebuildSetting, policy);
}
int32_t RhoskFamily::SetAutoRebuild(ObjectId id, uint8_t policy) {
    return WriteSetting(id, kAutoRebuildSetting, policy);
}
int32_t RhoskFamily::GetLunSize(ObjectId id, uint64_t* size) {
    return ReadValue(id, kControllerSettingsTable, 29, 8, size);
}
int32_t RhoskFamily::SetLunSize(ObjectId id, uint64_t size) {
    return WriteValue(id, kControllerSettingsTable, 29, 8, size);
}
int32_t RhoskFamily::GetLbaReordering(ObjectId id, uint8_t* value) {
    return ReadSetting(id, kLbaReorderingSetting, value);
}
int32_t RhoskFamily::SetLbaReordering(ObjectId id, uint8_t value) {
    return WriteSetting(id, kLbaReorderingSetting, value);
}

// The error log is settings parameter 13 and the general log is parameter 14. Both share ReadLog's
// sizing.
int32_t RhoskFamily::GetControllerErrorLog(ObjectId id, uint8_t* log) {
    return ReadLog(id, 13, log);
}
int32_t RhoskFamily::GetControllerLog(ObjectId id, uint8_t* log) {
    return ReadLog(id, 14, log);
}

int32_t RhoskFamily::GetDriverVersion(ObjectId id, char* text) {
    // The driver version comes from a driver-info request sent through the controller's device
    // handle, not from a parameter table.
    DeviceIo::ControllerHandle device(ControllerOf(id));
    if (!device.ok())
        return -1;
    RhoskRequest request{};
    request.kind = kRequestDriverInfo;
    FirmwareCommandBuffer command{};
    uint8_t info[128] = {};
    if (DeviceIo::SendRhoskRequest(device.handle(), &request, &command, info, sizeof info, 0, 0) !=
        0) {
        return -1;
    }
    char local[kDriverVersionTextSize] = {};
    std::snprintf(local, sizeof local, "%d.%02d.%02d.%03d", bytes::GetU16(info, sizeof info, 96),
                  bytes::GetU16(info, sizeof info, 98), bytes::GetU16(info, sizeof info, 100),
                  bytes::GetU16(info, sizeof info, 102));
    // The whole local buffer is copied, so the caller's buffer must hold kDriverVersionTextSize
    // bytes. snprintf has already ended the text within it.
    std::memcpy(text, local, sizeof local);
    return 0;
}

// Sums the drive lists of all units on the controller. Any list that fails aborts the count and
// leaves *count unchanged.
int32_t RhoskFamily::GetNumActiveDrives(ObjectId id, uint32_t* count) {
    ObjectIdList128 units;
    if (Api::GetUnitIdList(ControllerOf(id), &units) != 0)
        return -1;
    uint32_t total = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        ObjectIdList128 drives;
        if (Api::GetUnitDriveList(units.ids[i], &drives) != 0)
            return -1;
        total += static_cast<uint32_t>(drives.size());
    }
    *count = total;
    return 0;
}

// Sums the per-drive connection counts over the controller's drive list. Any failed drive aborts
// the whole count.
int32_t RhoskFamily::GetNumConnections(ObjectId id, uint32_t* count) {
    ObjectIdList128 drives;
    if (Api::GetDriveIdList(ControllerOf(id), &drives) != 0)
        return -1;
    uint32_t total = 0;
    for (size_t i = 0; i < drives.size(); ++i) {
        uint32_t connections = 0;
        if (GetDriveConnectionCount(drives.ids[i], &connections) != 0)
            return -1;
        total += connections;
    }
    *count = total;
    return 0;
}

// --- Drives and phys ---

int32_t RhoskFamily::GetNumDrives(ObjectId id, uint32_t* count) {
    // The port summary table's parameter 2 is a 2-byte drive count.
    return ReadInto(id, kPortSummaryTable, 2, 2, count);
}

int32_t RhoskFamily::GetDriveStatus(ObjectId drive, uint8_t* status) {
    const uint8_t port = drive[ObjectId::kNumber];
    // An id with no drive number answers kDriveNone without any command.
    if (port == ObjectId::kNone) {
        *status = kDriveNone;
        return 0;
    }
    // A port past the list has no drive; a list that cannot be read fails
    // the read and leaves the caller's byte as it was.
    if (port >= kPortSlots)
        return 0;
    uint8_t list[kPortSlots] = {};
    // The status list holds one byte per port slot. It is read in full each time and indexed by
    // the drive's port number.
    if (GetParam(ControllerOf(drive), list, sizeof list, kPortSummaryTable, 3, kPortSlots) != 0)
        return -1;
    *status = list[port];
    return 0;
}

int32_t RhoskFamily::GetPhyDeviceType(ObjectId phy, uint8_t* type) {
    // The phy's own number selects its parameter table.
    return ReadByte(phy, PhyTable(phy[ObjectId::kNumber]), 5, type);
}
int32_t RhoskFamily::GetDriveModel(ObjectId drive, char* text) {
    return ReadText(drive, DriveTableOf(drive), 3, 40, text, kModelTextSize, true);
}
int32_t RhoskFamily::GetDriveSerial(ObjectId drive, char* text) {
    return ReadText(drive, DriveTableOf(drive), 4, 20, text, kVersionTextSize, true);
}
int32_t RhoskFamily::GetDriveFirmwareVersion(ObjectId drive, char* text) {
    return ReadText(drive, DriveTableOf(drive), 14, 8, text, kVersionTextSize, true);
}
int32_t RhoskFamily::GetDriveUnitFlags(ObjectId drive, uint8_t* flags) {
    return ReadByte(drive, DriveTableOf(drive), 12, flags);
}
int32_t RhoskFamily::GetDriveReallocatedSectors(ObjectId drive, uint32_t* count) {
    return ReadInto(drive, DriveTableOf(drive), 19, 2, count);
}
int32_t RhoskFamily::GetDrivePowerOnHours(ObjectId drive, uint32_t* hours) {
    return ReadInto(drive, DriveTableOf(drive), 20, 2, hours);
}
int32_t RhoskFamily::GetDriveTemperature(ObjectId drive, int32_t* celsius) {
    // The 16-bit value is taken as signed, so 0xFFFB reads as -5 °C.
    uint16_t raw = 0;
    if (ReadInto(drive, DriveTableOf(drive), 22, 2, &raw) != 0)
        return -1;
    *celsius = static_cast<int16_t>(raw);
    return 0;
}
int32_t RhoskFamily::GetDriveInterface(ObjectId drive, uint8_t* type) {
    return ReadByte(drive, DriveTableOf(drive), 24, type);
}
int32_t RhoskFamily::GetDrivePortCount(ObjectId drive, uint32_t* count) {
    return ReadInto(drive, DriveTableOf(drive), 25, 1, count);
}
int32_t RhoskFamily::GetDriveConnectionCount(ObjectId drive, uint32_t* count) {
    return ReadInto(drive, DriveTableOf(drive), 26, 1, count);
}
int32_t RhoskFamily::GetDriveSpindleSpeed(ObjectId drive, uint32_t* speed) {
    return ReadInto(drive, DriveTableOf(drive), 33, 2, speed);
}
int32_t RhoskFamily::GetDriveCapacity(ObjectId drive, uint64_t* sectors) {
    // A level that cannot be read counts as 0.
    const uint32_t level = FirmwareCompatLevelOr(ControllerOf(drive), 0);
    // For example, level 33 or higher reads the 8-byte parameter 23, while level 32, or a level
    // that cannot be read, reads the 4-byte parameter 2.
    if (level >= kCapacityParamLevel)
        return ReadValue(drive, DriveTableOf(drive), 23, 8, sectors);
    return ReadValue(drive, DriveTableOf(drive), 2, 4, sectors);
}

// --- Unit settings ---

int32_t RhoskFamily::GetUnitFlags(ObjectId unit, uint8_t* flags) {
    // Only depth-1 units read parameter 3.
    if (unit[ObjectId::kDepth] != 1) {
        *flags = 127;  // subunits carry no flags of their own
        return 0;
    }
    return ReadByte(unit, UnitTableOf(unit), 3, flags);
}
int32_t RhoskFamily::GetUnitWriteCache(ObjectId unit, uint8_t* on) {
    uint8_t bits = 0;
    if (ReadInto(unit, UnitTableOf(unit), 13, 1, &bits) != 0)
        return -1;
    *on = (bits & 0x04) != 0 ? 1 : 0;
    return 0;
}
// Parameter 13 bit 0 set means off, and parameter 29 is then not read. Otherwise parameter 29 bit
// 5 chooses basic (set) or intelligent (clear). SetReadCache writes these same bits.
int32_t RhoskFamily::GetReadCacheMode(ObjectId unit, uint8_t* mode) {
    uint8_t bits = 0;
    if (ReadInto(unit, UnitTableOf(unit), 13, 1, &bits) != 0)
        return -1;
    if ((bits & 0x01) != 0) {
        *mode = kReadCacheOff;
        return 0;
    }
    uint8_t readBits = 0;
    if (ReadInto(unit, UnitTableOf(unit), 29, 1, &readBits) != 0)
        return -1;
    *mode = (readBits & 0x20) != 0 ? kReadCacheBasic : kReadCacheIntelligent;
    return 0;
}
int32_t RhoskFamily::GetAutoVerify(ObjectId unit, uint8_t* value) {
    return ReadByte(unit, UnitTableOf(unit), 14, value);
}
int32_t RhoskFamily::SetAutoVerify(ObjectId unit, uint8_t value) {
    return WriteValue(unit, UnitTableOf(unit), 14, 1, value);
}

namespace {
// The ECC policy belongs to redundant units only.
int32_t CheckEccUnit(ObjectId unit) {
    uint32_t type = 0;
    if (RhoskFamily::GetUnitType(unit, &type) != 0)
        return -1;
    // The listed types pass. Any other type fails with kApiEccPolicyInvalidConfig, and a unit type
    // that cannot be read fails with its own error.
    switch (type) {
        case kUnitRaid1:
        case kUnitRaid1Mirror:
        case kUnitRaid5:
        case kUnitRaid10:
        case kUnitRaid6:
        case kUnitRaid50:
        case kUnitMigrating:
            return 0;
        default:
            return ApiError::Fail(kApiEccPolicyInvalidConfig);
    }
}
}  // namespace

// The unit type check runs before every read or write of parameter 15.
int32_t RhoskFamily::GetEccPolicy(ObjectId unit, uint8_t* value) {
    if (CheckEccUnit(unit) != 0)
        return -1;
    return ReadByte(unit, UnitTableOf(unit), 15, value);
}
int32_t RhoskFamily::SetEccPolicy(ObjectId unit, uint8_t value) {
    if (CheckEccUnit(unit) != 0)
        return -1;
    return WriteValue(unit, UnitTableOf(unit), 15, 1, value);
}
int32_t RhoskFamily::GetUnitVolumeCount(ObjectId unit, uint32_t* count) {
    return ReadInto(unit, UnitTableOf(unit), 16, 1, count);
}
// The unit name is read untrimmed, so any padding the controller keeps is returned as is.
int32_t RhoskFamily::GetUnitName(ObjectId unit, char* name) {
    return ReadText(unit, UnitTableOf(unit), 17, 21, name, kUnitNameTextSize, false);
}
// The caller's buffer goes to SetParam as it stands, kUnitNameTextSize bytes for a 21-byte
// parameter.
int32_t RhoskFamily::SetUnitName(ObjectId unit, const char* name) {
    return SetParam(ControllerOf(unit), name, kUnitNameTextSize, UnitTableOf(unit), 17, 21);
}
int32_t RhoskFamily::GetUnitSerial(ObjectId unit, char* serial) {
    return ReadText(unit, UnitTableOf(unit), 18, 20, serial, kUnitNameTextSize, false);
}
int32_t RhoskFamily::GetUnitQueuing(ObjectId unit, uint8_t* value) {
    return ReadByte(unit, UnitTableOf(unit), 20, value);
}
int32_t RhoskFamily::SetUnitQueuing(ObjectId unit, uint8_t value) {
    return WriteValue(unit, UnitTableOf(unit), 20, 1, value);
}

// off = false, basic = true: parameter 13 bit 0 is cleared and parameter 29 bit 5 is set.
int32_t RhoskFamily::EnableBasicReadCache(ObjectId unit) {
    return SetReadCache(unit, false, true);
}
// Both bits are set. Bit 5 does not matter while the cache is off, since GetReadCacheMode then
// never reads it.
int32_t RhoskFamily::DisableReadCache(ObjectId unit) {
    return SetReadCache(unit, true, true);
}
// Both bits are cleared, which GetReadCacheMode reads as intelligent.
int32_t RhoskFamily::EnableIntelligentReadCache(ObjectId unit) {
    return SetReadCache(unit, false, false);
}
// The write cache bit is changed under the lock, then the operating system is told through
// NotifyWriteCache.
int32_t RhoskFamily::EnableWriteCache(ObjectId unit) {
    return SetWriteCache(unit, true);
}
int32_t RhoskFamily::DisableWriteCache(ObjectId unit) {
    return SetWriteCache(unit, false);
}
