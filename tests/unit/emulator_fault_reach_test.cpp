// Every fault rule emulator/README.md describes reaches what it names: for
// each layer and kind, a number its requests carry makes the rule fire on
// a request that carries it and pass one that differs in that number
// alone, and each action answers the way its layer answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "emulator/emulated_host.h"
#include "emulator_requests.h"

namespace emulator_fault_reach_test {
namespace {

using namespace emulator_requests;

// The one registry key the host lists, which openKey opens.
constexpr const char* kKey = "SOFTWARE\\Kivra\\Test";

// Controllers 0 and 2 of the newer family, 1 and 3 of the older; a disk of
// controller 0 and one of controller 1; one registry key.
json testHost() {
    // Two controllers of each family, so every controller-number rule has a neighbour of the same
    // family to miss: 2 against 0, and 3 against 1.
    json state = emulator::EmulatedHost::defaultHost();
    json& machine = state["machine"];
    const json newer = {{"device_type", 5},
                        {"identity", {{"model_code", 8}, {"compat_level", 37}}},
                        {"settings", {{"ports", 4}}}};
    const json older = {{"device_type", 1}, {"settings", {{"ports", 2}}}};
    machine["controllers"] = json::array({newer, older, newer, older});
    // Disk 0 belongs to controller 0 and disk 1 to controller 1, which removeDisk picks by index.
    machine["disks"] = json::array({{{"controller", 0}, {"target", 0}, {"disk_number", 1}},
                                    {{"controller", 1}, {"target", 0}, {"disk_number", 2}}});
    machine["volumes"] = json::array();
    machine["registry"] = {{kKey, {{"Value", 1}}}};
    return state;
}

// Zero-pads to `digits` hex digits, so hex(0x8003, 4) is "0x8003" and hex(5, 2) is "0x05".
std::string hex(uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

bool isPacket(const Bytes& b) {
    // An older-family packet carries its signature at offset 4, as the newer family carries its
    // own.
    return std::memcmp(b.data() + 4, "Kivra  ", 8) == 0;
}

// What a call of the host answered: "ok", or "os" and its Windows error;
// for a controller request also what the caller got back.
class FaultReach : public EmulatedControllers {
  protected:
    std::string result(bool ok) const {
        // Success reads "ok"; failure reads "os " and the host's last error.
        return ok ? "ok" : "os " + std::to_string(host_->getLastError());
    }

    platform::Handle openDevice(size_t c) {
        return host_->createFile(paths_.at(c).c_str(), 0xC0000000u, 3);
    }

    std::string openCall(size_t c) {
        platform::Handle h = openDevice(c);
        // The open is the answer; a handle that did open is closed so no handle outlives the call.
        const std::string answer = result(h != platform::kInvalidHandle);
        if (h != platform::kInvalidHandle)
            host_->closeHandle(h);
        return answer;
    }

    // The answer is the close's result on a freshly opened handle.
    std::string closeCall(size_t c) { return result(host_->closeHandle(openDevice(c))); }

    // An I/O control of a controller with the request `b`, answered in place.
    std::string request(size_t c, Bytes b, uint32_t code = kMiniport) {
        platform::Handle h = openDevice(c);
        uint32_t returned = 0;
        const auto size = static_cast<uint32_t>(b.size());
        // The reply comes back in the request's own buffer, as the drivers require.
        const bool ok = host_->deviceIoControl(h, code, b.data(), size, b.data(), size, &returned);
        std::string answer = result(ok);
        host_->closeHandle(h);
        // Only a reply cut short adds the byte count, e.g. " returned 100".
        if (ok && returned != size)
            answer += " returned " + std::to_string(returned);
        return answer + replyOf(b);
    }

    // The failure a request's buffer carries back: an older-family
    // packet's status byte and byte 5; a newer-family ReturnCode and a
    // firmware command's error code and text.
    static std::string replyOf(const Bytes& b) {
        // An older packet reports through its status at 36 and byte 5 at 37, and reports nothing
        // when the status is 0.
        if (isPacket(b))
            return b[36] == 0 ? "" : " status " + hex(b[36], 2) + " byte5 " + hex(b[37], 2);
        std::string reply;
        if (get32(b, 20) != 0)
            reply += " rc " + hex(get32(b, 20), 4);
        const uint32_t controlCode = get32(b, 16);
        // Firmware commands have 0xF in the top nibble: 0xF000E000 and 0xF0001000 count. Commit,
        // 0xFFFF0002, also has that nibble but carries no firmware error fields, so it is
        // excluded.
        const bool command =
            (controlCode & 0xF0000000u) == 0xF0000000u && controlCode != 0xFFFF0002u;
        // A nonzero status at 28+132 means the firmware put its code at 28+22 and its text at
        // 28+26.
        if (command && b[28 + 132] != 0)
            reply += " fw " + hex(get16(b, 28 + 22), 4) + " '" + textAt(b, 28 + 26) + "'";
        return reply;
    }

    std::string classDevs() {
        platform::DevInfoSet set = host_->getClassDevs(platform::InterfaceClass::StoragePort);
        const bool ok = set != platform::kInvalidDevInfoSet;
        const std::string answer = result(ok);
        if (ok)
            host_->destroyDeviceInfoList(set);
        return answer;
    }

    // Removes disk `d` of the machine's list from the machine, as the OS
    // layer does; the device list holds the disks still present.
    std::string removeDisk(size_t d) {
        const json& disks = host_->state()["machine"]["disks"];
        // The list index is the count of present disks before `d`: if disk 0 were already removed,
        // disk 1 would be member 0.
        uint32_t member = 0;
        for (size_t i = 0; i < d; ++i)
            member += disks[i].value("present", true) ? 1 : 0;
        platform::DevInfoSet set = host_->getClassDevs(platform::InterfaceClass::Disk);
        platform::DeviceInfo info{};
        EXPECT_TRUE(host_->enumDeviceInfo(set, member, &info));
        EXPECT_TRUE(host_->setRemoveInstallParams(set, info));
        const std::string answer = result(host_->callClassInstallerRemove(set, info));
        host_->destroyDeviceInfoList(set);
        return answer;
    }

    std::string openKey() {
        platform::RegKey key = 0;
        const uint32_t error = host_->regOpenKey(kKey, platform::kKeyRead, &key);
        if (error != 0)
            return "os " + std::to_string(error);
        host_->regCloseKey(key);
        return "ok";
    }
};

// The requests of the newer family's driver and firmware, and of the older
// family's.
Bytes driverRequest(uint32_t controlCode) {
    Bytes b = rhoskRequest(controlCode);
    // The lock gets a 5000 ms time so it is a request the driver accepts; the other codes need no
    // body.
    if (controlCode == 0xD0000000u)
        put32(b, 28, 5000);  // the lock's time
    return b;
}

Bytes probe() {
    // Opcode 0, distinct from serialRead's 0x12, so it misses an opcode-0x12 rule.
    Bytes b = rhoskRequest(0xF0001000u, 28 + 152);
    b[28 + 124] = 0x80;
    b[28 + 129] = 2;
    return b;
}

// serialRead's table, parameter and opcode each differ from one other reader's: settingRead
// differs in table (0x8403), modelCodeRead in parameter (14), and probe in opcode.
Bytes serialRead() {
    return rhoskParam(0x52, 0x8402, 9, 20);
}
Bytes modelCodeRead() {
    return rhoskParam(0x52, 0x8402, 14, 4);
}
Bytes settingRead() {
    return rhoskParam(0x52, 0x8403, 26, 4);
}
Bytes praneSerialRead() {
    return praneParam(0x52, 0x402, 9, 20);
}
Bytes praneModelRead() {
    return praneParam(0x52, 0x402, 8, 16);
}
Bytes pranePortsRead() {
    return praneParam(0x52, 0x403, 3, 1);
}
Bytes praneRateSet() {
    return praneParam(0x53, 0x405, 4, 1, {40});
}

TEST_F(FaultReach, EachNumberOfAMatchFiresOnTheRequestThatCarriesItAndOnNoOther) {
    using Call = std::function<std::string()>;
    struct Row {
        std::string what;
        json match;
        json action;
        Call hit;
        Call miss;  // the same call but for the one number; none where the kind carries none
        std::string answer;
    };
    const auto send = [this](size_t c, Bytes (*build)()) {
        // Builds a fresh request on every call, so hit and miss never share a buffer that a reply
        // has overwritten.
        return [this, c, build] { return request(c, build()); };
    };
    // The first word of `what` names the layer. The "os ioctl: code" hit uses the default code, so
    // kMiniport is 0x4D008; its miss sends 0x41018. For code 0x0204 the older family answers
    // status 0x04 and byte 5 0x02. A rule with an empty action still fires, with the layer's
    // default answer.
    std::vector<Row> rows = {
        {"os open: controller",
         {{"kind", "open"}, {"controller", 1}},
         {{"os_error", 5}},
         [this] { return openCall(1); },
         [this] { return openCall(0); },
         "os 5"},
        {"os close: controller",
         {{"kind", "close"}, {"controller", 1}},
         {{"os_error", 6}},
         [this] { return closeCall(1); },
         [this] { return closeCall(0); },
         "os 6"},
        {"os ioctl: controller",
         {{"kind", "ioctl"}, {"controller", 1}},
         {{"os_error", 1117}},
         [this] { return request(1, driverRequest(1)); },
         [this] { return request(0, driverRequest(1)); },
         "os 1117"},
        {"os ioctl: code",
         {{"kind", "ioctl"}, {"code", "0x4D008"}},
         {{"os_error", 1117}},
         [this] { return request(0, driverRequest(1)); },
         [this] { return request(0, driverRequest(1), 0x41018); },
         "os 1117"},
        {"os of any kind: controller",
         {{"controller", 3}},
         {{"os_error", 5}},
         [this] { return openCall(3); },
         [this] { return openCall(2); },
         "os 5"},
        {"os remove: the disk's controller",
         {{"kind", "remove"}, {"controller", 1}},
         {{"os_error", 5}},
         [this] { return removeDisk(1); },
         [this] { return removeDisk(0); },
         "os 5"},
        {"os class_devs, without an os_error",
         {{"kind", "class_devs"}},
         json::object(),
         [this] { return classDevs(); },
         nullptr,
         "os 31"},
        {"os registry",
         {{"kind", "registry"}},
         {{"os_error", 5}},
         [this] { return openKey(); },
         nullptr,
         "os 5"},
        {"driver firmware: opcode",
         {{"kind", "firmware"}, {"opcode", "0x12"}},
         {{"return_code", "0x8003"}},
         send(0, serialRead),
         send(0, probe),
         "ok rc 0x8003"},
        {"driver firmware: table",
         {{"kind", "firmware"}, {"table", "0x0402"}},
         {{"return_code", "0x8003"}},
         send(0, serialRead),
         send(0, settingRead),
         "ok rc 0x8003"},
        {"driver firmware: parameter",
         {{"kind", "firmware"}, {"parameter", 9}},
         {{"return_code", "0x8003"}},
         send(0, serialRead),
         send(0, modelCodeRead),
         "ok rc 0x8003"},
        {"driver firmware: controller",
         {{"kind", "firmware"}, {"controller", 2}},
         {{"os_error", 31}},
         send(2, serialRead),
         send(0, serialRead),
         "os 31"},
        {"driver prane: opcode",
         {{"kind", "prane"}, {"opcode", "0x12"}},
         {{"return_code", 5}},
         send(1, praneSerialRead),
         send(1, praneRateSet),
         "ok status 0x05 byte5 0x00"},
        {"driver prane: table",
         {{"kind", "prane"}, {"table", "0x0402"}},
         {{"return_code", 5}},
         send(1, praneSerialRead),
         send(1, pranePortsRead),
         "ok status 0x05 byte5 0x00"},
        {"driver prane: parameter",
         {{"kind", "prane"}, {"parameter", 9}},
         {{"return_code", 5}},
         send(1, praneSerialRead),
         send(1, praneModelRead),
         "ok status 0x05 byte5 0x00"},
        {"driver prane: controller",
         {{"kind", "prane"}, {"controller", 3}},
         {{"os_error", 31}},
         send(3, praneSerialRead),
         send(1, praneSerialRead),
         "os 31"},
        {"firmware firmware: opcode",
         {{"kind", "firmware"}, {"opcode", "0x12"}},
         {{"code", "0x0204"}},
         send(0, serialRead),
         send(0, probe),
         "ok rc 0x80060204 fw 0x0204 'Drive timeout'"},
        {"firmware firmware: table",
         {{"kind", "firmware"}, {"table", "0x8402"}},
         {{"code", "0x0204"}},
         send(0, serialRead),
         send(0, settingRead),
         "ok rc 0x80060204 fw 0x0204 'Drive timeout'"},
        {"firmware firmware: parameter",
         {{"kind", "firmware"}, {"parameter", 9}},
         {{"code", "0x0204"}, {"text", "Planted"}},
         send(0, serialRead),
         send(0, modelCodeRead),
         "ok rc 0x80060204 fw 0x0204 'Planted'"},
        {"firmware firmware: controller, the default code",
         {{"controller", 2}},
         json::object(),
         send(2, serialRead),
         send(0, serialRead),
         "ok rc 0x80060209 fw 0x0209 'Unclassified drive error'"},
        {"firmware prane: opcode",
         {{"kind", "prane"}, {"opcode", "0x53"}},
         {{"code", "0x0204"}},
         send(1, praneRateSet),
         send(1, praneSerialRead),
         "ok status 0x04 byte5 0x02"},
        {"firmware prane: table",
         {{"kind", "prane"}, {"table", "0x0403"}},
         {{"code", "0x0204"}},
         send(1, pranePortsRead),
         send(1, praneSerialRead),
         "ok status 0x04 byte5 0x02"},
        {"firmware prane: parameter",
         {{"kind", "prane"}, {"parameter", 8}},
         {{"code", "0x0204"}},
         send(1, praneModelRead),
         send(1, praneSerialRead),
         "ok status 0x04 byte5 0x02"},
        {"firmware prane: controller, the default code",
         {{"controller", 3}},
         json::object(),
         send(3, praneSerialRead),
         send(1, praneSerialRead),
         "ok status 0xC7 byte5 0x51"},
    };
    // The driver's own requests, each by its controller.
    const struct {
        // Each kind names one driver request by the control code that builds it.
        const char* kind;
        uint32_t controlCode;
    } ownKinds[] = {
        {"driver_info", 1},          {"event_first", 0xE0000001u},    {"event_last", 0xE0000002u},
        {"event_next", 0xE0000003u}, {"event_previous", 0xE0000004u}, {"lock", 0xD0000000u},
        {"unlock", 0xD0000001u},     {"commit", 0xFFFF0002u}};
    for (const auto& own : ownKinds) {
        const uint32_t code = own.controlCode;
        // Each driver request kind fires on controller 2 and passes controller 0 with the same
        // request.
        rows.push_back({std::string("driver ") + own.kind + ": controller",
                        {{"kind", own.kind}, {"controller", 2}},
                        {{"return_code", "0x8007"}},
                        [this, code] { return request(2, driverRequest(code)); },
                        [this, code] { return request(0, driverRequest(code)); },
                        "ok rc 0x8007"});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        json rule = {{"match", row.match}, {"action", row.action}};
        // Every rule names its layer, taken from the row's first word: "os", "driver" or
        // "firmware".
        rule["match"]["layer"] = row.what.substr(0, row.what.find(' '));
        // The fixture's own enumeration is the first device list.
        if (row.match.value("kind", "") == "class_devs")
            rule["skip"] = 1;
        std::string unfaulted;
        if (row.miss) {
            open(testHost());
            // The miss on an unfaulted host gives the baseline; on the faulted host it must answer
            // the same.
            unfaulted = row.miss();
        }
        json state = testHost();
        state["faults"] = json::array({rule});
        open(state);
        if (row.miss) {
            // The miss runs before the hit, so fired == 1 afterwards also shows the miss never
            // counted.
            EXPECT_EQ(row.miss(), unfaulted);
        }
        EXPECT_EQ(row.hit(), row.answer);
        EXPECT_EQ(host_->state()["faults"][0].value("fired", 0), 1);
    }
}

TEST_F(FaultReach, EachDriverActionAnswersTheWayItsFamilysDriverDoes) {
    // A driver rule answers as its family's driver does. The newer family answers in ReturnCode,
    // the older in the packet status. An os_error fails the call but still delivers a reply
    // written by the other actions. A driver return_code of 5 overrides the status while byte 5
    // keeps the firmware code's 0x02.
    struct Row {
        const char* what;
        json action;
        size_t controller;
        Bytes (*build)();
        const char* answer;
    };
    const Row rows[] = {
        {"newer: ReturnCode", {{"return_code", "0x8003"}}, 0, serialRead, "ok rc 0x8003"},
        {"older: the packet's status",
         {{"return_code", "0xFF"}},
         1,
         praneSerialRead,
         "ok status 0xFF byte5 0x00"},
        {"newer: the call fails", {{"os_error", 31}}, 0, serialRead, "os 31"},
        {"older: the call fails", {{"os_error", 31}}, 1, praneSerialRead, "os 31"},
        {"newer: a short reply", {{"short_reply", 100}}, 0, serialRead, "ok returned 100"},
        {"older: a short reply", {{"short_reply", 100}}, 1, praneSerialRead, "ok returned 100"},
        {"newer: all at once, the reply delivered",
         {{"os_error", 234}, {"return_code", "0x8003"}, {"code", "0x010F"}},
         0,
         serialRead,
         "os 234 rc 0x8003 fw 0x010F 'Parameter item size mismatch'"},
        {"older: all at once, the reply delivered",
         {{"os_error", 234}, {"return_code", 5}, {"code", "0x0204"}},
         1,
         praneSerialRead,
         "os 234 status 0x05 byte5 0x02"},
        {"older: the firmware's code under the driver's",
         {{"return_code", 5}, {"code", "0x0204"}},
         1,
         praneSerialRead,
         "ok status 0x05 byte5 0x02"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        json state = testHost();
        const json match = {{"layer", "driver"},
                            {"kind", row.controller == 1 ? "prane" : "firmware"}};
        state["faults"] = json::array({{{"match", match}, {"action", row.action}}});
        open(state);
        EXPECT_EQ(request(row.controller, row.build()), row.answer);
    }
}

// A short reply cuts a reply longer than its own and passes by one that it
// would leave whole, as a request that differs in a number: uncounted,
// its skip kept, for a later rule to take.
TEST_F(FaultReach, AShortReplyMatchesOnlyRepliesLongerThanItself) {
    // serialRead is 692 bytes, the longest reply the firmware rows below can cut.
    const int64_t whole = static_cast<int64_t>(serialRead().size());
    struct Row {
        const char* what;
        int64_t shortReply;
        int64_t skip;
        std::string answer;
        int fired;
        int64_t skipLeft;
    };
    // Trace: 691 cuts the reply, and the rule fires. 692 would leave it whole, so the second rule
    // answers 0x8007. 100000 with skip 1 does not match, and its skip stays 1. 100 with skip 1
    // matches, spending the skip (to 0) without firing, and the second rule answers.
    const Row rows[] = {
        {"a byte shorter: cut", whole - 1, 0, "ok returned " + std::to_string(whole - 1), 1, 0},
        {"as long: passed by to the next rule", whole, 0, "ok rc 0x8007", 0, 0},
        {"longer: passed by, its skip kept", 100000, 1, "ok rc 0x8007", 0, 1},
        {"shorter, with one to skip: counts it down", 100, 1, "ok rc 0x8007", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        json state = testHost();
        const json match = {{"layer", "driver"}, {"kind", "firmware"}};
        state["faults"] = json::array(
            {{{"match", match}, {"action", {{"short_reply", row.shortReply}}}, {"skip", row.skip}},
             {{"match", match}, {"action", {{"return_code", "0x8007"}}}}});
        open(state);
        EXPECT_EQ(request(0, serialRead()), row.answer);
        const json& rule = host_->state()["faults"][0];
        EXPECT_EQ(rule.value("fired", 0), row.fired);
        // A default of -1 tells a skip of 0 apart from a skip key that is gone.
        EXPECT_EQ(rule.value("skip", int64_t{-1}), row.skipLeft);
    }
}

// A short reply a byte shorter than its kind's longest reply (the envelope
// and what the driver answers after it) fires on each request of the
// kind, whatever its buffer: the driver-information request of 512 bytes
// and the 156-byte slot query alike. (A firmware command's or a packet's
// longest reply is more than a test sends: the short replies above cut
// them.)
TEST_F(FaultReach, AShortReplyCutsEachKindsLongestReply) {
    const struct {
        const char* kind;
        Bytes request;
        int64_t longest;
    } rows[] = {
        {"driver_info", driverRequest(1), 156},
        {"driver_info", rhoskRequest(1, 156), 156},
        {"event_first", driverRequest(0xE0000001u), 140},
        {"event_last", driverRequest(0xE0000002u), 140},
        {"event_next", driverRequest(0xE0000003u), 140},
        {"event_previous", driverRequest(0xE0000004u), 140},
        {"lock", driverRequest(0xD0000000u), 28},
        {"unlock", driverRequest(0xD0000001u), 28},
        {"commit", driverRequest(0xFFFF0002u), 28},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + " of " + std::to_string(row.request.size()) +
                     " bytes");
        json state = testHost();
        state["faults"] = json::array({{{"match", {{"layer", "driver"}, {"kind", row.kind}}},
                                        {"action", {{"short_reply", row.longest - 1}}}}});
        open(state);
        const std::string answer = request(0, row.request);
        // Only the part before any ReturnCode text is compared; a cut reply may still leave a
        // ReturnCode in the buffer.
        EXPECT_EQ(answer.substr(0, answer.find(" rc ")),
                  "ok returned " + std::to_string(row.longest - 1));
        EXPECT_EQ(host_->state()["faults"][0].value("fired", 0), 1);
    }
}

}  // namespace
}  // namespace emulator_fault_reach_test
