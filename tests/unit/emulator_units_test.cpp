// The emulated newer-family firmware's ports, drives, units, settings,
// schedules and battery, read and written through hand-built requests.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "emulator/emulated_host.h"
#include "emulator_requests.h"
#include "test_folder.h"

namespace emulator_units_test {
namespace {

using namespace emulator_requests;

// Unit n's parameters live in table kUnitTable + n, so unit 5, which unitsHost leaves out, has no
// table and a read of it fails with 0x8006010B.
constexpr uint16_t kUnitTable = 0x8300;
// A drive's parameters live in table kDriveTable + port; parameter 11 there names the unit that
// holds the drive.
constexpr uint16_t kDriveTable = 0x8200;

// Capacity defaults to 1000, the figure most descriptor rows expect; unitsHost passes 900 only for
// port 4, which makes it the smallest member of the RAID-50.
json drive(unsigned port, uint64_t capacity = 1000) {
    return {{"port", port}, {"capacity", capacity}, {"model", "Torvex TX1000-S7"}};
}

// One controller at compatibility level 37 with 20 ports: drives on ports
// 0-18 but 15, and one unit of each shape the firmware lays out.
json unitsHost() {
    // Starts from the default host and replaces its controllers and disks, so every request in
    // these tests goes to this one controller as number 0.
    json state = emulator::EmulatedHost::defaultHost();
    json drives = json::array();
    // Ports 0 to 18 less 15 give 18 drives, the count the summary test reads; port 19 stays empty
    // although unit 7 names it, and port 15 stays empty although unit 3 names it.
    for (unsigned p = 0; p < 19; ++p) {
        if (p != 15)
            drives.push_back(drive(p, p == 4 ? 900 : 1000));
    }
    // No unit is numbered 5. Unit 3's null member and its empty port 15 give the two missing
    // members; unit 4 carries two volumes of 600 and 400; unit 6 is a spare and unit 7 is hidden
    // from the OS, so neither gets a disk in the Windows test.
    json units = json::array({
        {{"number", 0},
         {"type", "raid10"},
         {"members", {0, 1, 2, 3}},
         {"subunits",
          {{{"state", "degraded"}, {"member", 1}},
           {{"state", "rebuilding"}, {"progress", 50}, {"member", 0}}}}},
        {{"number", 1}, {"type", "raid50"}, {"stripe", 9}, {"members", {4, 5, 6, 7, 8, 9}}},
        {{"number", 2},
         {"type", "raid6"},
         {"stripe", 5},
         {"members", {10, 11, 12, 13}},
         {"state", "degraded"},
         {"member", 2},
         {"extension", {{"state", "rebuilding"}, {"progress", 25}, {"member", 3}}}},
        {{"number", 3}, {"type", "raid5"}, {"members", {14, nullptr, 15}}, {"state", "degraded"}},
        {{"number", 4},
         {"type", "raid1"},
         {"members", {16, 17}},
         {"state", "initializing"},
         {"progress", 30},
         {"paused", true},
         {"volumes", {600, 400}}},
        {{"number", 6}, {"type", "spare"}, {"members", {18}}},
        {{"number", 7}, {"type", "single"}, {"members", {19}}, {"os_visible", false}},
    });
    // The empty bbu object is the healthy battery of the battery test, and ports 20 sizes the port
    // range the summaries cover.
    json controller = {{"device_type", 5},
                       {"identity", {{"compat_level", 37}, {"model_code", 8}}},
                       {"settings", {{"ports", 20}}},
                       {"drives", drives},
                       {"units", units},
                       {"bbu", json::object()}};
    state["machine"]["controllers"] = json::array({controller});
    state["machine"]["disks"] = json::array();
    return state;
}

// One UnitDescriptor as the walk reads it.
struct Row {
    // Each field is compared with one byte of a 20-byte descriptor: children at offset 0, type at
    // 1, stripe at 2, member at 3 and status at 5; offset 4 is never checked.
    uint8_t children, type, stripe, member, status;
    // Little-endian at offsets 6-7; the rows carry 0x8000 while a task runs and the progress in
    // the low bits, e.g. 50% as 512 and 30% as 308, which fits progress × 1024 / 100 rounded up.
    uint16_t task;
    // Little-endian at offsets 12-15; offsets 8-11 and 16-17 are not checked.
    uint32_t capacity;
    // The count of extension descriptors at offset 18 and the byte at 19, which is 0x80 in every
    // row except the paused initialisation's.
    uint8_t extensions, initialised;
};

class EmulatorUnits : public EmulatedControllers {
  protected:
    // Every test starts on unitsHost; a test that needs another shape calls open again, which
    // replaces this host.
    void SetUp() override { open(unitsHost()); }

    // Reads a parameter of controller 0; its ReturnCode in *code.
    Bytes get(uint16_t table, uint16_t param, uint16_t size, uint32_t* code = nullptr) {
        // Builds a read request (0x52; set uses 0x53) for controller 0; send puts the reply into
        // the same buffer, which is why the ReturnCode and value are taken from b afterwards.
        Bytes b = rhoskParam(0x52, table, param, size);
        EXPECT_TRUE(send(0, b));
        // With code the caller checks the ReturnCode itself, as the error cases do; without it any
        // nonzero code fails and prints the table and parameter in hex.
        if (code != nullptr)
            *code = get32(b, 20);
        else
            EXPECT_EQ(get32(b, 20), 0u) << std::hex << table << " " << param;
        // Only the size requested is returned, starting at kParamValue, whatever the reply holds
        // past it.
        return Bytes(b.begin() + kParamValue, b.begin() + kParamValue + size);
    }
    uint64_t number(uint16_t table, uint16_t param, uint16_t size) {
        // The value as a little-endian integer of size bytes, 1 to 8.
        return getLe(get(table, param, size), 0, size);
    }
    // Returns the ReturnCode without an expectation so callers can assert either success or a
    // specific refusal.
    uint32_t set(uint16_t table, uint16_t param, const Bytes& value) {
        Bytes b = rhoskParam(0x53, table, param, static_cast<uint16_t>(value.size()), value);
        EXPECT_TRUE(send(0, b));
        return get32(b, 20);
    }
    // The UnitDescriptor array of `unit` holds exactly `rows`.
    void expectDescriptors(uint8_t unit, const std::vector<Row>& rows) {
        uint16_t table = kUnitTable + unit;
        // Parameter 9 is the descriptor count, parameter 10 the size of one descriptor and
        // parameter 11 the array, which must be asked for at exactly count × 20 bytes, as the end
        // of the first test shows.
        uint16_t count = static_cast<uint16_t>(number(table, 9, 2));
        // ASSERT rather than EXPECT: with a wrong count the loop below would index past the bytes
        // read.
        ASSERT_EQ(count, rows.size());
        ASSERT_EQ(number(table, 10, 1), 20u);
        Bytes d = get(table, 11, static_cast<uint16_t>(count * 20));
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            const Row& r = rows[i];
            size_t at = i * 20;
            EXPECT_EQ(d[at], r.children);
            EXPECT_EQ(d[at + 1], r.type);
            EXPECT_EQ(d[at + 2], r.stripe);
            EXPECT_EQ(d[at + 3], r.member);
            EXPECT_EQ(d[at + 5], r.status);
            EXPECT_EQ(getLe(d, at + 6, 2), r.task);
            EXPECT_EQ(getLe(d, at + 12, 4), r.capacity);
            EXPECT_EQ(d[at + 18], r.extensions);
            EXPECT_EQ(d[at + 19], r.initialised);
        }
    }
};

TEST_F(EmulatorUnits, DescriptorArraysLayOutEachUnitInPreOrder) {
    // Worked example: unit 0's second RAID-1 rebuilds at 50%, so its row carries running | 512.
    const uint16_t running = 0x8000;
    struct Case {
        const char* name;
        uint8_t unit;
        std::vector<Row> rows;
    };
    // Capacities fit the layouts: RAID-10 is 2 × 1000; the RAID-50 over ports 4-9 splits into
    // RAID-5 elements over (900, 1000, 1000) and (1000, 1000, 1000), sized 900 × 2 = 1800 and
    // 2000, 3800 in all; the RAID-6 over four 1000s gives 2000. Units without a stripe show 7, and
    // drive rows carry the port as their member.
    const Case cases[] = {
        {"RAID-10: a RAID-0 over two RAID-1, one degraded, one rebuilding",
         0,
         {{2, 0, 7, 0, 239, 0, 2000, 0, 0x80},
          {2, 2, 0, 1, 239, 0, 1000, 0, 0x80},
          {0, 12, 0, 0, 255, 0, 1000, 0, 0x80},
          {0, 12, 0, 1, 255, 0, 1000, 0, 0x80},
          {2, 2, 0, 0, 223, running | 512, 1000, 0, 0x80},
          {0, 12, 0, 2, 255, 0, 1000, 0, 0x80},
          {0, 12, 0, 3, 255, 0, 1000, 0, 0x80}}},
        {"RAID-50: the smallest member sizes its RAID-5 element",
         1,
         {{2, 0, 9, 0, 255, 0, 3800, 0, 0x80},
          {3, 5, 9, 0, 255, 0, 1800, 0, 0x80},
          {0, 12, 0, 4, 255, 0, 900, 0, 0x80},
          {0, 12, 0, 5, 255, 0, 1000, 0, 0x80},
          {0, 12, 0, 6, 255, 0, 1000, 0, 0x80},
          {3, 5, 9, 0, 255, 0, 2000, 0, 0x80},
          {0, 12, 0, 7, 255, 0, 1000, 0, 0x80},
          {0, 12, 0, 8, 255, 0, 1000, 0, 0x80},
          {0, 12, 0, 9, 255, 0, 1000, 0, 0x80}}},
        {"RAID-6: the extension descriptor follows before the drives",
         2,
         {{4, 7, 5, 2, 239, 0, 2000, 1, 0x80},
          {0, 0x30, 0, 3, 223, running | 256, 2000, 0, 0x80},
          {0, 12, 0, 10, 255, 0, 1000, 0, 0x80},
          {0, 12, 0, 11, 255, 0, 1000, 0, 0x80},
          {0, 12, 0, 12, 255, 0, 1000, 0, 0x80},
          {0, 12, 0, 13, 255, 0, 1000, 0, 0x80}}},
        {"RAID-5 short of two (p15 has no drive): inoperable, the missing members have port 255 "
         "and status 0",
         3,
         {{3, 5, 7, 2, 0, 0, 2000, 0, 0x80},
          {0, 12, 0, 14, 255, 0, 1000, 0, 0x80},
          {0, 12, 0, 255, 0, 0, 0, 0, 0x80},
          {0, 12, 0, 255, 0, 0, 0, 0, 0x80}}},
        {"paused initialisation: progress without the running bit, not initialised",
         4,
         {{2, 2, 0, 0, 247, 308, 1000, 0, 0},
          {0, 12, 0, 16, 255, 0, 1000, 0, 0x80},
          {0, 12, 0, 17, 255, 0, 1000, 0, 0x80}}},
        {"spare: one descriptor that is its own drive", 6, {{0, 13, 0, 18, 255, 0, 1000, 0, 0x80}}},
    };
    // The case name goes into the trace so a failure shows which unit's layout broke.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectDescriptors(c.unit, c.rows);
    }
    // The descriptor array travels only with its exact size.
    uint32_t code = 0;
    get(kUnitTable + 2, 11, 100, &code);
    // Unit 2's array is 6 × 20 = 120 bytes; asking for 100 is refused with 0x8006010F.
    EXPECT_EQ(code, 0x8006010Fu);
}

// RAID-6 units with any number of extension elements, a migrating unit
// over three layouts, and an element that reports another type code.
TEST_F(EmulatorUnits, ExtensionsLayoutsAndTypeCodesOfAnyShape) {
    // Keeps unitsHost's drives but replaces all its units, so capacities still come from the 1000s
    // and port 4's 900.
    json state = unitsHost();
    state["machine"]["controllers"][0]["units"] = json::array({
        {{"number", 0},
         {"type", "raid6"},
         {"stripe", 5},
         {"members", {10, 11, 12, 13, 14}},
         {"state", "degraded"},
         {"member", 1},
         {"extensions",
          {{{"state", "rebuilding"}, {"progress", 20}, {"member", 2}, {"paused", true}},
           {{"state", "verifying"}, {"progress", 60}}}}},
        {{"number", 1},
         {"type", "raid6"},
         {"members", {5, 6, 7, 8, 9}},
         {"extensions", json::array()}},
        {{"number", 2},
         {"type", "migrating"},
         {"layouts",
          {{{"type", "raid1"}, {"members", {0, 1}}},
           {{"type", "raid5"}, {"members", {0, 1, 2}}},
           {{"type", "single"}, {"members", {3}}}}}},
        {{"number", 3},
         {"type", "raid10"},
         {"members", {16, 17, 18, 4}},
         {"subunits", {{{"code", 1}}, json::object()}}},
    });
    // Reopens, replacing the host SetUp opened.
    open(state);
    const uint16_t running = 0x8000;
    // Five drives less two give 3000; both extensions follow the RAID-6 row before the drives,
    // counted at offset 18 (2) but not in children (5). The paused rebuild at 20% shows 205
    // without the running bit; the verify at 60% shows running | 615 and, with no member given,
    // member 0.
    expectDescriptors(0, {{5, 7, 5, 1, 239, 0, 3000, 2, 0x80},
                          {0, 0x30, 0, 2, 223, 205, 3000, 0, 0x80},
                          {0, 0x30, 0, 0, 251, running | 615, 3000, 0, 0x80},
                          {0, 12, 0, 10, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 11, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 12, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 13, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 14, 255, 0, 1000, 0, 0x80}});
    // An empty extensions array gives 0 extensions, and the missing stripe shows as 7.
    expectDescriptors(1, {{5, 7, 7, 0, 255, 0, 3000, 0, 0x80},
                          {0, 12, 0, 5, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 6, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 7, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 8, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 9, 255, 0, 1000, 0, 0x80}});
    // The migrating row counts its three layouts as children and carries the running bit with no
    // progress; each layout follows in pre-order with its own drives, and the single layout's
    // drive reports type 11 instead of 12.
    expectDescriptors(2, {{3, 0x20, 0, 0, 175, running, 1000, 0, 0x80},
                          {2, 2, 0, 0, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 0, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 1, 255, 0, 1000, 0, 0x80},
                          {3, 5, 7, 0, 255, 0, 2000, 0, 0x80},
                          {0, 12, 0, 0, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 1, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 2, 255, 0, 1000, 0, 0x80},
                          {0, 11, 0, 3, 255, 0, 1000, 0, 0x80}});
    // The first subunit's code 1 replaces its type; the second RAID-1 pairs a 1000 with port 4's
    // 900 and is sized 900, so the whole unit is 1000 + 900 = 1900.
    expectDescriptors(3, {{2, 0, 7, 0, 255, 0, 1900, 0, 0x80},
                          {2, 1, 0, 0, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 16, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 17, 255, 0, 1000, 0, 0x80},
                          {2, 2, 0, 0, 255, 0, 900, 0, 0x80},
                          {0, 12, 0, 18, 255, 0, 1000, 0, 0x80},
                          {0, 12, 0, 4, 255, 0, 900, 0, 0x80}});
    // The migrating unit is as large as its first layout, becomes its
    // second, and holds the drives of all three.
    EXPECT_EQ(number(kUnitTable + 2, 12, 8), 1000u);
    // Parameter 19 reads the second layout's size, the RAID-5 over three 1000s: 2 × 1000.
    EXPECT_EQ(number(kUnitTable + 2, 19, 8), 2000u);
    // Port 3 appears only in the third layout, yet the drive table still names unit 2 as its
    // holder.
    EXPECT_EQ(number(kDriveTable + 3, 11, 1), 2u);
}

TEST_F(EmulatorUnits, SummariesDriveUnitNumbersAndVolumesFollowTheUnits) {
    // One byte per port, 128 in all; port 0 has a drive and reads 255.
    Bytes ports = get(0x8002, 3, 128);
    EXPECT_EQ(ports[0], 255);
    EXPECT_EQ(ports[15], 0) << "an empty port";
    EXPECT_EQ(ports[19], 0) << "a unit member without a drive";
    // The drive count: ports 0 to 18 less port 15.
    EXPECT_EQ(number(0x8002, 2, 2), 18u);
    // One byte per unit number, 32 in all; exactly the numbers unitsHost defines are nonzero,
    // leaving 5 as a gap.
    Bytes units = get(0x8003, 3, 32);
    for (size_t u = 0; u < 32; ++u)
        EXPECT_EQ(units[u] != 0, u <= 4 || u == 6 || u == 7) << u;

    // Each pair is a port and the unit it is a member of; port 18 is held by the spare.
    const std::pair<uint16_t, uint8_t> holders[] = {{0, 0},  {3, 0},  {9, 1},
                                                    {13, 2}, {14, 3}, {18, 6}};
    for (auto [port, unit] : holders)
        EXPECT_EQ(number(kDriveTable + port, 11, 1), unit) << port;

    // The RAID-50 size, 1800 + 2000, as in its descriptor row.
    EXPECT_EQ(number(kUnitTable + 1, 12, 8), 3800u);
    // Parameter 16 counts volumes: two for unit 4.
    EXPECT_EQ(number(kUnitTable + 4, 16, 1), 2u);
    // Parameter 25 holds 20 bytes per volume: offset 2 is the volume's index, offset 4 its start
    // and offset 12 its size, both 8 bytes little-endian.
    Bytes volumes = get(kUnitTable + 4, 25, 40);
    EXPECT_EQ(volumes[1], 0x80);
    EXPECT_EQ(volumes[20 + 1], 0x80);
    EXPECT_EQ(volumes[20 + 2], 1);
    EXPECT_EQ(getLe(volumes, 20 + 4, 8), 600u) << "the second volume starts after the first";
    EXPECT_EQ(getLe(volumes, 20 + 12, 8), 400u);
    // A unit whose JSON gives no volumes reports one.
    EXPECT_EQ(number(kUnitTable + 0, 16, 1), 1u);
    EXPECT_EQ(getLe(get(kUnitTable + 0, 25, 20), 12, 8), 2000u) << "one volume: the whole unit";

    uint32_t code = 0;
    get(kUnitTable + 5, 12, 8, &code);
    EXPECT_EQ(code, 0x8006010Bu) << "a free unit number has no table";
}

// Each case reopens unitsHost at one compatibility level; a parameter the level lacks fails with
// 0x8006010C and one it has reads with code 0.
TEST_F(EmulatorUnits, ParametersFollowTheCompatibilityLevel) {
    struct Case {
        uint32_t level;
        uint16_t table;
        uint16_t param;
        uint16_t size;
        bool exists;
    };
    // Drive parameter 23 exists at 37 but not at 32, unit parameter 27 exists at 36 but not at 35,
    // and unit parameter 28 is absent at 35.
    const Case cases[] = {
        {37, kDriveTable, 23, 8, true}, {32, kDriveTable, 23, 8, false},
        {32, kDriveTable, 2, 4, true},  {36, kUnitTable, 27, 1, true},
        {35, kUnitTable, 27, 1, false}, {35, kUnitTable, 28, 1, false},
    };
    for (const Case& c : cases) {
        json state = unitsHost();
        state["machine"]["controllers"][0]["identity"]["compat_level"] = c.level;
        open(state);
        uint32_t code = 0;
        get(c.table, c.param, c.size, &code);
        EXPECT_EQ(code, c.exists ? 0u : 0x8006010Cu) << c.level << " " << c.param;
    }
}

TEST_F(EmulatorUnits, BatteryStatusWordAndStatusCodes) {
    struct Case {
        const char* name;
        json bbu;
        uint32_t word;
        uint8_t status;
    };
    // Status word bits as the cases build them: present and battery are the top two bits, ready is
    // 8, the voltage sits from bit 4 and the temperature from bit 8.
    const uint32_t present = 0x80000000u, battery = 0x40000000u, ready = 8;
    // "TooLow" gives voltage 3 and "High" temperature 2; the fourth case gives status and voltage
    // as numbers, voltage 4 landing as 4 << 4 and status 8 reading back as 8.
    const Case cases[] = {
        {"healthy", json::object(), present | battery | ready, 0},
        {"charging, voltage too low, warm",
         {{"ready", false}, {"voltage", "TooLow"}, {"temperature", "High"}, {"status", "Charging"}},
         present | battery | 3 << 4 | 2 << 8,
         4},
        {"no battery in it", {{"battery", false}, {"status", "NoBattery"}}, present | ready, 2},
        {"failed, voltage too high, by number",
         {{"status", 8}, {"voltage", 4}},
         present | battery | ready | 4 << 4,
         8},
        {"no BBU", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json state = unitsHost();
        // A null bbu removes the key entirely, after which the word reads 0 and the status 0.
        if (c.bbu.is_null())
            state["machine"]["controllers"][0].erase("bbu");
        else
            state["machine"]["controllers"][0]["bbu"] = c.bbu;
        open(state);
        EXPECT_EQ(number(0x8006, 2, 4), c.word);
        EXPECT_EQ(number(0x8006, 65, 1), c.status);
    }
    // After the loop the open host is the no-BBU case, yet parameter 64 still takes a write of 0
    // and reads it back.
    EXPECT_EQ(set(0x8006, 64, {0}), 0u);
    EXPECT_EQ(number(0x8006, 64, 1), 0u);
}

TEST_F(EmulatorUnits, TaskRatesAndScheduleSlots) {
    EXPECT_EQ(number(0x840C, 5, 1), 120u) << "rate 3 by default";
    EXPECT_EQ(set(0x840C, 5, {220}), 0u);
    // What is stored is a rate number, not the byte written: 220 is stored as rebuild_rate 1.
    EXPECT_EQ(host_->state()["machine"]["controllers"][0]["tasks"]["rebuild_rate"], 1);
    EXPECT_EQ(number(0x840C, 5, 1), 220u);
    // 100 is not one of the accepted values, so it is refused and parameter 6 keeps its default of
    // 120.
    EXPECT_EQ(set(0x840C, 6, {100}), 0x8006010Du) << "not a rate value";
    EXPECT_EQ(number(0x840C, 6, 1), 120u);

    // Seven slots in tables 0x8410 to 0x8416: parameter 2 is the start, slot × 1440, and parameter
    // 4 packs that start in the low 16 bits and 1440 in the high, e.g. slot 2 gives 2880 | 1440 <<
    // 16.
    for (uint16_t slot = 0; slot < 7; ++slot) {
        EXPECT_EQ(number(0x8410 + slot, 2, 2), slot * 1440u) << slot;
        EXPECT_EQ(number(0x8410 + slot, 4, 4), slot * 1440u | 1440u << 16) << slot;
    }
    EXPECT_EQ(set(0x8412, 3, {0x10, 0x27, 0x3C, 0x00}), 0u);  // start 10000, 60 minutes
    // Parameter 3 reads back the same four bytes as one little-endian value.
    EXPECT_EQ(number(0x8412, 3, 4), 10000u | 60u << 16);
    uint32_t code = 0;
    get(0x8417, 2, 2, &code);
    EXPECT_EQ(code, 0x8006010Bu) << "there are seven slots";
}

TEST_F(EmulatorUnits, WindowsSeesOneDiskPerVolumeOfEachVisibleUnit) {
    // Enumerates the disk interfaces the emulated host presents; the loop ends at the first index
    // getDeviceInterfaceDetail refuses.
    platform::DevInfoSet set = host_->getClassDevs(platform::InterfaceClass::Disk);
    std::vector<uint8_t> targets;
    char path[512];
    platform::DeviceInfo info;
    for (uint32_t i = 0; host_->getDeviceInterfaceDetail(set, i, path, sizeof path, &info); ++i) {
        platform::Handle h = host_->createFile(path, platform::kGenericRead, 1);
        uint8_t address[8] = {};
        uint32_t returned = 0;
        // Byte 6 of the reply is collected as the disk's unit number.
        ASSERT_TRUE(host_->deviceIoControl(h, 0x41018, nullptr, 0, address, 8, &returned));
        EXPECT_TRUE(host_->closeHandle(h));
        targets.push_back(address[6]);
        uint32_t parent = 0;
        ASSERT_TRUE(host_->getParent(info.devInst, &parent));
        // Every disk must hang under device instance 0x100.
        EXPECT_EQ(parent, 0x100u);
    }
    host_->destroyDeviceInfoList(set);
    // Units 0-4; unit 4 has two volumes; no disk for the spare (6) or the
    // hidden unit (7).
    EXPECT_EQ(targets, (std::vector<uint8_t>{0, 1, 2, 3, 4, 4}));
}

TEST(EmulatorUnitsStore, ParameterWritesSurviveAReload) {
    // A fresh folder for this test; unitsHost is written to host.json so both hosts below load the
    // same file.
    const ScratchFolder folder("kv_units");
    std::string file = (folder.path() / "host.json").string();
    { std::ofstream(file) << unitsHost().dump(); }
    // The first host sets the value and is destroyed at the end of its block before a second host
    // loads the file and reads the parameter back, so the check passes only if the write reached
    // the file.
    auto setAndReload = [&](uint16_t table, uint16_t param, const Bytes& value) {
        {
            auto host = emulator::EmulatedHost::fromFile(file);
            Bytes b = rhoskParam(0x53, table, param, static_cast<uint16_t>(value.size()), value);
            ASSERT_EQ(sendTo(*host, 0, b), 0u);
        }
        auto host = emulator::EmulatedHost::fromFile(file);
        Bytes b = rhoskParam(0x52, table, param, static_cast<uint16_t>(value.size()));
        ASSERT_EQ(sendTo(*host, 0, b), 0u);
        EXPECT_EQ(Bytes(b.begin() + kParamValue, b.begin() + kParamValue + value.size()), value)
            << std::hex << table << " " << param;
    };
    // Names are bytes: each byte value from 1 to 255 (20 to a name), a
    // Latin-1 name, and bytes that look like stand-ins or cut UTF-8.
    std::vector<std::string> names = {"payroll", "B\xfcro", "\xf4\x8f\xbf\xbc", "caf\xc3",
                                      "\xed\xa0\x80\xc0\xaf"};
    // first runs 1, 21, ..., 241: thirteen names cover the byte values 1 to 255, the last one only
    // 15 bytes long.
    for (int first = 1; first < 256; first += 20) {
        std::string name;
        for (int byte = first; byte < first + 20 && byte < 256; ++byte)
            name.push_back(static_cast<char>(byte));
        names.push_back(name);
    }
    for (const std::string& text : names) {
        // 21 bytes, zero after the name; no name is longer than 20 bytes, so the copy stays inside
        // and at least one zero follows.
        Bytes name(21, 0);
        std::memcpy(name.data(), text.data(), text.size());
        setAndReload(kUnitTable + 1, 17, name);
    }
    // A one-byte unit parameter, rate parameter 6 with 20 (an accepted value, unlike 100) and slot
    // 5's packed start and length.
    setAndReload(kUnitTable + 1, 13, {0x05});
    setAndReload(0x840C, 6, {20});
    // Little-endian: start 0x0100 = 256 and length 0x78 = 120.
    setAndReload(0x8415, 4, {0x00, 0x01, 0x78, 0x00});
}

}  // namespace
}  // namespace emulator_units_test
