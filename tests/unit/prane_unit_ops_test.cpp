// The older family's unit operations over an emulated older-family
// controller: the checks before anything is sent, the packets, and the
// controller's configuration afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/api.h"
#include "api/bytes.h"
#include "prane_emulated_host.h"

namespace prane_unit_ops_test {
namespace {

using namespace prane_emulated;

// Builds the drive list a call takes from port numbers. Each add is checked, so a list that
// refuses a port fails the test here instead of handing on a shorter list. The list is cleared
// first so that it holds only the given ports.
ObjectIdList128 DriveList(std::initializer_list<int> ports) {
    ObjectIdList128 list;
    list.clear();
    for (int port : ports)
        EXPECT_TRUE(list.add(DriveId(static_cast<uint8_t>(port))));
    return list;
}

// Ten drives; unit 0 a RAID-5 over ports 0-2, unit 1 a single drive on
// port 3; ports 4-9 free, port 8 holding only the 2048 blocks every drive
// keeps back and port 9 one block more.
json CreateHost() {
    // Ports 0-7 take full drives of kDriveBlocks. Port 8 gets exactly the 2048 kept-back blocks,
    // leaving 0 usable. Port 9 gets 2049, leaving 1 usable block, which stripe rounding takes
    // away.
    json drives = json::array();
    for (int p = 0; p < 8; ++p)
        drives.push_back(Drive(p));
    drives.push_back(Drive(8, 2048));
    drives.push_back(Drive(9, 2049));
    // Ten ports, each holding a drive. Unit 0 and unit 1 use ports 0-3, so only ports 4-9 can go
    // into a new unit without a delete.
    return OlderController(10, drives,
                           json::array({{{"number", 0}, {"type", "raid5"}, {"members", {0, 1, 2}}},
                                        {{"number", 1}, {"type", "single"}, {"members", {3}}}}));
}

// Start, Commands, ClearTraffic, LastApiCode and Units all come from PraneEmulatedTest. This
// fixture adds nothing, so each test starts its own controller.
class PraneUnitOps : public PraneEmulatedTest {};

// Each case must be refused in the checks alone: -1, the expected API code, no packet sent, and
// both original units still there.
TEST_F(PraneUnitOps, CreateRefusalsComeBeforeAnyChange) {
    emulator::EmulatedHost& host = Start(json::array({CreateHost()}));
    struct Case {
        const char* what;
        ObjectIdList128 drives;
        uint32_t type;
        uint32_t stripe;
        uint32_t api;
    };
    // type and stripe are passed to CreateUnit as they stand; the case's text says what each pair
    // means. api is the code LastApiCode must report afterwards.
    const Case cases[] = {
        {"RAID-50 is no older-family type", DriveList({4, 5, 6}), 8, 7, 25},
        {"RAID-10 of five drives", DriveList({3, 4, 5, 6, 7}), 6, 7, 26},
        {"RAID-1 of three drives", DriveList({4, 5, 6}), 2, 0, 26},
        {"RAID-5 with a 32K stripe", DriveList({4, 5, 6}), 5, 6, 27},
        {"RAID-0 with stripe code 12", DriveList({4, 5}), 0, 12, 27},
        {"the same port twice", DriveList({4, 5, 4}), 5, 7, 29},
        {"an empty port", DriveList({4, 5, 12}), 5, 7, 30},
        {"a RAID-5 member", DriveList({4, 0}), 0, 7, 31},
        // The single-drive unit of port 3 would give up its drive, but the
        // RAID-5 member after it fails the list: unit 1 stays.
        {"a single drive, then a RAID-5 member", DriveList({3, 1}), 0, 7, 31},
        // A unit of no blocks at all: the drive is too small, as for a
        // rebuild, and the single-drive unit of port 3 stays.
        {"a mirror over a drive of the reserved blocks", DriveList({3, 8}), 2, 0, 54},
        {"a RAID-5 over a drive of the reserved blocks", DriveList({4, 5, 8}), 5, 7, 54},
        {"a RAID-10 over a drive of the reserved blocks", DriveList({4, 5, 6, 8}), 6, 7, 54},
        {"a RAID-0 whose stripes round one block away", DriveList({4, 9}), 0, 7, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Traffic is cleared per case, so an empty Commands() shows that this case sent nothing,
        // whatever earlier cases did.
        ClearTraffic();
        ObjectId unit = ObjectId::Blank();
        EXPECT_EQ(PraneFamily::CreateUnit(&c.drives, c.type, c.stripe, 0, &unit), -1);
        EXPECT_EQ(LastApiCode(), c.api);
        EXPECT_TRUE(Commands().empty());
        // Two units after every case also proves that the single-drive unit on port 3 was never
        // deleted. That matters for the port-3 cases, where a create would delete it first.
        EXPECT_EQ(Units(host).size(), 2u);
    }
}

TEST_F(PraneUnitOps, CreateRaid5BuildsTheDescriptorAndTheCapacity) {
    emulator::EmulatedHost& host = Start(json::array({CreateHost()}));
    ObjectIdList128 drives = DriveList({4, 5, 6});
    ObjectId unit = ObjectId::Blank();
    ASSERT_EQ(PraneFamily::CreateUnit(&drives, 5, 7, 0, &unit), 0);
    // Units 0 and 1 exist, so 2 is the lowest free number.
    EXPECT_EQ(unit, UnitId(2));  // the lowest free number

    const auto packets = Commands();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0][0], 0x54);
    // The descriptor length read from the 512-byte packet: a 12-byte head plus 12 bytes per
    // member, so 12 + 36 = 48 for three drives.
    EXPECT_EQ(bytes::GetU16(packets[0].data(), 512, 6), 12 + 12 * 3);
    // The descriptor as sent: behind the packet in the request.
    const std::vector<uint8_t>* sent = nullptr;
    // The packet sits at byte 32 of the request and is 512 bytes long, so a request longer than
    // 544 with the create opcode at byte 32 carries the descriptor from byte 544. The last such
    // request wins.
    for (const integration::SentRequest& r : sent_) {
        if (r.size() > 544 && r.bytes[32] == 0x54)
            sent = &r.bytes;
    }
    ASSERT_NE(sent, nullptr);
    const uint8_t* d = sent->data() + 544;
    const size_t n = sent->size() - 544;
    // Each drive gives kDriveBlocks - 2048 usable blocks, and a three-drive RAID-5 holds two
    // drives' worth, rounded down to a multiple of 256. With 10000 usable per drive: 20000 - 20000
    // % 256 = 20000 - 32 = 19968.
    const uint64_t t = 2 * (kDriveBlocks - 2048) - (2 * (kDriveBlocks - 2048)) % 256;
    // The head repeats the call's inputs: three members, type 5 and stripe 7. Bytes 8-11 hold the
    // rounded capacity t.
    EXPECT_EQ(d[0], 3);
    EXPECT_EQ(d[1], 5);
    EXPECT_EQ(d[2], 7);
    EXPECT_EQ(bytes::GetU32(d, n, 8), t);
    // Member entries start at byte 12, 12 bytes apart. Byte 2 holds the port (4, 5, 6), byte 3 the
    // member's index, and bytes 8-11 t/2, each member's share.
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = 12 + 12 * i;
        EXPECT_EQ(d[at + 1], 12);
        EXPECT_EQ(d[at + 2], 4 + i);
        EXPECT_EQ(d[at + 3], i);
        EXPECT_EQ(bytes::GetU32(d, n, at + 8), t / 2);
    }

    const json& created = Units(host)[2];
    EXPECT_EQ(created["type"], "raid5");
    EXPECT_EQ(created["members"], json({4, 5, 6}));
    uint64_t capacity = 0;
    ASSERT_EQ(Api::GetUnitCapacity(unit, &capacity), 0);
    EXPECT_EQ(capacity, t);
    // The unit id with {1} added reports t/2, the same share the descriptor gave each member.
    ASSERT_EQ(Api::GetUnitCapacity(UnitId(2, {1}), &capacity), 0);
    EXPECT_EQ(capacity, t / 2);
    // The new unit's write cache was turned on.
    EXPECT_EQ(created["write_cache"], 1);
}

TEST_F(PraneUnitOps, CreateTakesTheDriveOfASingleDriveUnit) {
    emulator::EmulatedHost& host = Start(json::array({CreateHost()}));
    ObjectIdList128 drives = DriveList({3, 4, 5, 6});
    ObjectId unit = ObjectId::Blank();
    ASSERT_EQ(PraneFamily::CreateUnit(&drives, 6, 8, 0, &unit), 0);
    // Unit 1 was deleted first, so the new unit takes its number.
    EXPECT_EQ(unit, UnitId(1));
    // Port 3 belongs to the single-drive unit 1, so the delete packet goes out before the create.
    // Without it, the create would be building over a drive still in use.
    EXPECT_EQ(CommandOpcodes(), std::vector<int>({0x15, 0x54}));
    ASSERT_EQ(Units(host).size(), 2u);
    EXPECT_EQ(Units(host)[1]["type"], "raid10");
    EXPECT_EQ(Units(host)[1]["members"], json({3, 4, 5, 6}));
    uint32_t type = 0;
    // Type 2 is the code the refusal cases pass for a RAID-1.
    ASSERT_EQ(Api::GetUnitType(UnitId(1, {1}), &type), 0);
    EXPECT_EQ(type, 2u);
}

// A create that fails once it deleted the single-drive unit on one of its
// drives makes a single-drive unit on that drive again. The unit made
// again is a new unit: its create packet leaves byte 3 at 0, and it takes
// the number the controller gives it (1, the lowest free, for the 7 the
// unit had).
TEST_F(PraneUnitOps, AFailedCreateMakesTheSingleDriveUnitItTookAgain) {
    // Renumbering the single-drive unit to 7 makes the check below tell a unit made anew (number
    // 1) from the old one put back (number 7).
    json controller = CreateHost();
    controller["units"][1]["number"] = 7;
    emulator::EmulatedHost& host =
        Start(json::array({controller}),
              json::array({integration::Fault({{"layer", "firmware"}, {"opcode", "0x14"}},
                                              {{"code", "0x00DB"}})}));
    ObjectIdList128 drives = DriveList({3, 4, 5, 6});
    ObjectId unit = ObjectId::Blank();
    EXPECT_EQ(PraneFamily::CreateUnit(&drives, 6, 8, 0, &unit), -1);
    // Delete, the create that fails, then a second create that makes the single-drive unit on port
    // 3 again.
    EXPECT_EQ(CommandOpcodes(), std::vector<int>({0x15, 0x54, 0x54}));
    EXPECT_EQ(Commands()[1][3], 0);
    EXPECT_EQ(Commands()[2][3], 0);
    ASSERT_EQ(Units(host).size(), 2u);
    // 1, the lowest free number, not the 7 the unit had before.
    EXPECT_EQ(Units(host)[1]["number"], 1);
    EXPECT_EQ(Units(host)[1]["type"], "single");
    EXPECT_EQ(Units(host)[1]["members"], json({3}));
}

// Byte 3 of each delete packet carries the unit number. Byte 7 carries DeleteUnit's third
// argument: 0 for the first delete, 0x80 for the second.
TEST_F(PraneUnitOps, DeleteAndExport) {
    emulator::EmulatedHost& host = Start(json::array({CreateHost()}));
    ASSERT_EQ(PraneFamily::DeleteUnit(UnitId(1), 0, 0), 0);
    ASSERT_EQ(PraneFamily::DeleteUnit(UnitId(0), 0, 0x80), 0);
    const auto packets = Commands();
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0][0], 0x15);
    EXPECT_EQ(packets[0][3], 1);
    EXPECT_EQ(packets[0][7], 0);
    EXPECT_EQ(packets[1][3], 0);
    EXPECT_EQ(packets[1][7], 0x80);
    EXPECT_TRUE(Units(host).empty());
    ObjectIdList128 list;
    ASSERT_EQ(Api::GetUnitIdList(UnitId(0), &list), 0);
    EXPECT_EQ(list.count, 0u);
    // Deleting a unit that is already gone is refused with 59.
    EXPECT_EQ(PraneFamily::DeleteUnit(UnitId(0), 0, 0x80), -1);
    EXPECT_EQ(LastApiCode(), 59u);
}

// Unit 0 a RAID-5 over ports 0-2 whose member 1 failed; unit 1 an OK
// RAID-1 over ports 3 and 4; port 5 free.
json DegradedHost() {
    // Eight ports holding drives 0-5, so ports 6 and 7 are empty. That is why removing drive 7
    // below is refused with its own code.
    json drives = json::array();
    for (int p = 0; p < 6; ++p)
        drives.push_back(Drive(p));
    return OlderController(8, drives,
                           json::array({{{"number", 0},
                                         {"type", "raid5"},
                                         {"members", {0, 1, 2}},
                                         {"state", "degraded"},
                                         {"member", 1}},
                                        {{"number", 1}, {"type", "raid1"}, {"members", {3, 4}}}}));
}

// A good member and an empty port are refused with different codes, and both before any packet is
// sent.
TEST_F(PraneUnitOps, RemoveDrive) {
    emulator::EmulatedHost& host = Start(json::array({DegradedHost()}));
    EXPECT_EQ(PraneFamily::RemoveDrive(DriveId(0)), -1);  // a good member
    EXPECT_EQ(LastApiCode(), 48u);
    EXPECT_EQ(PraneFamily::RemoveDrive(DriveId(7)), -1);
    EXPECT_EQ(LastApiCode(), 46u);
    EXPECT_TRUE(Commands().empty());

    ASSERT_EQ(PraneFamily::RemoveDrive(DriveId(1)), 0);  // the failed member
    ASSERT_EQ(PraneFamily::RemoveDrive(DriveId(5)), 0);  // a free drive
    ASSERT_EQ(PraneFamily::RemoveDrive(DriveId(4)), 0);  // a member of an OK mirror
    const auto packets = Commands();
    ASSERT_EQ(packets.size(), 3u);
    // Every removal packet has the same opcode and zero bytes 3 and 6. Only byte 7, the port,
    // differs: 1 for the first removal and 4 for the third.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(packets[i][0], 0x0A);
        EXPECT_EQ(packets[i][3], 0);
        EXPECT_EQ(packets[i][6], 0);
    }
    EXPECT_EQ(packets[0][7], 1);
    EXPECT_EQ(packets[2][7], 4);
    EXPECT_EQ(HostController(host)["drives"].size(), 3u);
    // A removed member leaves a null in its slot, so the other members keep their positions (0 and
    // 2).
    EXPECT_EQ(Units(host)[0]["members"], json({0, nullptr, 2}));
    // Losing port 4 leaves the mirror degraded, and the status read back changes with it.
    EXPECT_EQ(Units(host)[1]["state"], "degraded");
    uint8_t status = 0;
    ASSERT_EQ(Api::GetUnitStatus(UnitId(1), &status), 0);
    EXPECT_EQ(status, 239);
}

// Port 5 is cut 100 blocks below a member's size. It is free, so it is valid as a replacement in
// every respect but size.
TEST_F(PraneUnitOps, RebuildRefusals) {
    json host = DegradedHost();
    host["drives"][5]["capacity"] = kDriveBlocks - 100;
    emulator::EmulatedHost& emulated = Start(json::array({host}));
    ObjectIdList128 replacement = DriveList({5});
    EXPECT_EQ(PraneFamily::RebuildUnit(UnitId(1), &replacement, 0), -1);
    EXPECT_EQ(LastApiCode(), 49u);
    ObjectIdList128 member = DriveList({3});
    EXPECT_EQ(PraneFamily::RebuildUnit(UnitId(0), &member, 0), -1);
    EXPECT_EQ(LastApiCode(), 53u);
    // Too small: refused before the replacement becomes a unit.
    EXPECT_EQ(PraneFamily::RebuildUnit(UnitId(0), &replacement, 0), -1);
    EXPECT_EQ(LastApiCode(), 54u);
    EXPECT_TRUE(Commands().empty());
    // Still two units and no packets: the size check runs before a single-drive unit would be made
    // for the replacement.
    EXPECT_EQ(Units(emulated).size(), 2u);
}

TEST_F(PraneUnitOps, RebuildAttachesTheReplacementAndStarts) {
    emulator::EmulatedHost& host = Start(json::array({DegradedHost()}));
    ASSERT_EQ(PraneFamily::RemoveDrive(DriveId(1)), 0);
    ClearTraffic();
    ObjectIdList128 replacement = DriveList({5});
    ASSERT_EQ(PraneFamily::RebuildUnit(UnitId(0), &replacement, 1), 0);
    // A create turns the free port 5 into a single-drive unit (2, the lowest free), an attach
    // joins it to unit 0, and a last packet starts the rebuild.
    EXPECT_EQ(CommandOpcodes(), std::vector<int>({0x54, 0x09, 0x17}));
    const auto packets = Commands();
    EXPECT_EQ(packets[1][3], 0);
    // Byte 6 of the attach names the single-drive unit just made, and byte 7 the empty member slot
    // of unit 0.
    EXPECT_EQ(packets[1][6], 2);  // the replacement's single-drive unit
    EXPECT_EQ(packets[1][7], 1);  // the member
    EXPECT_EQ(packets[2][3], 0);
    EXPECT_EQ(packets[2][6], 0xC4);
    EXPECT_EQ(packets[2][7], 0);
    // Back to two units: the single-drive unit made for port 5 is gone once attached.
    ASSERT_EQ(Units(host).size(), 2u);
    EXPECT_EQ(Units(host)[0]["members"], json({0, 5, 2}));
    uint8_t status = 0;
    ASSERT_EQ(Api::GetUnitStatus(UnitId(0), &status), 0);
    EXPECT_EQ(status, 223);
    // A second rebuild of the same unit is refused with 50.
    EXPECT_EQ(PraneFamily::RebuildUnit(UnitId(0), &replacement, 0), -1);
    EXPECT_EQ(LastApiCode(), 50u);
}

// A rebuild whose attach the controller refuses deletes the single-drive
// unit it made for the free replacement: the drive is free again.
TEST_F(PraneUnitOps, ARefusedAttachDeletesTheSingleDriveUnitMadeForIt) {
    emulator::EmulatedHost& host =
        Start(json::array({DegradedHost()}),
              json::array({integration::Fault({{"layer", "firmware"}, {"opcode", "0x09"}},
                                              {{"code", "0x00DB"}})}));
    ObjectIdList128 replacement = DriveList({5});
    EXPECT_EQ(PraneFamily::RebuildUnit(UnitId(0), &replacement, 0), -1);
    // After the attach fails, a delete removes unit 2, the one the create just made. Its byte 7 is
    // 0x80, as in DeleteUnit's flag argument.
    EXPECT_EQ(CommandOpcodes(), std::vector<int>({0x54, 0x09, 0x15}));
    EXPECT_EQ(Commands()[2][3], 2);  // the single-drive unit made
    EXPECT_EQ(Commands()[2][7], 0x80);
    ASSERT_EQ(Units(host).size(), 2u);
    // Unit 0 is left as it was: slot 1 is still taken by port 1, and the unit is still degraded.
    EXPECT_EQ(Units(host)[0]["members"], json({0, 1, 2}));
    EXPECT_EQ(Units(host)[0]["state"], "degraded");
}

// In a four-member RAID-10 the empty slot 2 is member 0 of the second pair. Byte 7 of the attach
// gives the slot, while the start packet gives the subunit index, 1.
TEST_F(PraneUnitOps, RebuildOfARaid10SubunitUsesTheSubunitIndex) {
    json drives = json::array();
    for (int p = 0; p < 5; ++p)
        drives.push_back(Drive(p));
    emulator::EmulatedHost& host =
        Start(json::array({OlderController(8, drives,
                                           json::array({{{"number", 0},
                                                         {"type", "raid10"},
                                                         {"members", {0, 1, nullptr, 3}},
                                                         {"state", "degraded"}}}))}));
    ObjectIdList128 replacement = DriveList({4});
    ASSERT_EQ(PraneFamily::RebuildUnit(UnitId(0), &replacement, 0), 0);
    const auto packets = Commands();
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[1][7], 2);  // member 0 of subunit 1
    EXPECT_EQ(packets[2][6], 0x84);
    EXPECT_EQ(packets[2][7], 1);  // subunit 1
    EXPECT_EQ(Units(host)[0]["members"], json({0, 1, 4, 3}));
}

TEST_F(PraneUnitOps, PauseResumeAndVerify) {
    json host = DegradedHost();
    host["units"][0]["state"] = "rebuilding";
    host["units"][0]["progress"] = 10;
    emulator::EmulatedHost& emulated = Start(json::array({host}));
    // Pause and resume send the same opcode, with byte 6 set to 2 and then 4. Each flips the
    // unit's paused flag in the host.
    ASSERT_EQ(PraneFamily::PauseRebuild(UnitId(0)), 0);
    EXPECT_EQ(Units(emulated)[0]["paused"], true);
    ASSERT_EQ(PraneFamily::ResumeRebuild(UnitId(0)), 0);
    EXPECT_EQ(Units(emulated)[0]["paused"], false);
    auto packets = Commands();
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0][0], 0x17);
    EXPECT_EQ(packets[0][6], 2);
    EXPECT_EQ(packets[1][6], 4);
    // Unit 1 is not rebuilding, so a pause is refused with 64.
    EXPECT_EQ(PraneFamily::PauseRebuild(UnitId(1)), -1);
    EXPECT_EQ(LastApiCode(), 64u);

    ClearTraffic();
    // A second argument of 1 on a unit not verifying, and 0 on a unit not OK, are both refused
    // with 72 before any packet.
    EXPECT_EQ(PraneFamily::VerifyUnit(UnitId(1), 1), -1);  // not verifying
    EXPECT_EQ(LastApiCode(), 72u);
    EXPECT_EQ(PraneFamily::VerifyUnit(UnitId(0), 0), -1);  // not OK
    EXPECT_EQ(LastApiCode(), 72u);
    EXPECT_TRUE(Commands().empty());
    // Start then stop of a verify on the OK mirror: three packets, its state going to verifying
    // and back to ok.
    ASSERT_EQ(PraneFamily::VerifyUnit(UnitId(1), 0), 0);
    EXPECT_EQ(Units(emulated)[1]["state"], "verifying");
    ASSERT_EQ(PraneFamily::VerifyUnit(UnitId(1), 1), 0);
    EXPECT_EQ(Units(emulated)[1]["state"], "ok");
    packets = Commands();
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0][0], 0x05);
    EXPECT_EQ(packets[0][7], 1);
    EXPECT_EQ(packets[1][0], 0x17);
    EXPECT_EQ(packets[1][6], 4);
    EXPECT_EQ(packets[2][7], 0x80);
}

TEST_F(PraneUnitOps, VerifyOfARaid0IsRefused) {
    Start(json::array(
        {OlderController(4, json::array({Drive(0), Drive(1)}),
                         json::array({{{"number", 0}, {"type", "raid0"}, {"members", {0, 1}}}}))}));
    // A RAID-0 is refused with 73, a code of its own, apart from the state refusals' 72.
    EXPECT_EQ(PraneFamily::VerifyUnit(UnitId(0), 0), -1);
    EXPECT_EQ(LastApiCode(), 73u);
}

TEST_F(PraneUnitOps, RescanFindsNewDrivesAndImportsTheirUnits) {
    // Drives 1 and 2 have status 0, and drive 2 also carries a jbod unit to import. Port 3 holds
    // nothing.
    json drives =
        json::array({Drive(0), Drive(1, kDriveBlocks, {{"status", 0}}),
                     Drive(2, kDriveBlocks, {{"status", 0}, {"import", {{"type", "jbod"}}}})});
    emulator::EmulatedHost& host = Start(json::array({OlderController(4, drives, json::array())}));
    ObjectId controller = ObjectId::Blank();
    ASSERT_EQ(Api::MakeControllerId(0, &controller), 0);
    ObjectIdList128 units;
    ObjectIdList128 free;
    // The rescan returns unit 0, imported from drive 2, as the only unit, and drive 1 as the only
    // free drive.
    ASSERT_EQ(PraneFamily::RescanController(controller, 0, &units, &free), 0);
    ASSERT_EQ(units.count, 1u);
    EXPECT_EQ(units.ids[0], UnitId(0));
    ASSERT_EQ(free.count, 1u);
    EXPECT_EQ(free.ids[0], DriveId(1));
    // Every empty port is asked (port 3 holds nothing); each found drive
    // is imported alone.
    EXPECT_EQ(CommandOpcodes(), std::vector<int>({0x06, 0x06, 0x06, 0x07, 0x07}));
    const auto packets = Commands();
    EXPECT_EQ(packets[0][1], 3);
    // Each packet asks about one port as a bit mask: port 1 first, then empty port 3, and the last
    // import packet is port 2's.
    EXPECT_EQ(bytes::GetU32(packets[0].data(), 512, 8), 1u << 1);
    EXPECT_EQ(bytes::GetU32(packets[2].data(), 512, 8), 1u << 3);
    EXPECT_EQ(bytes::GetU32(packets[4].data(), 512, 8), 1u << 2);
    EXPECT_EQ(Units(host)[0]["type"], "jbod");

    ObjectId drive;
    // Drive 1, already known, is refused with 23. Port 6, past the controller's four ports, is
    // refused with 24.
    EXPECT_EQ(PraneFamily::AddDrive(DriveId(1), &drive), -1);
    EXPECT_EQ(LastApiCode(), 23u);
    EXPECT_EQ(PraneFamily::AddDrive(DriveId(6), &drive), -1);
    EXPECT_EQ(LastApiCode(), 24u);

    ObjectIdList128 none;
    none.clear();
    // An empty list is refused with 36. Drive 2, already in the imported jbod unit, is refused
    // with 41.
    EXPECT_EQ(PraneFamily::ImportUnit(&none, 0, &units), -1);
    EXPECT_EQ(LastApiCode(), 36u);
    ObjectIdList128 used = DriveList({2});
    EXPECT_EQ(PraneFamily::ImportUnit(&used, 0, &units), -1);
    EXPECT_EQ(LastApiCode(), 41u);
}

}  // namespace
}  // namespace prane_unit_ops_test

namespace prane_unit_ops_test {
namespace {

// Changes persist in the host file: the next run finds the deleted unit
// gone, its drives free, and the event that was read off the queue gone.
TEST_F(PraneUnitOps, ChangesPersistInTheHostFile) {
    // Two events are queued. Reading the first takes 0x29 off the queue, so after the reload the
    // first event read must be 0x2B.
    json ctl = CreateHost();
    ctl["events"] = json::array({{{"code", 0x29}}, {{"code", 0x2B}}});
    InstallFile(Machine(json::array({ctl})));
    // The controller's id is taken from the list before any change, and again after Reload because
    // the reload starts a new run.
    ObjectIdList16 controllers;
    ASSERT_EQ(Api::GetControllerIdList(&controllers), 0);
    ASSERT_EQ(PraneFamily::DeleteUnit(UnitId(0), 0, 0x80), 0);
    uint8_t record[prane_event::kRecordSize];
    ASSERT_EQ(PraneFamily::GetFirstAen(controllers.ids[0], record), 0);

    Reload();
    ASSERT_EQ(Api::GetControllerIdList(&controllers), 0);
    ObjectIdList128 units;
    ASSERT_EQ(Api::GetUnitIdList(controllers.ids[0], &units), 0);
    ASSERT_EQ(units.count, 1u);
    EXPECT_EQ(units.ids[0], UnitId(1));
    ObjectId holder;
    ASSERT_EQ(Api::GetDriveUnitId(DriveId(1), &holder), 0);
    // 0xFF in the controller byte of the holder is how drive 1 reads now that it is in no unit.
    EXPECT_EQ(holder[ObjectId::kController], 0xFF);
    ASSERT_EQ(PraneFamily::GetFirstAen(controllers.ids[0], record), 0);
    EXPECT_EQ(bytes::GetU16(record, sizeof record, prane_event::kCode), 0x2B);
}

}  // namespace
}  // namespace prane_unit_ops_test
