// A unit that loses a member drive, in each state it can be in, on both
// families' emulated controllers: the drive leaves through the controller's
// own remove-drive command (as when it fails; the library's checks before a
// removal are not asked), and the unit's status is read as the unit
// commands print it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/api.h"
#include "controllers/controller.h"
#include "controllers/controller_mgr.h"
#include "emulator/emulated_host.h"
#include "emulator_requests.h"
#include "shell/shell.h"
#include "test_support.h"
#include "units/logical_disk.h"

namespace emulator_member_loss_test {
namespace {

using namespace emulator_requests;

constexpr uint64_t kDrive = 976773168;
constexpr int kNewer = 8;
constexpr int kOlder = 3;

json Host(int family, const json& unit) {
    json drives = json::array();
    for (int port = 0; port < 8; ++port)
        drives.push_back({{"port", port}, {"capacity", kDrive}});
    json ctl = family == kOlder
                   ? json{{"device_type", 1}}
                   : json{{"device_type", 5},
                          {"identity", {{"compat_level", 37}, {"model_code", 8}, {"features", 2}}}};
    ctl["settings"] = {{"ports", 8}};
    ctl["drives"] = drives;
    json u = unit;
    u["number"] = 0;
    ctl["units"] = json::array({u});
    return {{"format", 1}, {"machine", {{"host_name", "kvhost"}, {"controllers", {ctl}}}}};
}

// The controller's remove-drive command for `port`, in the family's form.
Bytes RemoveDrive(int family, uint8_t port) {
    if (family == kOlder) {
        Bytes b = request("Kivra  ", 0, 544, 10);
        b[32] = 0x0A;
        b[33] = 2;
        b[39] = port;
        return b;
    }
    Bytes b = request("<Kivra>", 0xF0000000, 28 + 152);
    b[28 + 124] = 0x80;
    b[28 + 128] = 0x0A;
    b[28 + 129] = 2;
    b[28 + 135] = port;
    return b;
}

// The controller's answer to a command: 0 taken, else its status byte
// (older family) or the driver's ReturnCode (newer).
uint32_t Answer(int family, const Bytes& b) {
    return family == kOlder ? b[28 + 4 + 4] : get32(b, 20);
}

json Unit(const char* type, json members, const char* state, json extra = json::object()) {
    json u = {{"type", type}, {"members", members}, {"state", state}};
    u.update(extra);
    return u;
}

class EmulatorMemberLoss : public ::testing::Test {
  protected:
    void SetUp() override {
        shell_ = std::make_unique<Shell>();
        theShell = shell_.get();
    }
    void TearDown() override {
        test_support::ResetLibrary();
        platform::SetHost(nullptr);
        theShell = nullptr;
    }

    // The status the unit commands print for unit `number` (and, at `sub`
    // 0 or more, for that subunit of it), on a fresh discovery.
    static std::string Status(int sub = -1, uint8_t number = 0) {
        ControllerMgr mgr;
        Controller* c0 = mgr.getController("c0");
        const std::string name = "u" + std::to_string(number);
        if (c0 == nullptr || c0->getUnits().count(name) == 0)
            return "no " + name;
        LogicalDisk* unit = c0->getUnit(name);
        if (sub < 0)
            return unit->getStatus();
        ObjectId id = ObjectId::Blank();
        EXPECT_EQ(Api::MakeUnitId(0, 0xFF, number, static_cast<uint8_t>(sub), 0xFF, &id), 0);
        return unit->getStatusOf(id);
    }

    // The statuses of the subunits of u0 that `subs` names.
    static void ExpectSubunits(const std::vector<std::pair<int, const char*>>& subs) {
        for (const auto& [sub, status] : subs)
            EXPECT_EQ(Status(sub), status) << "subunit " << sub;
    }

  private:
    std::unique_ptr<Shell> shell_;
};

// Every state x both families x whether redundancy is left. "subs" names
// subunits (or migrating layouts) whose statuses are read as well.
TEST_F(EmulatorMemberLoss, AMemberLostInEveryStateDegradesOrTakesTheUnitDown) {
    const json paused = {{"paused", true}, {"progress", 40}};
    struct Case {
        const char* what;
        int family;
        json unit;
        uint8_t port;
        const char* before;
        const char* after;
        std::vector<std::pair<int, const char*>> subs = {};
        bool refused = false;
    };
    const json raid5 = {0, 1, 2};
    const json raid10 = {0, 1, 2, 3};
    const json raid6 = {0, 1, 2, 3, 4};
    const Case cases[] = {
        // The newer family, redundancy left: the unit runs degraded.
        {"ok RAID-5", kNewer, Unit("raid5", raid5, "ok"), 1, "OK", "DEGRADED"},
        {"verifying RAID-10",
         kNewer,
         Unit("raid10", raid10, "verifying"),
         0,
         "VERIFYING",
         "DEGRADED",
         {{1, "OK"}}},
        {"paused verify of a RAID-1", kNewer, Unit("raid1", {0, 1}, "verifying", paused), 1,
         "VERIFY-PAUSED", "DEGRADED"},
        {"initializing RAID-6", kNewer, Unit("raid6", raid6, "initializing"), 2, "INITIALIZING",
         "DEGRADED"},
        {"paused initialization of a RAID-5", kNewer, Unit("raid5", raid5, "initializing", paused),
         0, "INIT-PAUSED", "DEGRADED"},
        {"RAID-5 rebuilding onto the drive", kNewer,
         Unit("raid5", raid5, "rebuilding", {{"member", 2}}), 2, "REBUILDING", "DEGRADED"},
        {"paused rebuild of a RAID-1 onto the drive", kNewer,
         Unit("raid1", {0, 1}, "rebuilding", {{"member", 1}, {"paused", true}}), 1,
         "REBUILD-PAUSED", "DEGRADED"},
        {"RAID-5 recovering the drive", kNewer, Unit("raid5", raid5, "recovery", {{"member", 1}}),
         1, "RECOVERY", "DEGRADED"},
        {"RAID-5 migrating", kNewer, Unit("raid5", raid5, "migrating"), 0, "MIGRATING", "DEGRADED"},
        {"RAID-10 rebuilding the other mirror",
         kNewer,
         Unit("raid10", raid10, "ok",
              {{"subunits", {json::object(), {{"state", "rebuilding"}, {"member", 0}}}}}),
         0,
         "REBUILDING",
         "DEGRADED",
         {{1, "REBUILDING"}}},
        {"degraded RAID-6 losing a second drive", kNewer,
         Unit("raid6", {0, 1, 2, 3, nullptr}, "degraded", {{"member", 4}}), 0, "DEGRADED",
         "DEGRADED"},
        {"RAID-1 migrating to a RAID-5",
         kNewer,
         {{"type", "migrating"},
          {"source", {{"type", "raid1"}, {"members", {0, 1}}}},
          {"destination", {{"type", "raid5"}, {"members", raid5}}}},
         1,
         "MIGRATING",
         "MIGRATING",
         {{0, "DEGRADED"}}},
        // The newer family, no redundancy left: the unit goes down.
        {"ok RAID-0", kNewer, Unit("raid0", {0, 1}, "ok"), 1, "OK", "INOPERABLE"},
        {"initializing RAID-0", kNewer, Unit("raid0", {0, 1}, "initializing"), 0, "INITIALIZING",
         "INOPERABLE"},
        {"single disk", kNewer, Unit("single", {3}, "ok"), 3, "OK", "INOPERABLE"},
        {"degraded RAID-5 losing a second drive", kNewer,
         Unit("raid5", {0, nullptr, 2}, "degraded"), 0, "DEGRADED", "INOPERABLE"},
        {"RAID-5 rebuilding, losing a source drive", kNewer,
         Unit("raid5", raid5, "rebuilding", {{"member", 2}}), 0, "REBUILDING", "INOPERABLE"},
        {"paused RAID-1 rebuild losing its source", kNewer,
         Unit("raid1", {0, 1}, "rebuilding", {{"member", 1}, {"paused", true}}), 0,
         "REBUILD-PAUSED", "INOPERABLE"},
        {"RAID-6 short of two, losing a third", kNewer,
         Unit("raid6", raid6, "degraded",
              {{"member", 0}, {"extension", {{"state", "degraded"}, {"member", 1}}}}),
         2, "DEGRADED", "INOPERABLE"},
        {"RAID-10 losing both drives of a mirror",
         kNewer,
         Unit("raid10", {nullptr, 1, 2, 3}, "ok",
              {{"subunits", {{{"state", "degraded"}, {"member", 0}}, json::object()}}}),
         1,
         "DEGRADED",
         "INOPERABLE",
         {{0, "INOPERABLE"}}},
        {"RAID-0 migrating to a RAID-5",
         kNewer,
         {{"type", "migrating"},
          {"source", {{"type", "raid0"}, {"members", {0, 1}}}},
          {"destination", {{"type", "raid5"}, {"members", raid5}}}},
         0,
         "MIGRATING",
         "INOPERABLE"},
        // The older family, redundancy left.
        {"older: ok RAID-1", kOlder, Unit("raid1", {0, 1}, "ok"), 1, "OK", "DEGRADED"},
        {"older: verifying RAID-10", kOlder, Unit("raid10", raid10, "verifying"), 2, "VERIFYING",
         "DEGRADED"},
        {"older: paused verify of a RAID-5", kOlder, Unit("raid5", raid5, "verifying", paused), 0,
         "VERIFYING", "DEGRADED"},
        {"older: initializing RAID-5", kOlder, Unit("raid5", raid5, "initializing"), 1,
         "INITIALIZING", "DEGRADED"},
        {"older: RAID-5 rebuilding onto the drive", kOlder,
         Unit("raid5", raid5, "rebuilding", {{"member", 2}}), 2, "REBUILDING", "DEGRADED"},
        {"older: paused rebuild of a RAID-1 onto the drive", kOlder,
         Unit("raid1", {0, 1}, "rebuilding", {{"member", 1}, {"paused", true}}), 1, "REBUILDING",
         "DEGRADED"},
        {"older: degraded RAID-10 losing a drive of the other mirror",
         kOlder,
         Unit("raid10", {nullptr, 1, 2, 3}, "degraded"),
         3,
         "DEGRADED",
         "DEGRADED",
         {{0, "DEGRADED"}, {1, "DEGRADED"}}},
        {"older: RAID-10 rebuilding one mirror, losing a drive of the other",
         kOlder,
         Unit("raid10", raid10, "rebuilding", {{"member", 0}, {"progress", 30}}),
         2,
         "REBUILDING",
         "DEGRADED",
         {{0, "REBUILDING"}, {1, "DEGRADED"}}},
        // The older family, no redundancy left: a state the library does not
        // determine; a RAID-0 keeps its drives.
        {"older: degraded RAID-5 losing a second drive", kOlder,
         Unit("raid5", {0, nullptr, 2}, "degraded"), 2, "DEGRADED", "UNKNOWN"},
        {"older: RAID-5 rebuilding, losing a source drive", kOlder,
         Unit("raid5", raid5, "rebuilding", {{"member", 2}}), 1, "REBUILDING", "UNKNOWN"},
        {"older: RAID-10 losing both drives of a mirror", kOlder,
         Unit("raid10", {nullptr, 1, 2, 3}, "degraded"), 1, "DEGRADED", "UNKNOWN"},
        {"older: ok RAID-0", kOlder, Unit("raid0", {0, 1}, "ok"), 0, "OK", "OK", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emulator::EmulatedHost& host = test_support::InstallEmulatedHost(Host(c.family, c.unit));
        EXPECT_EQ(Status(), c.before);
        Bytes remove = RemoveDrive(c.family, c.port);
        ASSERT_NE(sendTo(host, 0, remove), 0xFFFFFFFFu);
        EXPECT_EQ(Answer(c.family, remove) != 0, c.refused);
        EXPECT_EQ(Status(), c.after);
        ExpectSubunits(c.subs);
    }
}

// A member whose drive the controller does not find when the host file is
// read (no drive on its port, a drive that is not "present", or one whose
// status byte lacks the present bit) is lost as if the drive had been
// removed, whatever the unit was doing, on both families.
TEST_F(EmulatorMemberLoss, AMemberWhoseDriveIsGoneWhenTheHostIsReadIsLost) {
    enum class Gone { NoDrive, NotPresent, StatusOff };
    struct Case {
        const char* what;
        int family;
        json unit;
        std::vector<std::pair<int, Gone>> gone;
        const char* status;
        std::vector<std::pair<int, const char*>> subs = {};
    };
    const json raid5 = {0, 1, 2};
    const json raid10 = {0, 1, 2, 3};
    const json migrating = {{"type", "migrating"},
                            {"source", {{"type", "raid1"}, {"members", {0, 1}}}},
                            {"destination", {{"type", "raid5"}, {"members", raid5}}}};
    const Case cases[] = {
        {"RAID-5 without a drive on p1",
         kNewer,
         Unit("raid5", raid5, "ok"),
         {{1, Gone::NoDrive}},
         "DEGRADED"},
        {"RAID-5 short of two",
         kNewer,
         Unit("raid5", raid5, "ok"),
         {{1, Gone::NoDrive}, {2, Gone::NotPresent}},
         "INOPERABLE"},
        {"verifying RAID-1, a drive without its present bit",
         kNewer,
         Unit("raid1", {0, 1}, "verifying", {{"progress", 20}}),
         {{1, Gone::StatusOff}},
         "DEGRADED"},
        {"initializing RAID-10",
         kNewer,
         Unit("raid10", raid10, "initializing"),
         {{0, Gone::NotPresent}},
         "DEGRADED",
         {{0, "DEGRADED"}, {1, "OK"}}},
        {"RAID-6 rebuilding onto a drive that is gone",
         kNewer,
         Unit("raid6", {0, 1, 2, 3, 4}, "rebuilding", {{"member", 3}}),
         {{3, Gone::NoDrive}},
         "DEGRADED"},
        {"RAID-1 migrating to a RAID-5",
         kNewer,
         migrating,
         {{1, Gone::NoDrive}},
         "MIGRATING",
         {{0, "DEGRADED"}, {1, "DEGRADED"}}},
        {"older: RAID-5 whose drive is not present",
         kOlder,
         Unit("raid5", raid5, "ok"),
         {{1, Gone::NotPresent}},
         "DEGRADED"},
        {"older: RAID-5 short of two",
         kOlder,
         Unit("raid5", raid5, "ok"),
         {{0, Gone::NoDrive}, {2, Gone::NoDrive}},
         "UNKNOWN"},
        {"older: verifying RAID-1, a drive without its present bit",
         kOlder,
         Unit("raid1", {0, 1}, "verifying"),
         {{0, Gone::StatusOff}},
         "DEGRADED"},
        {"older: initializing RAID-10",
         kOlder,
         Unit("raid10", raid10, "initializing"),
         {{3, Gone::NotPresent}},
         "DEGRADED",
         {{0, "OK"}, {1, "DEGRADED"}}},
        {"older: RAID-0", kOlder, Unit("raid0", {0, 1}, "ok"), {{1, Gone::NoDrive}}, "UNKNOWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json host = Host(c.family, c.unit);
        json& drives = host["machine"]["controllers"][0]["drives"];
        json kept = json::array();
        for (json& drive : drives) {
            bool there = true;
            for (const auto& [port, how] : c.gone) {
                if (drive["port"] != port)
                    continue;
                there = how != Gone::NoDrive;
                if (how == Gone::NotPresent)
                    drive["present"] = false;
                else if (how == Gone::StatusOff)
                    drive["status"] = 0x7F;
            }
            if (there)
                kept.push_back(drive);
        }
        drives = kept;
        test_support::InstallEmulatedHost(host);
        EXPECT_EQ(Status(), c.status);
        ExpectSubunits(c.subs);
    }
}

// A unit that comes to the controller through a rescan: a foreign or an
// exported unit (newer family), whose drives carry its configuration and
// so are not free, or one that a drive taken off its port carries (older
// family). It arrives short of the members it is missing, null ones and
// those whose drives the controller does not find or that do not carry the
// unit, and runs degraded without them; a drive that does not carry it
// stays free.
TEST_F(EmulatorMemberLoss, ImportedUnitsArriveShortOfTheirMissingMembers) {
    // What a member's drive carries instead of the unit: nothing (newer
    // family: its unit flags say so), or another unit (older family).
    enum class Instead { Nothing, Another };
    struct Case {
        const char* what;
        int family;
        json members;
        std::vector<int> gone;  // ports whose drive is not there
        const char* status;     // of the imported unit
        std::vector<std::pair<int, Instead>> instead = {};
        const char* list = "foreign_units";  // newer family: where the unit waits
    };
    const Case cases[] = {
        {"every drive there", kNewer, {2, 3, 4}, {}, "OK"},
        {"a null member", kNewer, {2, 3, nullptr}, {}, "DEGRADED"},
        {"a member without a drive", kNewer, {2, 3, 4}, {4}, "DEGRADED"},
        {"short of two", kNewer, {2, nullptr, 4}, {4}, "INOPERABLE"},
        {"a member whose drive carries nothing",
         kNewer,
         {2, 3, 4},
         {},
         "DEGRADED",
         {{3, Instead::Nothing}}},
        {"exported with a null member",
         kNewer,
         {2, nullptr, 4},
         {},
         "DEGRADED",
         {},
         "exported_units"},
        {"older: a null member", kOlder, {2, nullptr}, {}, "DEGRADED"},
        {"older: a member without a drive", kOlder, {2, 3}, {3}, "DEGRADED"},
        {"older: a member whose drive carries nothing",
         kOlder,
         {2, 3, 4},
         {},
         "DEGRADED",
         {{4, Instead::Nothing}}},
        {"older: carried by the drive found alone",
         kOlder,
         {2, 3, 4},
         {},
         "UNKNOWN",
         {{3, Instead::Nothing}, {4, Instead::Nothing}}},
        {"older: a member whose drive carries another unit",
         kOlder,
         {2, 3},
         {},
         "DEGRADED",
         {{3, Instead::Another}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json carried = {{"type", c.members.size() == 2 ? "raid1" : "raid5"},
                              {"members", c.members}};
        auto instead = [&](int port) -> const Instead* {
            for (const auto& [p, what] : c.instead) {
                if (p == port)
                    return &what;
            }
            return nullptr;
        };
        json host = Host(c.family, Unit("raid1", {0, 1}, "ok"));
        json& ctl = host["machine"]["controllers"][0];
        json drives = json::array();
        for (json& drive : ctl["drives"]) {
            const int port = drive["port"].get<int>();
            if (std::find(c.gone.begin(), c.gone.end(), port) != c.gone.end())
                continue;
            const bool member = std::count(c.members.begin(), c.members.end(), port) > 0;
            const Instead* other = instead(port);
            if (other == nullptr) {
                // The older family's drives carry the unit; the newer
                // family's drives read as carrying the unit that waits.
                if (member && c.family == kOlder)
                    drive["import"] = carried;
            } else if (c.family == kNewer) {
                drive["unit_flags"] = 0;
            } else if (*other == Instead::Another) {
                drive["import"] = {{"type", "single"}, {"members", {port}}};
            }
            // The older family's drive on p2 was taken off its port
            // carrying the unit; the rescan finds it again.
            if (c.family == kOlder && port == 2)
                ctl["removed_drives"] = json::array({drive});
            else
                drives.push_back(drive);
        }
        ctl["drives"] = drives;
        uint8_t number = 0;
        if (c.family == kNewer) {
            json waiting = carried;
            waiting["number"] = 0;
            ctl[c.list] = json::array({waiting});
            number = 1;  // u0 is taken
        } else {
            ctl["units"] = json::array();
        }
        test_support::InstallEmulatedHost(host);
        ObjectIdList16 controllers;
        ASSERT_EQ(Api::GetControllerIdList(&controllers), 0);
        ASSERT_EQ(controllers.count, 1u);
        const ObjectId controller = controllers.ids[0];
        ObjectIdList128 units;
        ASSERT_EQ(Api::GetUnitIdList(controller, &units), 0);
        EXPECT_EQ(units.size(), number) << "the unit is not the controller's yet";
        if (c.family == kNewer) {
            for (const json& port : c.members) {
                if (!port.is_number() || std::count(c.gone.begin(), c.gone.end(), port) > 0)
                    continue;
                ObjectId drive = ObjectId::Blank();
                ASSERT_EQ(Api::MakeDriveId(0, port.get<uint8_t>(), &drive), 0);
                uint8_t flags = 0;
                ASSERT_EQ(Api::GetDriveUnitFlags(drive, &flags), 0);
                EXPECT_EQ(flags & 1, instead(port.get<int>()) == nullptr ? 1 : 0)
                    << "whether p" << port << " carries the unit";
            }
        }
        ObjectIdList128 found;
        units.clear();
        found.clear();
        ASSERT_EQ(Api::RescanController(controller, 0, &units, &found), 0);
        EXPECT_EQ(units.size(), 1u);
        EXPECT_EQ(Status(-1, number), c.status);
        for (const auto& [port, what] : c.instead) {
            ObjectId drive = ObjectId::Blank();
            ASSERT_EQ(Api::MakeDriveId(0, static_cast<uint8_t>(port), &drive), 0);
            ObjectId unit = ObjectId::Blank();
            ASSERT_EQ(Api::GetDriveUnitId(drive, &unit), 0);
            EXPECT_EQ(unit[ObjectId::kUnit], ObjectId::kNone) << "p" << port << " stays free";
        }
    }
}

// An older-family controller with no unit number free takes no unit in: a
// drive that carries one keeps it, for when a number is free.
TEST_F(EmulatorMemberLoss, AFullControllerLeavesACarriedUnitOnItsDrive) {
    json host = Host(kOlder, Unit("single", {0}, "ok"));
    json& ctl = host["machine"]["controllers"][0];
    ctl["units"] = json::array();
    for (int number = 0; number < 16; ++number)
        ctl["units"].push_back({{"number", number}, {"type", "spare"}, {"members", json::array()}});
    json carrying = ctl["drives"][7];
    carrying["import"] = {{"type", "raid1"}, {"members", {7, nullptr}}};
    ctl["drives"].erase(7);
    ctl["removed_drives"] = json::array({carrying});
    emulator::EmulatedHost& emulated = test_support::InstallEmulatedHost(host);
    ObjectIdList16 controllers;
    ASSERT_EQ(Api::GetControllerIdList(&controllers), 0);
    ObjectIdList128 units;
    ObjectIdList128 found;
    (void)Api::RescanController(controllers.ids[0], 0, &units, &found);
    const json& drives = emulated.state()["machine"]["controllers"][0]["drives"];
    const auto p7 = std::find_if(drives.begin(), drives.end(),
                                 [](const json& d) { return d.value("port", -1) == 7; });
    ASSERT_NE(p7, drives.end()) << "the drive is found";
    EXPECT_TRUE(p7->contains("import")) << "the drive keeps the unit it carries";
}

}  // namespace
}  // namespace emulator_member_loss_test
