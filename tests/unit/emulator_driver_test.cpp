// The emulated controller drivers and firmware, driven with hand-built
// IOCTL_SCSI_MINIPORT buffers as the library's transport sends them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emulator/emulated_host.h"
#include "emulator_requests.h"

namespace emulator_driver_test {
namespace {

using namespace emulator_requests;

// Builds a host with two controllers that the tests address by index: 0, device type 5, with a
// driver entry and slot 3 (the newer family the rhosk requests speak to), and 1, device type 1
// (the older family the prane packets speak to).
json testHost() {
    json state = emulator::EmulatedHost::defaultHost();
    json& controllers = state["machine"]["controllers"];
    // Emptying the default host's controller list first means indices 0 and 1 always refer to
    // these two, whatever defaultHost lists.
    controllers = json::array();
    controllers.push_back(
        {{"device_type", 5},
         {"slot", 3},
         {"driver", {{"version", {3, 0, 2, 46}}, {"srl_min", 35}, {"srl_max", 40}}},
         {"identity",
          {{"model", "KV-V820-8p"},
           {"serial", "KVS26021-180274"},
           {"compat_level", 37},
           {"model_code", 8}}},
         {"settings", {{"ports", 8}, {"stagger", 2}}}});
    controllers.push_back({{"device_type", 1},
                           {"identity", {{"model", "KV-P300-2HB"}, {"serial", "KVS19004-120043"}}},
                           {"settings", {{"ports", 2}}}});
    return state;
}

// Each test starts from a freshly opened testHost(); tests that need other state call open again
// with their own json and then read host_.
class EmulatorDriver : public EmulatedControllers {
  protected:
    void SetUp() override { open(testHost()); }
};

// Each case breaks one field of a sound 512-byte commit request (control code 0xFFFF0002). A
// broken envelope fails the call with an OS error and leaves ReturnCode unread. A sound envelope
// with an unknown control code succeeds and answers ReturnCode 0x8001 at offset 20.
TEST_F(EmulatorDriver, EnvelopeErrorsFailTheRequestOrAnswerWithTheDriverCode) {
    struct Case {
        const char* name;
        void (*spoil)(Bytes&);
        bool ok;
        uint32_t osError;
        uint32_t returnCode;
    };
    // Length at offset 24 counts the bytes after the 28-byte header, so a 512-byte request must
    // carry 484; 500 breaks it, just as 24 at offset 0 breaks the header length.
    const Case cases[] = {
        {"header length", [](Bytes& b) { put32(b, 0, 24); }, false, 87, 0},
        {"length field", [](Bytes& b) { put32(b, 24, 500); }, false, 87, 0},
        {"older signature", [](Bytes& b) { std::memcpy(b.data() + 4, "Kivra  ", 8); }, false, 1, 0},
        {"unknown control code", [](Bytes& b) { put32(b, 16, 0x12345678); }, true, 0, 0x8001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = rhoskRequest(0xFFFF0002);
        c.spoil(b);
        // ReturnCode is checked only when the call succeeded, and the OS error only when it
        // failed.
        EXPECT_EQ(send(0, b), c.ok);
        if (c.ok) {
            EXPECT_EQ(get32(b, 20), c.returnCode);
        } else {
            EXPECT_EQ(host_->getLastError(), c.osError);
        }
    }
}

// Both faults pass the OS but answer ReturnCode 0x8005. One is a control code that lacks the flag
// bits its opcode needs. The other is a header-size byte at 28+124 other than 0x80.
TEST_F(EmulatorDriver, FirmwareCommandFlagBitsMustMatchTheOpcode) {
    Bytes b = rhoskParam(0x52, 0x8402, 9, 20);
    put32(b, 16, 0xF0000000);  // a get parameter without its 0xE000 bits
    ASSERT_TRUE(send(0, b));
    EXPECT_EQ(get32(b, 20), 0x8005u);

    Bytes noHeaderSize = rhoskParam(0x52, 0x8402, 9, 20);
    noHeaderSize[28 + 124] = 0;
    ASSERT_TRUE(send(0, noHeaderSize));
    EXPECT_EQ(get32(noHeaderSize, 20), 0x8005u);

    // The probe is opcode 0 with no data area, 28 + 152 bytes, sent with 0xF0001000 and accepted.
    // So the expected flag bits depend on the opcode: a get needs 0xF000E000.
    Bytes probe = rhoskRequest(0xF0001000, 28 + 152);  // opcode 0, the probe after a unit change
    probe[28 + 124] = 0x80;
    probe[28 + 129] = 2;
    ASSERT_TRUE(send(0, probe));
    EXPECT_EQ(get32(probe, 20), 0u);
    // The firmware status byte at 28+132 stays 0 on success.
    EXPECT_EQ(probe[28 + 132], 0);
}

TEST_F(EmulatorDriver, DriverInformationInTheRequestAndTheSlotQuery) {
    // A 512-byte request is returned whole, and eight 16-bit words from 28+96 are filled from
    // controller 0's driver version, SRL range, slot level and slot.
    Bytes full = rhoskRequest(1, 512);
    uint32_t returned = 0;
    ASSERT_TRUE(send(0, full, &returned));
    EXPECT_EQ(returned, 512u);
    EXPECT_EQ(get32(full, 20), 0u);
    // Version 3.0.2.46, SRL range 35-40, slot level 2 and slot 3.
    const uint16_t expected[] = {3, 0, 2, 46, 35, 40, 2, 3};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(get16(full, 28 + 96 + 2 * i), expected[i]) << i;

    // The OS layer's 156-byte slot query, sent to each controller; the
    // older family's driver answers it too, without a slot.
    Bytes slot = rhoskRequest(1, 156);
    // The word read here is the seventh of those eight, the slot level in the full reply; for the
    // older-family controller it reads 1.
    ASSERT_TRUE(send(1, slot));
    EXPECT_EQ(get16(slot, 28 + 108), 1);

    // A body of 64 bytes is shorter than the request needs. It fails in ReturnCode (0x8002) rather
    // than at the OS.
    Bytes tooShort = rhoskRequest(1, 28 + 64);
    ASSERT_TRUE(send(0, tooShort));
    EXPECT_EQ(get32(tooShort, 20), 0x8002u);
}

// Each step reopens the host from the state the previous step left, with only the clock moved, so
// the lock flag and expiry carry forward. The steps show the lock is held while the clock is
// before its expiry.
TEST_F(EmulatorDriver, TheManagementLockIsHeldUntilUnlockedOrUntilItsTimeRunsOut) {
    constexpr int64_t kStart = 1796904000000;  // the machine's clock, standing still
    constexpr uint32_t kLock = 0xD0000000, kUnlock = 0xD0000001;
    constexpr int64_t kNone = -1;
    struct Step {
        const char* what;
        int64_t clock;  // milliseconds after kStart
        uint32_t controlCode;
        uint32_t lockTime;
        uint32_t returnCode;
        bool taken;       // "management_lock" afterwards
        int64_t expires;  // "management_lock_expires" afterwards, after kStart
    };
    // Trace: a 5000 ms lock at 0 expires at 5000. Locking again at 0 or 4999 answers 2 and keeps
    // that expiry. At 5000 the lock has run out, so a 1000 ms lock succeeds with expiry 6000. A 0
    // ms lock at 5000 has expired as it is taken, so the next lock at 5000 succeeds, expiring at
    // 10000. An unlock with nothing held, including one after expiry, answers 1.
    const Step steps[] = {
        {"lock", 0, kLock, 5000, 0, true, 5000},
        {"the same holder locks again", 0, kLock, 5000, 2, true, 5000},
        {"a moment before the time runs out", 4999, kLock, 5000, 2, true, 5000},
        {"when it has run out", 5000, kLock, 1000, 0, true, 6000},
        {"unlock releases at once", 5000, kUnlock, 0, 0, false, kNone},
        {"unlock again", 5000, kUnlock, 0, 1, false, kNone},
        {"a lock for no time", 5000, kLock, 0, 0, true, 5000},
        {"is none", 5000, kLock, 5000, 0, true, 10000},
        {"unlock after the time ran out", 20000, kUnlock, 0, 1, false, kNone},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Each step is a run of its own, on the machine's clock of then.
        json state = host_->state();
        state["machine"]["time_ms"] = kStart + step.clock;
        open(state);
        Bytes b = rhoskRequest(step.controlCode);
        // The first body word, at offset 28, carries the lock time in milliseconds; the unlock
        // steps leave it 0.
        put32(b, 28, step.lockTime);
        ASSERT_TRUE(send(0, b));
        EXPECT_EQ(get32(b, 20), step.returnCode);
        const json& ctl = host_->state()["machine"]["controllers"][0];
        // value() reads an absent key as false or kNone, so an unheld lock matches whether its
        // keys are absent or hold those values.
        EXPECT_EQ(ctl.value("management_lock", false), step.taken);
        EXPECT_EQ(ctl.value("management_lock_expires", kNone),
                  step.expires == kNone ? kNone : kStart + step.expires);
    }
}

// A lock flag with no expiry counts as free. The lock is granted (ReturnCode 0) and gets the
// expiry time_ms + 5000 = 1796904005000.
TEST_F(EmulatorDriver, ALockRecordedWithoutItsExpiryIsNotHeld) {
    // A host file of an older version records the lock alone.
    json state = host_->state();
    state["machine"]["time_ms"] = 1796904000000;
    state["machine"]["controllers"][0]["management_lock"] = true;
    open(state);
    Bytes b = rhoskRequest(0xD0000000);
    put32(b, 28, 5000);
    ASSERT_TRUE(send(0, b));
    EXPECT_EQ(get32(b, 20), 0u);
    EXPECT_EQ(
        host_->state()["machine"]["controllers"][0].value("management_lock_expires", int64_t{0}),
        1796904005000);
}

TEST_F(EmulatorDriver, EmptyEventQueueAnswersNoMoreEvents) {
    // Each of the four event requests, on a queue with no events, answers ReturnCode 1. It
    // overwrites the caller's id at 28 with 0 and leaves event code 0 at 36.
    for (uint32_t code : {0xE0000001u, 0xE0000002u, 0xE0000003u, 0xE0000004u}) {
        Bytes b = rhoskRequest(code);
        put32(b, 28, 77);  // the caller's event id
        ASSERT_TRUE(send(0, b));
        EXPECT_EQ(get32(b, 20), 1u);
        EXPECT_EQ(get32(b, 28), 0u);
        EXPECT_EQ(get16(b, 36), 0u);  // event code 0: the end of the queue
    }
}

TEST_F(EmulatorDriver, RhoskGetParamAnswersFromTheModel) {
    // Golden request: ControllerInfoTable parameter 9, 20 bytes.
    Bytes b = rhoskParam(0x52, 0x8402, 9, 20);
    // The request is 692 bytes: a 28-byte header, a 152-byte command and one 512-byte data sector.
    // The golden bytes show HeaderLength 0x1C, Timeout 60 at 12, control code 0xF000E000 at 16 and
    // Length 0x298 (664) at 24.
    ASSERT_EQ(b.size(), 692u);
    const uint8_t header[] = {0x1C, 0, 0,    0, '<',  'K',  'i',  'v',  'r', 'a',
                              '>',  0, 0x3C, 0, 0,    0,    0x00, 0xE0, 0,   0xF0,
                              0,    0, 0,    0, 0x98, 0x02, 0,    0};
    ASSERT_EQ(std::memcmp(b.data(), header, sizeof header), 0);
    ASSERT_TRUE(send(0, b));
    EXPECT_EQ(get32(b, 20), 0u);
    EXPECT_EQ(b[28 + 132], 0);
    // The parameter's value starts at offset 188, zero-padded to the 20 bytes asked for.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 188), 20),
              std::string("KVS26021-180274\0\0\0\0\0", 20));

    struct Case {
        uint16_t table;
        uint16_t param;
        uint16_t size;
        uint64_t value;
    };
    // Slot 6 packs its start minute, 6 * 1440 = 8640 (0x21C0), in the low 16 bits and its length
    // of 1440 minutes in the high 16 bits, giving 0x05A021C0.
    const Case numbers[] = {
        {0x8402, 11, 4, 37},                        // compatibility level
        {0x8402, 14, 4, 8},                         // model code
        {0x8403, 3, 1, 8},                          // ports
        {0x8403, 26, 4, 0},                         // host bus bits (absent: 0)
        {0x8403, 28, 1, 1},                         // auto-rebuild default
        {0x8006, 64, 1, 1},                         // BBU enabled default
        {0x8410 + 6, 3, 4, 6 * 1440 | 1440 << 16},  // slot 6: Saturday, all day
    };
    for (const Case& c : numbers) {
        Bytes r = rhoskParam(0x52, c.table, c.param, c.size);
        ASSERT_TRUE(send(0, r));
        EXPECT_EQ(get32(r, 20), 0u) << std::hex << c.table << " " << c.param;
        uint64_t v = 0;
        // Assembles the value little-endian from the `size` bytes at 188.
        for (size_t i = 0; i < c.size; ++i)
            v |= uint64_t{r[188 + i]} << (8 * i);
        EXPECT_EQ(v, c.value) << std::hex << c.table << " " << c.param;
    }
}

// Each parameter error passes the OS with ReturnCode 0x80060000 | code (0x010B gives 0x8006010B).
// It sets a nonzero status at 28+132 and puts the code at 28+22. From 28+26 come two NUL-ended
// strings: the text, then "(0x03:0xCODE):".
TEST_F(EmulatorDriver, RhoskParameterErrorsCarryTheControllerCodeAndText) {
    struct Case {
        const char* name;
        Bytes request;
        uint16_t code;
        const char* text;
    };
    // Tables need bit 15: 0x0402 is refused where 0x8402 answers. A set of a read-only parameter
    // answers 0x01D2 rather than writing.
    const Case cases[] = {
        {"unknown table", rhoskParam(0x52, 0x8477, 1, 4), 0x010B, "Parameter table does not exist"},
        {"table without bit 15", rhoskParam(0x52, 0x0402, 9, 20), 0x010B,
         "Parameter table does not exist"},
        {"drive table of an empty port", rhoskParam(0x52, 0x8203, 3, 40), 0x010B,
         "Parameter table does not exist"},
        {"unknown parameter", rhoskParam(0x52, 0x8402, 99, 4), 0x010C,
         "Parameter index does not exist"},
        {"size differs", rhoskParam(0x52, 0x8402, 9, 16), 0x010F, "Parameter item size mismatch"},
        {"read-only", rhoskParam(0x53, 0x8402, 8, 16, Bytes(16, 'X')), 0x01D2,
         "Parameter not changeable"},
        {"set of an unknown parameter", rhoskParam(0x53, 0x8403, 99, 1, {1}), 0x010C,
         "Parameter index does not exist"},
    };
    // Cases are copied because send writes the reply into the request buffer.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(send(0, c.request));
        EXPECT_EQ(get32(c.request, 20), 0x80060000u | c.code);
        EXPECT_NE(c.request[28 + 132], 0);
        EXPECT_EQ(get16(c.request, 28 + 22), c.code);
        std::string text = textAt(c.request, 28 + 26);
        EXPECT_EQ(text, c.text);
        char message[32];
        std::snprintf(message, sizeof message, "(0x03:0x%04X):", c.code);
        EXPECT_EQ(textAt(c.request, 28 + 26 + text.size() + 1), message);
    }
    // The refused set of the read-only model parameter left identity.model as it was.
    EXPECT_EQ(host_->state()["machine"]["controllers"][0]["identity"]["model"], "KV-V820-8p");
}

TEST_F(EmulatorDriver, RhoskSetParamChangesTheModel) {
    // A set (opcode 0x53) writes into the JSON state, so a later get reads 45 back.
    Bytes set = rhoskParam(0x53, 0x8403, 8, 1, {45});
    ASSERT_TRUE(send(0, set));
    EXPECT_EQ(get32(set, 20), 0u);
    Bytes get = rhoskParam(0x52, 0x8403, 8, 1);
    ASSERT_TRUE(send(0, get));
    EXPECT_EQ(get[188], 45);

    // The 8 little-endian bytes 00 F9 02 95 00 00 00 00 make 0x9502F900 = 2500000000, stored in
    // settings.coercion.
    Bytes coercion = rhoskParam(0x53, 0x8403, 21, 8, {0x00, 0xF9, 0x02, 0x95, 0, 0, 0, 0});
    ASSERT_TRUE(send(0, coercion));
    EXPECT_EQ(host_->state()["machine"]["controllers"][0]["settings"]["coercion"].get<uint64_t>(),
              2500000000u);
}

TEST_F(EmulatorDriver, PraneParamsUseTheShortHeaderAndStatusByte) {
    // Golden: 'R' of ControllerInfoTable parameter 9: 52 02 00 00 00 00 01 00
    // and data 02 04 09 14.
    Bytes b = praneParam(0x52, 0x402, 9, 20);
    ASSERT_EQ(b.size(), 1056u);
    const uint8_t packet[] = {0x52, 0x02, 0, 0, 0, 0, 0x01, 0};
    const uint8_t data[] = {0x02, 0x04, 0x09, 0x14};
    ASSERT_EQ(std::memcmp(b.data() + 32, packet, 8), 0);
    ASSERT_EQ(std::memcmp(b.data() + 544, data, 4), 0);
    ASSERT_TRUE(send(1, b));
    EXPECT_EQ(b[36], 0);
    EXPECT_EQ(textAt(b, 548), "KVS19004-120043");

    struct Case {
        const char* name;
        Bytes request;
        uint8_t status;
    };
    // Errors here come back only as the packet's status byte at 36; the newer family's table id
    // 0x8402 is unknown to this family.
    const Case cases[] = {
        {"unknown table", praneParam(0x52, 0x407, 3, 4), 0xC1},
        {"newer-family table id", praneParam(0x52, 0x8402, 9, 20), 0xC1},
        {"unknown parameter", praneParam(0x52, 0x402, 11, 4), 0xC1},
        {"size differs", praneParam(0x52, 0x402, 9, 16), 0xC1},
        {"read-only", praneParam(0x53, 0x402, 8, 16), 0xDB},
        {"unsupported opcode", praneParam(0x5F, 0x402, 9, 20), 0xD2},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(send(1, c.request));
        EXPECT_EQ(c.request[36], c.status);
    }

    // A set of table 0x405 parameter 4 lands in the controller's tasks.rate_code_b.
    Bytes rate = praneParam(0x53, 0x405, 4, 1, {40});
    ASSERT_TRUE(send(1, rate));
    EXPECT_EQ(rate[36], 0);
    EXPECT_EQ(host_->state()["machine"]["controllers"][1]["tasks"]["rate_code_b"], 40);
}

TEST_F(EmulatorDriver, PraneDriverRefusesTheNewerFamilyRequests) {
    // The older driver fails a newer-family request with OS error 1. A 600-byte packet fails with
    // 87: past offset 544 it leaves 56 bytes, not whole 512-byte sectors.
    Bytes lock = rhoskRequest(0xD0000000);
    EXPECT_FALSE(send(1, lock));
    EXPECT_EQ(host_->getLastError(), 1u);
    Bytes misaligned = request("Kivra  ", 0, 600, 10);
    EXPECT_FALSE(send(1, misaligned));
    EXPECT_EQ(host_->getLastError(), 87u);
}

TEST_F(EmulatorDriver, FaultRulesFireTheirCountAndAtTheirLayer) {
    json state = testHost();
    // One rule per layer. A count of 2 fires on the first two matches and is counted down to 0.
    // "once" fires on one match. "always" stays "always" while fired keeps counting. The rule
    // without a count fires on the first driver_info request only, as the second call shows.
    state["faults"] = json::array({
        {{"match",
          {{"layer", "firmware"}, {"opcode", "0x12"}, {"table", "0x0402"}, {"parameter", 9}}},
         {"action", {{"status", 1}, {"code", "0x0204"}}},
         {"count", 2}},
        {{"match", {{"layer", "driver"}, {"kind", "commit"}}},
         {"action", {{"return_code", "0x8007"}}},
         {"count", "once"}},
        {{"match", {{"layer", "os"}, {"kind", "ioctl"}, {"controller", 1}}},
         {"action", {{"os_error", 1117}}},
         {"count", "always"}},
        {{"match", {{"layer", "driver"}, {"kind", "driver_info"}}},
         {"action", {{"short_reply", 100}}}},
    });
    open(state);
    for (int round = 0; round < 3; ++round) {
        Bytes b = rhoskParam(0x52, 0x8402, 9, 20);
        ASSERT_TRUE(send(0, b));
        // The firmware rule's code 0x0204 surfaces as ReturnCode 0x80060204 with the text "Drive
        // timeout"; the third request passes untouched.
        uint32_t expected = round < 2 ? 0x80060204u : 0u;
        EXPECT_EQ(get32(b, 20), expected) << round;
        if (round < 2) {
            EXPECT_EQ(textAt(b, 28 + 26), "Drive timeout");
        }
    }
    for (uint32_t expected : {0x8007u, 0u}) {
        Bytes b = rhoskRequest(0xFFFF0002);
        ASSERT_TRUE(send(0, b));
        EXPECT_EQ(get32(b, 20), expected);
    }
    for (int round = 0; round < 3; ++round) {
        Bytes b = praneParam(0x52, 0x402, 9, 20);
        EXPECT_FALSE(send(1, b));
        EXPECT_EQ(host_->getLastError(), 1117u);
    }
    uint32_t returned = 0;
    // short_reply 100 trims the bytes returned to 100; the next request gets the whole 512 because
    // the rule has fired.
    Bytes info = rhoskRequest(1);
    ASSERT_TRUE(send(0, info, &returned));
    EXPECT_EQ(returned, 100u);
    Bytes again = rhoskRequest(1);
    ASSERT_TRUE(send(0, again, &returned));
    EXPECT_EQ(returned, 512u);

    const json& faults = host_->state()["faults"];
    EXPECT_EQ(faults[0]["count"], 0);
    EXPECT_EQ(faults[0]["fired"], 2);
    EXPECT_EQ(faults[2]["count"], "always");
    EXPECT_EQ(faults[2]["fired"], 3);
}

}  // namespace
}  // namespace emulator_driver_test
