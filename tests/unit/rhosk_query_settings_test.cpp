// The newer family's accessors, rates, modes and schedules through the
// public operations, against a fake controller that answers parameters
// from a map and records every access.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "api/api.h"
#include "api/api_error.h"
#include "api/rhosk/rhosk_codes.h"
#include "rhosk_query_fake.h"

namespace rhosk_query_settings_test {
namespace {

using Access = RhoskQueryFirmware::Access;

// One accessor: the families its route serves, the parameter it must read
// and what it must make of the stored value.
struct AccessorCase {
    // Shown in the failure trace together with the family being tried.
    const char* name;
    // Families whose route serves this accessor; for any of 4, 6, 7 and 8 not listed, the call
    // must fail with -1 and API code 2.
    std::vector<int> families;
    // Firmware level given to the fake; the two capacity cases use 32 and 33 to show the level
    // choosing which parameter is read.
    uint32_t level;
    // Where the value is stored; the accessor's read must ask for table | 0x8000, this parameter
    // and exactly size bytes.
    uint16_t table, parameter, size;
    // Raw stored bytes, low byte first, as the expected values show: {0xFB, 0xFF} comes out as -5
    // and {0, 1, 0, ...} as 256.
    std::vector<uint8_t> stored;
    // Adapts each accessor's own output type to int64_t so one loop can compare every case against
    // expected.
    std::function<int(ObjectId, int64_t*)> call;
    int64_t expected;
};

// Builds the case table fresh for each call; the drive cases capture the drive id by value.
std::vector<AccessorCase> Cases() {
    // A drive id of kind drive with fields 0 and 5; the drive cases ignore the controller id
    // handed to call and query this one instead.
    ObjectId drive = ObjectId::Blank();
    drive[0] = kKindDrive;
    drive[1] = 0;
    drive[2] = 5;
    // Wraps an accessor that writes a uint8_t; v starts at 0, so a refused call leaves out at 0.
    auto u8 = [](auto op) {
        return [op](ObjectId id, int64_t* out) {
            uint8_t v = 0;
            int r = op(id, &v);
            *out = v;
            return r;
        };
    };
    // Same wrapper for accessors that write a uint32_t.
    auto u32 = [](auto op) {
        return [op](ObjectId id, int64_t* out) {
            uint32_t v = 0;
            int r = op(id, &v);
            *out = v;
            return r;
        };
    };
    return {
        {"ports", {4, 6, 7, 8}, 30, 0x403, 3, 1, {8}, u32(Api::GetNumPorts), 8},
        {"coercion 2.5e9 reads 2",
         {4, 6, 7, 8},
         30,
         0x403,
         21,
         8,
         {0x00, 0xF9, 0x02, 0x95, 0, 0, 0, 0},
         u32(Api::GetDriveCoercionFactor),
         2},
        {"on-degrade family 4 only", {4}, 30, 0x403, 18, 1, {1}, u8(Api::GetOnDegradePolicy), 1},
        {"mode page control from 6",
         {6, 7, 8},
         30,
         0x403,
         52,
         1,
         {1},
         u8(Api::GetModePageControl),
         1},
        {"rebuild mode needs level 37", {7, 8}, 37, 0x840C, 13, 1, {2}, u8(Api::GetRebuildMode), 1},
        {"verify rate byte 220 is rate 1",
         {4, 6, 7, 8},
         30,
         0x840C,
         6,
         1,
         {220},
         [](ObjectId id, int64_t* out) {
             // GetVerifyRate writes an int32_t, so it is adapted inline; stored byte 220 must come
             // back as rate 1.
             int32_t v = 0;
             int r = Api::GetVerifyRate(id, &v);
             *out = v;
             return r;
         },
         1},
        {"drive temperature is signed",
         {6, 7, 8},
         30,
         0x205,
         22,
         2,
         {0xFB, 0xFF},
         [drive](ObjectId, int64_t* out) {
             // Two stored bytes 0xFB 0xFF must give -5, so the accessor has to sign-extend the
             // 16-bit value rather than read it unsigned.
             int32_t v = 0;
             int r = Api::GetDriveTemperature(drive, &v);
             *out = v;
             return r;
         },
         -5},
        {"drive capacity below level 33",
         {4, 6, 7, 8},
         32,
         0x205,
         2,
         4,
         {0x10, 0, 0, 0},
         [drive](ObjectId, int64_t* out) {
             // Below level 33 capacity comes from parameter 2 as 4 bytes: 0x10 gives 16.
             uint64_t v = 0;
             int r = Api::GetDriveCapacity(drive, &v);
             *out = static_cast<int64_t>(v);
             return r;
         },
         16},
        {"drive capacity from level 33",
         {4, 6, 7, 8},
         33,
         0x205,
         23,
         8,
         {0, 1, 0, 0, 0, 0, 0, 0},
         [drive](ObjectId, int64_t* out) {
             // From level 33 capacity comes from parameter 23 as 8 bytes: byte 1 set gives 256.
             uint64_t v = 0;
             int r = Api::GetDriveCapacity(drive, &v);
             *out = static_cast<int64_t>(v);
             return r;
         },
         256},
        {"drive link speed from 6",
         {6, 7, 8},
         30,
         0x205,
         18,
         1,
         {2},
         [drive](ObjectId, int64_t* out) {
             uint8_t v = 0;
             int r = Api::GetDriveLinkSpeed(drive, &v);
             *out = v;
             return r;
         },
         2},
    };
}

// Every case is tried on all four families, so refusals are checked as well as reads.
TEST(RhoskQueryAccessorTest, EachAccessorReadsItsParameterWhereItsRouteServes) {
    for (const AccessorCase& c : Cases()) {
        for (int family : {4, 6, 7, 8}) {
            RhoskQueryFirmware fw(family, c.level);
            // The value is stored before the call so a served read finds it.
            fw.put(c.table, c.parameter, c.stored);
            // Cleared so the API code checked after a refusal belongs to this call alone.
            ApiError::Clear();
            int64_t out = 0;
            int r = c.call(fw.controller(), &out);
            bool served =
                std::find(c.families.begin(), c.families.end(), family) != c.families.end();
            // Names case and family on any failure reported below in this iteration.
            SCOPED_TRACE(std::string(c.name) + " family " + std::to_string(family));
            if (!served) {
                EXPECT_EQ(r, -1);
                EXPECT_EQ(ApiError::GetApiCode(), 2u);
                continue;
            }
            // An assertion failure here ends the whole test, so out is never compared after a
            // failed read.
            ASSERT_EQ(r, 0);
            EXPECT_EQ(out, c.expected);
            ASSERT_FALSE(fw.accesses.empty());
            // The last recorded access must be the accessor's read, not a write.
            const Access& last = fw.accesses.back();
            EXPECT_FALSE(last.set);
            // A table such as 0x403 must be read as 0x8403, while 0x840C already carries the bit
            // and stays 0x840C.
            EXPECT_EQ(last.table, c.table | 0x8000);
            EXPECT_EQ(last.parameter, c.parameter);
            EXPECT_EQ(last.size, c.size);
        }
    }
}

// Each out-of-range argument must fail with its own API code and make no write at all.
TEST(RhoskQueryAccessorTest, RangeChecksRefuseBeforeAnyWrite) {
    RhoskQueryFirmware fw(6, 37);
    // Port count 8 at the parameter GetNumPorts reads; it is the upper bound for the spin-up
    // count.
    fw.putValue(0x403, 3, 8, 1);
    // Counts the write accesses recorded since accesses was last cleared.
    auto writes = [&fw] {
        int n = 0;
        for (const Access& a : fw.accesses)
            n += a.set ? 1 : 0;
        return n;
    };
    struct Case {
        const char* name;
        std::function<int()> call;
        uint32_t api;
    } cases[] = {
        {"stagger 61", [&] { return Api::SetStaggerTime(fw.controller(), 61); }, 58},
        {"stagger -1", [&] { return Api::SetStaggerTime(fw.controller(), -1); }, 58},
        {"spinups 0", [&] { return Api::SetNumberSpinupsAllowed(fw.controller(), 0); }, 57},
        {"spinups above ports", [&] { return Api::SetNumberSpinupsAllowed(fw.controller(), 9); },
         57},
        {"rate 0",
         [&] {
             int32_t r = 0;
             return Api::SetRebuildRate(fw.controller(), &r);
         },
         45},
        {"rate 6",
         [&] {
             int32_t r = 6;
             return Api::SetVerifyRate(fw.controller(), &r);
         },
         45},
        {"coercion 0", [&] { return Api::SetDriveCoercionFactor(fw.controller(), 0); }, 122},
        {"coercion 101", [&] { return Api::SetDriveCoercionFactor(fw.controller(), 101); }, 122},
        {"schedule slot 7", [&] { return Api::SetRebuildTask(fw.controller(), 7, 0, 60); }, 122},
    };
    // Accesses are cleared per case so writes() counts only that call's writes.
    for (const Case& c : cases) {
        fw.accesses.clear();
        EXPECT_EQ(c.call(), -1) << c.name;
        EXPECT_EQ(ApiError::GetApiCode(), c.api) << c.name;
        EXPECT_EQ(writes(), 0) << c.name;
    }
    // 60 is accepted and stored, so with 61 and -1 refused the stagger range is 0 to 60.
    EXPECT_EQ(Api::SetStaggerTime(fw.controller(), 60), 0);
    EXPECT_EQ(fw.value(0x403, 8), 60u);
    // 8, equal to the port count, is accepted, so spin-ups run from 1 to the number of ports.
    EXPECT_EQ(Api::SetNumberSpinupsAllowed(fw.controller(), 8), 0);
}

// The stored rate byte is 270 - 50 * rate (1 gives 220, 3 gives 120, 5 gives 20), and from level
// 37 the mode byte is kept in step with it.
TEST(RhoskQueryTaskTest, RateChangesKeepALowLatencyModeInStep) {
    struct Case {
        uint32_t level;
        uint8_t mode;
        int32_t rate;
        uint8_t rateByte;
        uint8_t modeAfter;
    } cases[] = {
        {37, 1, 1, 220, 2},  // rate 1 with low latency stores mode 2
        {37, 2, 3, 120, 1},  // leaving rate 1 turns it back to 1
        {37, 0, 1, 220, 0},  // adaptive is never changed
        {36, 1, 1, 220, 1},  // below level 37 only the rate is written
        {37, 1, 5, 20, 1},
    };
    for (const Case& c : cases) {
        // Family 8 serves the rebuild mode, which rebuild mode reads need at level 37.
        RhoskQueryFirmware fw(8, c.level);
        // Starts from byte 170 so each stored rate byte is seen to change.
        fw.putValue(0x840C, 5, 170, 1);
        fw.putValue(0x840C, 13, c.mode, 1);
        ASSERT_EQ(Api::SetRebuildRate(fw.controller(), &c.rate), 0);
        EXPECT_EQ(fw.value(0x840C, 5), c.rateByte);
        EXPECT_EQ(fw.value(0x840C, 13), c.modeAfter);
    }
}

// A mode byte that cannot follow the new rate (it cannot be read) fails the
// change, and the controller keeps the rate it had.
TEST(RhoskQueryTaskTest, ARateWhoseModeCannotFollowIsTakenBack) {
    // Rate setter with the rate parameter it writes and the mode parameter it must follow at table
    // 0x840C.
    struct Case {
        int32_t (*set)(ObjectId, const int32_t*);
        uint16_t rateParam;
        uint16_t modeParam;
    } cases[] = {{Api::SetRebuildRate, 5, 13}, {Api::SetVerifyRate, 6, 14}};
    for (const Case& c : cases) {
        RhoskQueryFirmware fw(8, 37);
        fw.putValue(0x840C, c.rateParam, 170, 1);
        // The mode parameter is gone, so reading it fails after the rate would have been written.
        fw.remove(0x840C, c.modeParam);
        const int32_t rate = 1;
        EXPECT_EQ(c.set(fw.controller(), &rate), -1) << c.rateParam;
        // The old byte 170 must still be there, so a failed mode step puts the previous rate back.
        EXPECT_EQ(fw.value(0x840C, c.rateParam), 170u) << c.rateParam;
    }
}

TEST(RhoskQueryTaskTest, ModeOneFollowsTheRateAndOtherModesAreRefused) {
    RhoskQueryFirmware fw(8, 37);
    // Byte 220 is rate 1, so setting mode 1 must store 2.
    fw.putValue(0x840C, 6, 220, 1);
    ASSERT_EQ(Api::SetVerifyMode(fw.controller(), 1), 0);
    EXPECT_EQ(fw.value(0x840C, 14), 2u);
    // Byte 70 is rate 4, so mode 1 is now stored as 1.
    fw.putValue(0x840C, 6, 70, 1);
    ASSERT_EQ(Api::SetVerifyMode(fw.controller(), 1), 0);
    EXPECT_EQ(fw.value(0x840C, 14), 1u);
    ASSERT_EQ(Api::SetVerifyMode(fw.controller(), 0), 0);
    EXPECT_EQ(fw.value(0x840C, 14), 0u);
    // Mode 3 is refused and the stored 0 stays.
    EXPECT_EQ(Api::SetVerifyMode(fw.controller(), 3), -1);
    EXPECT_EQ(fw.value(0x840C, 14), 0u);
    // Starts at 9 so the read is seen to write mode.
    uint8_t mode = 9;
    fw.putValue(0x840C, 14, 2, 1);
    ASSERT_EQ(Api::GetVerifyMode(fw.controller(), &mode), 0);
    // A stored 2 is reported as mode 1, the value callers set.
    EXPECT_EQ(mode, 1);
}

// Seven slots live in tables 0x8410 to 0x8416: parameter 2 is the selftest start (2 bytes), and 3
// and 4 pack rebuild and verify as duration << 16 | start.
TEST(RhoskQueryTaskTest, WeeklyScheduleReadsEverySlotOrNothing) {
    RhoskQueryFirmware fw(6, 30);
    for (uint16_t slot = 0; slot < 7; ++slot) {
        fw.putValue(0x8410 + slot, 2, 100 + slot, 2);
        fw.putValue(0x8410 + slot, 3, (60u << 16) | (200u + slot), 4);
        // Slot 3 gets no verify entry, so the first read must fail.
        if (slot != 3)
            fw.putValue(0x8410 + slot, 4, (30u << 16) | (300u + slot), 4);
    }
    WeeklySchedule schedule{};
    schedule.slots[0].selftestStart = 0xBEEF;
    EXPECT_EQ(Api::GetTaskSchedule(fw.controller(), &schedule), -1);
    // The failed read left the output unchanged, so slots are only copied out once every one has
    // been read.
    EXPECT_EQ(schedule.slots[0].selftestStart, 0xBEEF);  // untouched
    fw.putValue(0x8413, 4, (30u << 16) | 303u, 4);
    ASSERT_EQ(Api::GetTaskSchedule(fw.controller(), &schedule), 0);
    // Slot 6 holds 100 + 6, 200 + 6 and duration 60.
    EXPECT_EQ(schedule.slots[6].selftestStart, 106);
    EXPECT_EQ(schedule.slots[6].rebuildStart, 206);
    EXPECT_EQ(schedule.slots[6].rebuildDuration, 60);
    EXPECT_EQ(schedule.slots[3].verifyStart, 303);
    EXPECT_EQ(schedule.slots[3].verifyDuration, 30);

    ASSERT_EQ(Api::SetVerifyTask(fw.controller(), 6, 1440, 90), 0);
    // Start 1440 and duration 90 are packed into table 0x8416 (slot 6), parameter 4 as (90 << 16)
    // | 1440.
    EXPECT_EQ(fw.value(0x8416, 4), (90u << 16) | 1440u);
    ASSERT_EQ(Api::DisableVerifySchedule(fw.controller()), 0);
    // Disabling the verify schedule stores 2 at table 0x840C, parameter 4.
    EXPECT_EQ(fw.value(0x840C, 4), 2u);
}

// A write cache change must take the controller lock once and release it once, on success and on
// failure.
TEST(RhoskQueryUnitTest, WriteCacheChangeHoldsTheLockAndReleasesIt) {
    RhoskQueryFirmware fw(6, 37);
    ObjectId unit;
    ASSERT_EQ(Api::MakeUnitId(0, 0xFF, 1, 0xFF, 0xFF, &unit), 0);
    // A 32-byte parameter whose byte 1 is set to 1 before the change.
    fw.putValue(0x0003, 3, 0, 32);
    fw.get(0x0003, 3)[1] = 1;
    // Unit flag byte 0x01; enabling the write cache must make it 0x05, setting bit 0x04 and
    // keeping the rest.
    fw.putValue(0x301, 13, 0x01, 1);
    fw.putValue(0x301, 9, 3, 2);
    fw.putValue(0x301, 10, 20, 1);
    // Sixty bytes of descriptors, with the few fields the case needs set.
    std::vector<uint8_t> descs(60, 0);
    descs[0] = 2;  // RAID-1 over ports 0 and 1
    descs[1] = 2;
    descs[21] = 12;
    descs[41] = 12;
    descs[43] = 1;
    fw.put(0x301, 11, descs);
    ASSERT_EQ(Api::EnableWriteCache(unit), 0);
    EXPECT_EQ(fw.value(0x301, 13), 0x05u);
    EXPECT_EQ(fw.locks, 1);
    EXPECT_EQ(fw.unlocks, 1);
    uint8_t on = 0;
    ASSERT_EQ(Api::GetUnitWriteCache(unit, &on), 0);
    EXPECT_EQ(on, 1);

    // A failing write releases the lock too.
    fw.remove(0x301, 13);
    // With the flag parameter gone the change fails, and locks and unlocks both reach 2.
    EXPECT_EQ(Api::DisableWriteCache(unit), -1);
    EXPECT_EQ(fw.locks, 2);
    EXPECT_EQ(fw.unlocks, 2);
}

}  // namespace
}  // namespace rhosk_query_settings_test
