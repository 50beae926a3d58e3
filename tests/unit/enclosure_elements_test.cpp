// Every element read and write over SES and SAF-TE through the public
// library: the values as the enclosure reports them, the decoding of each
// status, the masked control writes and their read-back, the SAF-TE writes
// under the management lock, and the errors of missing elements, numbers
// past the limits and operations a protocol does not have.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "api/api.h"
#include "api/rhosk/enclosure_services.h"
#include "enclosure_emulated_test.h"

namespace enclosure_test::enclosure_elements_test {
namespace {

using enclosure::kApiAlarmMissing;
using enclosure::kApiAlarmToneRefused;
using enclosure::kApiDoorMissing;
using enclosure::kApiElementMissing;
using enclosure::kApiFanMissing;
using enclosure::kApiFanSpeedRefused;
using enclosure::kApiInvalidFanSpeed;
using enclosure::kApiInvalidTemperature;
using enclosure::kApiPowerSupplyMissing;
using enclosure::kApiTemperatureUnknown;
using enclosure::kApiTempSensorMissing;

// An operation on an element id with its output as text.
using Op = std::function<int(ObjectId, std::string*)>;

// Adapts any getter that fills a T into an Op; the value starts zeroed, and the unary plus
// promotes char-sized T so uint8_t and int8_t values print as numbers, e.g. -15, not as
// characters.
template <typename T>
Op Read(int (*fn)(ObjectId, T*)) {
    return [fn](ObjectId id, std::string* out) {
        T value{};
        const int result = fn(id, &value);
        *out = std::to_string(+value);
        // The text is written even when fn fails; Outcome ignores it then.
        return result;
    };
}

// The form a row expects for a failure, e.g. "api 7" for code 7.
std::string Api(uint32_t code) {
    return "api " + std::to_string(code);
}

// The outcome of an operation as a row expects it: the value, or "api N".
std::string Outcome(const Op& op, ObjectId id) {
    // A zero return means success; any other return is reported by the library's last API code, so
    // expected strings can name the error constant through Api.
    std::string value;
    if (op(id, &value) == 0)
        return value;
    return Api(LastApiCode());
}

struct Row {
    const char* name;
    uint8_t kind;  // 4: the enclosure itself
    uint8_t number;
    Op op;
    std::string expected;
};

class EnclosureElements : public EnclosureTest {
  protected:
    // The element of a row in the enclosure; numbers the builders refuse
    // (16 and more) are written into a built id.
    static ObjectId RowId(const ObjectId& enclosure, const Row& row) {
        // For the enclosure kind the number is ignored and the enclosure's own id is used.
        if (row.kind == kKindEnclosure)
            return enclosure;
        // Temperature sensors allow 32 numbers, other kinds 16; a number past the limit is built
        // as 0 and then written into the number byte, so ids the builders refuse still reach the
        // library.
        const uint8_t limit = row.kind == kKindTempSensor ? 32 : 16;
        ObjectId id = ElementId(enclosure, row.kind, row.number < limit ? row.number : 0);
        id[ObjectId::kNumber] = row.number;
        return id;
    }
    // Runs each row and labels any mismatch with the row's name.
    void Check(const ObjectId& enclosure, const std::vector<Row>& rows) {
        for (const Row& row : rows)
            EXPECT_EQ(Outcome(row.op, RowId(enclosure, row)), row.expected) << row.name;
    }
};

// --- Reads ---

TEST_F(EnclosureElements, SesReadsAcrossSubEnclosures) {
    // The default fixture: SES enclosure 0 spans two LUNs, with fans 0 to 2 and sensors 0 and 1 on
    // the first and fans 3 and 4 and sensor 2 on the second.
    StartHost();
    const ObjectId e0 = EnclosureId(kSes, 0);
    // Element numbers run across the sub-enclosures in order; fan 5 is one past the five fans and
    // fails with the generic element error rather than the fan one.
    Check(e0,
          {
              {"fan 0", kKindFan, 0, Read(Api::GetFanStatus), "0"},
              {"fan 0 speed", kKindFan, 0, Read(Api::GetFanSpeed), "3"},
              {"fan 0 rpm", kKindFan, 0, Read(Api::GetFanRpm), "3000"},
              {"fan 1 rpm", kKindFan, 1, Read(Api::GetFanRpm), "5120"},
              {"fan 1 speed", kKindFan, 1, Read(Api::GetFanSpeed), "5"},
              {"fan 2 off", kKindFan, 2, Read(Api::GetFanStatus), "3"},
              {"fan 2 speed", kKindFan, 2, Read(Api::GetFanSpeed), "0"},
              {"fan 3 (LUN 1)", kKindFan, 3, Read(Api::GetFanSpeed), "3"},
              {"fan 0 identify", kKindFan, 0, Read(Api::GetFanIdentify), "0"},
              {"fan 5 (none)", kKindFan, 5, Read(Api::GetFanStatus), Api(kApiElementMissing)},
              {"supply 0", kKindPowerSupply, 0, Read(Api::GetPowerSupplyStatus), "0"},
              {"supply 0 DC", kKindPowerSupply, 0, Read(Api::GetPowerSupplyVoltageCurrent), "8"},
              {"sensor 0", kKindTempSensor, 0, Read(Api::GetTemperature), "28"},
              {"sensor 1", kKindTempSensor, 1, Read(Api::GetTemperature), "44"},
              {"sensor 1 flags", kKindTempSensor, 1, Read(Api::GetTempSensorThresholdFlags), "4"},
              {"sensor 2 (LUN 1)", kKindTempSensor, 2, Read(Api::GetTemperature), "31"},
              {"alarm 0", kKindAlarm, 0, Read(Api::GetAlarmStatus), "1"},
              {"alarm 0 state", kKindAlarm, 0, Read(Api::GetAlarmState), "1"},
              {"alarm 0 mute", kKindAlarm, 0, Read(Api::GetAlarmMute), "0"},
              {"door 0 (LUN 1)", kKindDoorLock, 0, Read(Api::GetDoorLockStatus), "1"},
              // The enclosure id names the last LUN read: its own element.
              {"enclosure", kKindEnclosure, 0, Read(Api::GetEnclosureStatus), "1"},
          });
    // Setting kLevel2 to 0 points the enclosure id at LUN 0, whose own enclosure element reports 3
    // rather than the 1 of the last LUN.
    ObjectId lun0 = e0;
    lun0[ObjectId::kLevel2] = 0;
    Check(lun0,
          {{"enclosure LUN 0 warning", kKindEnclosure, 0, Read(Api::GetEnclosureStatus), "3"}});

    // e3 has a muted alarm, an unlocked door, a failed supply 1, an uninstalled fan 1 and a sensor
    // without a reading; numbers at or past the limits fail with each kind's own missing code,
    // unlike fan 5 of e0.
    const ObjectId e3 = EnclosureId(kSes, 3);
    Check(e3,
          {
              {"alarm muted", kKindAlarm, 0, Read(Api::GetAlarmStatus), "3"},
              {"alarm muted mute", kKindAlarm, 0, Read(Api::GetAlarmMute), "1"},
              {"door unlocked", kKindDoorLock, 0, Read(Api::GetDoorLockStatus), "0"},
              {"supply failed", kKindPowerSupply, 1, Read(Api::GetPowerSupplyStatus), "1"},
              {"fan not installed", kKindFan, 1, Read(Api::GetFanStatus), "2"},
              {"fan not installed speed", kKindFan, 1, Read(Api::GetFanSpeed), Api(kApiFanMissing)},
              {"fan not installed rpm", kKindFan, 1, Read(Api::GetFanRpm), Api(kApiFanMissing)},
              {"sensor without reading", kKindTempSensor, 1, Read(Api::GetTemperature),
               Api(kApiInvalidTemperature)},
              {"fan 16", kKindFan, 16, Read(Api::GetFanStatus), Api(kApiFanMissing)},
              {"fan 255", kKindFan, 255, Read(Api::GetFanStatus), Api(kApiFanMissing)},
              {"supply 16", kKindPowerSupply, 16, Read(Api::GetPowerSupplyStatus),
               Api(kApiPowerSupplyMissing)},
              {"door 16", kKindDoorLock, 16, Read(Api::GetDoorLockStatus), Api(kApiDoorMissing)},
              {"alarm 16", kKindAlarm, 16, Read(Api::GetAlarmStatus), Api(kApiAlarmMissing)},
              {"sensor 32", kKindTempSensor, 32, Read(Api::GetTemperature),
               Api(kApiTempSensorMissing)},
          });
}

// Each branch of the status decoding, one element per branch.
TEST_F(EnclosureElements, SesStatusDecoding) {
    // Replaces e3's element lists so each element takes one branch; its index in a list is its
    // number in the rows below.
    StartHost([](json& state) {
        json& e3 = EnclosureOf(state, kSes, 3);
        // Fan 5 has rpm 0 and no status; fan 6 has rpm 0 and is critical.
        e3["fans"] = {{{"status", "ok"}},
                      {{"fail", true}},
                      {{"off", true}},
                      {{"status", "noncritical"}},
                      {{"status", "not_installed"}},
                      {{"rpm", 0}},
                      {{"rpm", 0}, {"status", "critical"}}};
        // Supply 5 sets over_current and under_voltage, which reads back as the DC value 6,
        // against the fixture supply 0's 8.
        e3["power_supplies"] = {json::object(),
                                {{"fail", true}},
                                {{"off", true}},
                                {{"status", "critical"}},
                                {{"status", "not_installed"}},
                                {{"over_current", true}, {"under_voltage", true}}};
        // Sensor 2 is noncritical with thresholds 2; sensor 3 is noncritical without them.
        e3["temp_sensors"] = {{{"temperature", -15}},
                              {{"status", "critical"}},
                              {{"status", "noncritical"}, {"thresholds", 2}},
                              {{"status", "noncritical"}},
                              {{"status", "not_installed"}},
                              {{"status", "unsupported"}},
                              {{"status", "unknown"}}};
        // Alarm 4 is muted with tones 1; alarm 5 is muted and critical.
        e3["alarms"] = {json::object(),
                        {{"tones", 2}},
                        {{"fail", true}},
                        {{"muted", true}},
                        {{"muted", true}, {"tones", 1}},
                        {{"muted", true}, {"status", "critical"}},
                        {{"status", "not_installed"}}};
        e3["door_locks"] = {{{"locked", true}},
                            {{"locked", false}},
                            {{"status", "not_installed"}},
                            {{"status", "critical"}}};
    });
    // The rows pin ok as 0, failed as 1, not installed as 2 and off as 3; noncritical fans and
    // sensors and critical supplies and doors report 128, while a critical sensor or a noncritical
    // one with thresholds reports 1. A muted alarm reports 3, or 5 once a tone or a critical
    // status is added, and a failed alarm 4. Uninstalled elements still answer their status but
    // refuse other reads with their kind's missing code.
    Check(EnclosureId(kSes, 3),
          {
              {"fan ok", kKindFan, 0, Read(Api::GetFanStatus), "0"},
              {"fan failed", kKindFan, 1, Read(Api::GetFanStatus), "1"},
              {"fan off", kKindFan, 2, Read(Api::GetFanStatus), "3"},
              {"fan other", kKindFan, 3, Read(Api::GetFanStatus), "128"},
              {"fan not installed", kKindFan, 4, Read(Api::GetFanStatus), "2"},
              // Running (code 3) and OK, yet no speed: not reported.
              {"fan without speed", kKindFan, 5, Read(Api::GetFanRpm), Api(kApiNotSupported)},
              {"fan without speed, critical", kKindFan, 6, Read(Api::GetFanRpm), "0"},
              {"supply ok", kKindPowerSupply, 0, Read(Api::GetPowerSupplyStatus), "0"},
              {"supply failed", kKindPowerSupply, 1, Read(Api::GetPowerSupplyStatus), "1"},
              {"supply off", kKindPowerSupply, 2, Read(Api::GetPowerSupplyStatus), "3"},
              {"supply other", kKindPowerSupply, 3, Read(Api::GetPowerSupplyStatus), "128"},
              {"supply not installed", kKindPowerSupply, 4, Read(Api::GetPowerSupplyStatus), "2"},
              {"supply not installed DC", kKindPowerSupply, 4,
               Read(Api::GetPowerSupplyVoltageCurrent), Api(kApiPowerSupplyMissing)},
              {"supply DC", kKindPowerSupply, 5, Read(Api::GetPowerSupplyVoltageCurrent), "6"},
              {"sensor below zero", kKindTempSensor, 0, Read(Api::GetTemperature), "-15"},
              {"sensor ok", kKindTempSensor, 0, Read(Api::GetTempSensorStatus), "0"},
              {"sensor critical", kKindTempSensor, 1, Read(Api::GetTempSensorStatus), "1"},
              {"sensor threshold", kKindTempSensor, 2, Read(Api::GetTempSensorStatus), "1"},
              {"sensor other", kKindTempSensor, 3, Read(Api::GetTempSensorStatus), "128"},
              {"sensor not installed", kKindTempSensor, 4, Read(Api::GetTempSensorStatus), "2"},
              {"sensor not installed reading", kKindTempSensor, 4, Read(Api::GetTemperature),
               Api(kApiTempSensorMissing)},
              {"sensor not installed flags", kKindTempSensor, 4,
               Read(Api::GetTempSensorThresholdFlags), Api(kApiTempSensorMissing)},
              {"sensor unsupported", kKindTempSensor, 5, Read(Api::GetTemperature),
               Api(kApiTemperatureUnknown)},
              {"sensor unknown", kKindTempSensor, 6, Read(Api::GetTemperature),
               Api(kApiTemperatureUnknown)},
              {"alarm off", kKindAlarm, 0, Read(Api::GetAlarmStatus), "0"},
              {"alarm sounding", kKindAlarm, 1, Read(Api::GetAlarmStatus), "1"},
              {"alarm failed", kKindAlarm, 2, Read(Api::GetAlarmStatus), "4"},
              {"alarm muted", kKindAlarm, 3, Read(Api::GetAlarmStatus), "3"},
              {"alarm muted, tone", kKindAlarm, 4, Read(Api::GetAlarmStatus), "5"},
              {"alarm muted, critical", kKindAlarm, 5, Read(Api::GetAlarmStatus), "5"},
              {"alarm not installed", kKindAlarm, 6, Read(Api::GetAlarmStatus), "2"},
              {"alarm not installed mute", kKindAlarm, 6, Read(Api::GetAlarmMute),
               Api(kApiAlarmMissing)},
              {"alarm not installed state", kKindAlarm, 6, Read(Api::GetAlarmState),
               Api(kApiAlarmMissing)},
              {"door locked", kKindDoorLock, 0, Read(Api::GetDoorLockStatus), "1"},
              {"door unlocked", kKindDoorLock, 1, Read(Api::GetDoorLockStatus), "0"},
              {"door not installed", kKindDoorLock, 2, Read(Api::GetDoorLockStatus), "2"},
              {"door other", kKindDoorLock, 3, Read(Api::GetDoorLockStatus), "128"},
          });
}

// Each case replaces e3's enclosure element and restarts the host: an element of false means there
// is none (6), a failure outweighs a warning (2), not installed with a failure gives 5, and
// critical alone gives 2.
TEST_F(EnclosureElements, EnclosureStatusWithoutAnEnclosureElementOrWithAFailure) {
    struct Case {
        json element;
        std::string expected;
    };
    const Case cases[] = {{false, "6"},
                          {{{"failure", true}, {"warning", true}}, "2"},
                          {{{"status", "not_installed"}, {"failure", true}}, "5"},
                          {{{"status", "critical"}}, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element.dump());
        StartHost([&](json& state) { EnclosureOf(state, kSes, 3)["enclosure"] = c.element; });
        EXPECT_EQ(Outcome(Read(Api::GetEnclosureStatus), EnclosureId(kSes, 3)), c.expected);
    }
}

TEST_F(EnclosureElements, SafteReads) {
    // The fixture's SAF-TE enclosure 1 reports temperatures in Fahrenheit.
    StartHost();
    const ObjectId e1 = EnclosureId(kSafte, 1);
    // SAF-TE has no speed, rpm, identify, DC value, threshold flags, mute or alarm state, so those
    // answer kApiNotSupported, and numbers past the counts answer each kind's missing code.
    // Worked: 77 F is (77 − 32) × 5 / 9 = 25; −5 F is about −20.6, reported as −20.
    Check(
        e1,
        {
            {"fan 0", kKindFan, 0, Read(Api::GetFanStatus), "0"},
            {"fan 1", kKindFan, 1, Read(Api::GetFanStatus), "1"},
            {"fan 2 (none)", kKindFan, 2, Read(Api::GetFanStatus), Api(kApiFanMissing)},
            {"fan speed", kKindFan, 0, Read(Api::GetFanSpeed), Api(kApiNotSupported)},
            {"fan rpm", kKindFan, 0, Read(Api::GetFanRpm), Api(kApiNotSupported)},
            {"fan identify", kKindFan, 0, Read(Api::GetFanIdentify), Api(kApiNotSupported)},
            {"supply", kKindPowerSupply, 0, Read(Api::GetPowerSupplyStatus), "0"},
            {"supply DC", kKindPowerSupply, 0, Read(Api::GetPowerSupplyVoltageCurrent),
             Api(kApiNotSupported)},
            // 77 F (status byte 87) and the raw byte 5 (-5 F).
            {"sensor 0", kKindTempSensor, 0, Read(Api::GetTemperature), "25"},
            {"sensor 1", kKindTempSensor, 1, Read(Api::GetTemperature), "-20"},
            {"sensor 2 (none)", kKindTempSensor, 2, Read(Api::GetTemperature),
             Api(kApiTempSensorMissing)},
            {"sensor status", kKindTempSensor, 0, Read(Api::GetTempSensorStatus), "0"},
            {"sensor flags", kKindTempSensor, 0, Read(Api::GetTempSensorThresholdFlags),
             Api(kApiNotSupported)},
            {"door", kKindDoorLock, 0, Read(Api::GetDoorLockStatus), "1"},
            {"door 1 (none)", kKindDoorLock, 1, Read(Api::GetDoorLockStatus), Api(kApiDoorMissing)},
            {"alarm", kKindAlarm, 0, Read(Api::GetAlarmStatus), "1"},
            {"alarm 1 (none)", kKindAlarm, 1, Read(Api::GetAlarmStatus), Api(kApiAlarmMissing)},
            {"alarm mute", kKindAlarm, 0, Read(Api::GetAlarmMute), Api(kApiNotSupported)},
            {"alarm state", kKindAlarm, 0, Read(Api::GetAlarmState), Api(kApiNotSupported)},
            {"enclosure", kKindEnclosure, 0, Read(Api::GetEnclosureStatus), "1"},
        });
    // The call fails with -1 and kApiNotSupported even with a buffer offered.
    char text[16];
    uint32_t length = sizeof text;
    EXPECT_EQ(Api::GetEnclosureHelpText(e1, text, &length), -1);
    EXPECT_EQ(LastApiCode(), kApiNotSupported);

    // Temperatures in degrees Celsius are passed on as they are.
    StartHost([](json& state) { EnclosureOf(state, kSafte, 1)["fahrenheit"] = false; });
    Check(EnclosureId(kSafte, 1),
          {{"sensor 0, Celsius", kKindTempSensor, 0, Read(Api::GetTemperature), "25"}});
}

TEST_F(EnclosureElements, IdListsCountElementsOfEverySubEnclosure) {
    StartHost();
    struct Case {
        uint8_t controller;
        uint8_t port;
        uint32_t fans, supplies, doors, alarms, sensors;
    };
    // Per enclosure, the counts of fans, supplies, doors, alarms and sensors over all its
    // sub-enclosures; e0's 5 fans come from both LUNs.
    for (const Case& c : {Case{kSes, 0, 5, 2, 1, 1, 3}, Case{kSes, 3, 2, 2, 1, 1, 2},
                          Case{kSafte, 1, 2, 1, 1, 1, 2}}) {
        SCOPED_TRACE(std::to_string(c.controller) + "/" + std::to_string(c.port));
        const ObjectId e = EnclosureId(c.controller, c.port);
        ObjectIdList16 list;
        ObjectIdList32 sensors;
        ASSERT_EQ(Api::GetFanIdList(e, &list), 0);
        EXPECT_EQ(list.count, c.fans);
        // The last filled id equals the element id built for number count − 1, and the entry after
        // it is blank.
        EXPECT_EQ(list.ids[c.fans - 1], ElementId(e, kKindFan, static_cast<uint8_t>(c.fans - 1)));
        EXPECT_EQ(list.ids[c.fans], ObjectId::Blank());
        ASSERT_EQ(Api::GetPowerSupplyIdList(e, &list), 0);
        EXPECT_EQ(list.count, c.supplies);
        ASSERT_EQ(Api::GetDoorIdList(e, &list), 0);
        EXPECT_EQ(list.count, c.doors);
        ASSERT_EQ(Api::GetAlarmIdList(e, &list), 0);
        EXPECT_EQ(list.count, c.alarms);
        // Temperature sensors use the 32-entry list type.
        ASSERT_EQ(Api::GetTempSensorIdList(e, &sensors), 0);
        EXPECT_EQ(sensors.count, c.sensors);
    }
    // More fans than a list holds: the builder refuses number 16 and the
    // caller's list stays as it was.
    StartHost([](json& state) { EnclosureOf(state, kSes, 3)["fans"] = 20; });
    ObjectIdList16 list;
    // Seeded with 99 to show that the failed call leaves the list as it was.
    list.count = 99;
    EXPECT_EQ(Api::GetFanIdList(EnclosureId(kSes, 3), &list), -1);
    EXPECT_EQ(LastApiCode(), kApiInvalidFanId);
    EXPECT_EQ(list.count, 99u);
}

// An enclosure answers from the host file's latest version: a change
// another run wrote shows in the next read, through the page or buffer
// this run read before.
TEST_F(EnclosureElements, ReadsFollowAChangeAnotherRunWrote) {
    // Each case installs a fresh fixture file, reads once, edits the file as another run would,
    // and reads again through the same element id.
    struct Case {
        const char* name;
        uint8_t controller;
        uint8_t port;
        Row read;
        std::function<void(json&)> change;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"SES sub-enclosure",
         kSes,
         0,
         {"sensor 0", kKindTempSensor, 0, Read(Api::GetTemperature), "28"},
         [](json& e) { e["sub_enclosures"][0]["temp_sensors"][0]["temperature"] = 40; },
         "40"},
        {"SES enclosure",
         kSes,
         3,
         {"fan 0", kKindFan, 0, Read(Api::GetFanSpeed), "2"},
         [](json& e) { e["fans"][0]["speed"] = 5; },
         "5"},
        {"SAF-TE enclosure",
         kSafte,
         1,
         {"sensor 0", kKindTempSensor, 0, Read(Api::GetTemperature), "25"},
         [](json& e) { e["temp_sensors"][0]["temperature"] = 30; },
         "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallFile(FixtureHost());
        ObjectIdList16 controllers;
        ASSERT_EQ(Api::GetControllerIdList(&controllers), 0);
        const ObjectId element = RowId(EnclosureId(c.controller, c.port), c.read);
        EXPECT_EQ(Outcome(c.read.op, element), c.read.expected);
        // The change is applied through ChangeHostFile, to the file rather than to this run's
        // loaded host.
        ChangeHostFile([&](json& state) { c.change(EnclosureOf(state, c.controller, c.port)); });
        EXPECT_EQ(Outcome(c.read.op, element), c.after);
    }
}

// --- Writes ---

TEST_F(EnclosureElements, SesFanSpeedIsWrittenAndReadBack) {
    // e3's fans: fan 0 at speed 2, fan 1 not installed, fan 2 offering only speeds 1, 2 and 3.
    StartHost([](json& state) {
        json& e3 = EnclosureOf(state, kSes, 3);
        e3["fans"] = {{{"speed", 2}}, {{"status", "not_installed"}}, {{"speeds", {1, 2, 3}}}};
    });
    const ObjectId e3 = EnclosureId(kSes, 3);
    const ObjectId fan0 = ElementId(e3, kKindFan, 0);
    // Clearing traffic first leaves only this write's commands in the trace.
    ClearTraffic();
    ASSERT_EQ(Api::SetFanSpeed(fan0, 6), 0);
    // A read of page 2, a write of page 2 and a second read of page 2, all on the same target and
    // LUN 0: the write is checked by reading back.
    EXPECT_EQ(ScsiTrace(),
              (std::vector<std::string>{"rcv t67 l0 p2", "snd t67 l0 p2", "rcv t67 l0 p2"}));
    EXPECT_EQ(Outcome(Read(Api::GetFanSpeed), fan0), "6");
    // With no rpm in its JSON, fan 0 reads 6000 after speed 6.
    EXPECT_EQ(Outcome(Read(Api::GetFanRpm), fan0), "6000");

    struct Case {
        const char* name;
        uint8_t fan;
        uint8_t code;
        uint32_t error;
    };
    // Code 0 is rejected as invalid, the uninstalled fan answers missing, and code 6 is outside
    // fan 2's speeds and is refused.
    for (const Case& c :
         {Case{"speed 0", 0, 0, kApiInvalidFanSpeed}, Case{"not installed", 1, 3, kApiFanMissing},
          Case{"speed the fan lacks", 2, 6, kApiFanSpeedRefused}}) {
        SCOPED_TRACE(c.name);
        ClearTraffic();
        EXPECT_EQ(Api::SetFanSpeed(ElementId(e3, kKindFan, c.fan), c.code), -1);
        EXPECT_EQ(LastApiCode(), c.error);
    }
}

TEST_F(EnclosureElements, SesIdentifyOfEachElementKind) {
    // The host reference lets the test read the JSON back after each write.
    emulator::EmulatedHost& host = StartHost();
    const ObjectId e0 = EnclosureId(kSes, 0);
    struct Case {
        uint8_t kind;
        uint8_t number;
        const char* list;
        size_t lun;
        size_t index;
        int (*set)(ObjectId, uint8_t);
        int (*get)(ObjectId, uint8_t*);
    };
    // number is the element's number across e0; lun and index locate it in the JSON, e.g. fan 4 is
    // index 1 of LUN 1.
    const Case cases[] = {
        {kKindFan, 4, "fans", 1, 1, Api::SetFanIdentify, Api::GetFanIdentify},
        {kKindPowerSupply, 0, "power_supplies", 0, 0, Api::SetPowerSupplyIdentify,
         Api::GetPowerSupplyIdentify},
        {kKindTempSensor, 1, "temp_sensors", 0, 1, Api::SetTempSensorIdentify,
         Api::GetTempSensorIdentify},
        {kKindAlarm, 0, "alarms", 0, 0, Api::SetAlarmIdentify, Api::GetAlarmIdentify},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const ObjectId id = ElementId(e0, c.kind, c.number);
        // On then off, so each element ends as it began; state starts at 9 so the read must
        // overwrite it.
        for (uint8_t on : {1, 0}) {
            ASSERT_EQ(c.set(id, on), 0);
            uint8_t state = 9;
            ASSERT_EQ(c.get(id, &state), 0);
            EXPECT_EQ(state, on);
            const json& element =
                HostEnclosure(host, kSes, 0)["sub_enclosures"][c.lun][c.list][c.index];
            // value() reads a missing identify key as false, so once off the key may be false or
            // gone.
            EXPECT_EQ(element.value("identify", false), on == 1);
        }
    }
    // Nothing else in the enclosure changed.
    const json& fan1 = HostEnclosure(host, kSes, 0)["sub_enclosures"][0]["fans"][1];
    // Fan 1 of LUN 0 still holds exactly its two fixture fields, with no identify key added.
    EXPECT_EQ(fan1, (json{{"speed", 5}, {"rpm", 5120}}));
}

TEST_F(EnclosureElements, SesAlarmMuteAndTonesTouchOnlyTheAlarm) {
    emulator::EmulatedHost& host = StartHost();
    const ObjectId e0 = EnclosureId(kSes, 0);
    const ObjectId alarm = ElementId(e0, kKindAlarm, 0);
    const ObjectId fan = ElementId(e0, kKindFan, 0);
    // Fan 0's identify goes on first so the last check can show the alarm writes left it on.
    ASSERT_EQ(Api::SetFanIdentify(fan, 1), 0);
    // Looks the alarm up anew on each call, so each read sees the latest write.
    const auto hostAlarm = [&]() -> const json& {
        return HostEnclosure(host, kSes, 0)["sub_enclosures"][0]["alarms"][0];
    };

    // Muting keeps the sounding tone, so the status reads 5 rather than 3.
    ASSERT_EQ(Api::MuteAlarm(alarm), 0);
    EXPECT_EQ(Outcome(Read(Api::GetAlarmMute), alarm), "1");
    EXPECT_EQ(Outcome(Read(Api::GetAlarmStatus), alarm), "5");  // muted, tone stands
    ASSERT_EQ(Api::UnmuteAlarm(alarm), 0);
    // The default of true makes this pass only when the key is present and false.
    EXPECT_EQ(hostAlarm().value("muted", true), false);

    // Tone 4 (bit 2) while bit 0 sounds: both asked for, bit 2 checked.
    ASSERT_EQ(Api::SetAlarmTone(alarm, 4), 0);
    // The fixture alarm already sounds bit 0, so the new tone is added to it: 1 | 4 = 5.
    EXPECT_EQ(hostAlarm().value("tones", 0), 5);
    ASSERT_EQ(Api::SetAlarmOff(alarm), 0);
    // The default of 9 makes this pass only when tones is present and 0.
    EXPECT_EQ(hostAlarm().value("tones", 9), 0);
    EXPECT_EQ(Outcome(Read(Api::GetAlarmState), alarm), "0");
    // The alarm writes selected no other element.
    EXPECT_EQ(Outcome(Read(Api::GetFanIdentify), fan), "1");
}

// Each case merges its change into e3's JSON with update, which replaces whole top-level keys, so
// the alarms change leaves a single alarm; every write must then fail with -1.
TEST_F(EnclosureElements, SesControlWritesTheEnclosureDoesNotCarryOutFail) {
    struct Case {
        const char* name;
        json change;
        std::function<int(ObjectId)> write;
        uint8_t kind;
        uint32_t error;
    };
    // A tone outside tones_supported is refused; with ignore_control the write is not carried out,
    // which reads as not supported for an unmute and as refused for a fan speed; an uninstalled
    // alarm answers missing.
    const Case cases[] = {
        {"tone not supported",
         {{"alarms", {{{"tones_supported", 1}}}}},
         [](ObjectId a) { return Api::SetAlarmTone(a, 2); },
         kKindAlarm,
         kApiAlarmToneRefused},
        {"unmute ignored",
         {{"ignore_control", true}},
         [](ObjectId a) { return Api::UnmuteAlarm(a); },
         kKindAlarm,
         kApiNotSupported},
        {"fan speed ignored",
         {{"ignore_control", true}},
         [](ObjectId f) { return Api::SetFanSpeed(f, 7); },
         kKindFan,
         kApiFanSpeedRefused},
        {"alarm not installed",
         {{"alarms", {{{"status", "not_installed"}}}}},
         [](ObjectId a) { return Api::UnmuteAlarm(a); },
         kKindAlarm,
         kApiAlarmMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartHost([&](json& state) { EnclosureOf(state, kSes, 3).update(c.change); });
        EXPECT_EQ(c.write(ElementId(EnclosureId(kSes, 3), c.kind, 0)), -1);
        EXPECT_EQ(LastApiCode(), c.error);
    }
}

TEST_F(EnclosureElements, IdentifySupportIsTestedOnSesElementsAndRestored) {
    // Fan 0 begins with its identify on, fan 1 with it off.
    emulator::EmulatedHost& host = StartHost([](json& state) {
        EnclosureOf(state, kSes, 3)["fans"] = {{{"identify", true}}, json::object()};
    });
    const ObjectId e3 = EnclosureId(kSes, 3);
    // Each fan answers supported, and afterwards its identify in the host is as it began: on for
    // fan 0, off for fan 1.
    for (uint8_t fan : {0, 1}) {
        uint32_t supported = 9;
        ASSERT_EQ(Api::IsIdentifySupported(ElementId(e3, kKindFan, fan), &supported), 0);
        EXPECT_EQ(supported, 1u);
        EXPECT_EQ(HostEnclosure(host, kSes, 3)["fans"][fan].value("identify", false), fan == 0);
    }
    uint32_t supported = 9;
    // The enclosure id itself is tested through its own enclosure element.
    ASSERT_EQ(Api::IsIdentifySupported(e3, &supported), 0);  // the enclosure element
    EXPECT_EQ(supported, 1u);

    // Slots, drives and units without a question; SAF-TE elements never.
    ClearTraffic();
    ObjectId unit = ObjectId::Blank();
    // Builds a unit id on controller 0.
    ASSERT_EQ(Api::MakeUnitId(0, 0xFF, 0, 0xFF, 0xFF, &unit), 0);
    for (const ObjectId& id : {ElementId(e3, kKindSlot, 0), rhosk_emulated::DriveId(0), unit}) {
        supported = 9;
        ASSERT_EQ(Api::IsIdentifySupported(id, &supported), 0);
        EXPECT_EQ(supported, 1u);
    }
    // Zero SCSI commands since ClearTraffic: slots, drives and units answer without asking the
    // enclosure.
    EXPECT_EQ(ScsiCount(), 0u);
    const ObjectId safteFan = ElementId(EnclosureId(kSafte, 1), kKindFan, 0);
    ASSERT_EQ(Api::IsIdentifySupported(safteFan, &supported), 0);
    // A SAF-TE fan answers 0 with success, not with an error.
    EXPECT_EQ(supported, 0u);

    // With ignore_control the identify test finds the indicator unchanged and answers 0.
    StartHost([](json& state) { EnclosureOf(state, kSes, 3)["ignore_control"] = true; });
    ASSERT_EQ(Api::IsIdentifySupported(ElementId(EnclosureId(kSes, 3), kKindFan, 0), &supported),
              0);
    EXPECT_EQ(supported, 0u);
}

// The identify indicators a show's test sets (set, read back, set back)
// are held and written only as far as the command leaves them changed,
// onto the host file's latest version: the test writes nothing, whatever
// another run writes in between. A user's identify is written before the
// operation answers, once, beside the other run's change, and a setting
// of the fan after it keeps it.
TEST_F(EnclosureElements, IndicatorsAreWrittenAsTheCommandLeavesThem) {
    // Fan 4 of e0 is fan 1 of its second sub-enclosure, whose fans the
    // fixture gives as a number.
    const auto fans = [](json& state) -> json& {
        // Fan 4 of e0 in the file: sub-enclosure 1's fans, which the fixture gives as a count, so
        // the other-run changes below replace it with an array.
        return EnclosureOf(state, kSes, 0)["sub_enclosures"][1]["fans"];
    };
    // Reads fan 1 of that list from a file's JSON, or false when the fans are still a count or the
    // port 0 enclosure is gone.
    const auto identify = [](const json& state) {
        for (const json& e : state["machine"]["controllers"][0]["enclosures"]["list"]) {
            if (e["port"] == 0 && e["sub_enclosures"][1]["fans"].is_array())
                return e["sub_enclosures"][1]["fans"][1].value("identify", false);
        }
        return false;
    };
    // The write count held in the first eight bytes of the host file's lock file; it stays 0 when
    // the file is missing or shorter.
    const auto writes = [&] {
        uint64_t count = 0;
        std::ifstream(HostFile() + ".lock", std::ios::binary)
            .read(reinterpret_cast<char*>(&count), sizeof count);
        return count;
    };
    using Step = std::function<void(ObjectId fan)>;
    // The whole test in one call, which must answer supported.
    const Step test = [](ObjectId fan) {
        uint32_t supported = 0;
        ASSERT_EQ(Api::IsIdentifySupported(fan, &supported), 0);
        EXPECT_EQ(supported, 1u);
    };
    // Half of a show's test: the request that sets the indicator alone.
    const auto testHalf = [](uint8_t on) {
        return Step([on](ObjectId fan) {
            ASSERT_EQ(EnclosureServices::SetElementIdentify(fan, enclosure::kSesCooling, on), 0);
        });
    };
    const auto setIdentify = [](uint8_t on) {
        return Step([on](ObjectId fan) { ASSERT_EQ(Api::SetFanIdentify(fan, on), 0); });
    };
    const auto setSpeed = [](uint8_t code) {
        return Step([code](ObjectId fan) { ASSERT_EQ(Api::SetFanSpeed(fan, code), 0); });
    };
    // Runs its steps in order on the same fan.
    const auto steps = [](std::vector<Step> each) {
        return Step([each](ObjectId fan) {
            for (const Step& step : each)
                step(fan);
        });
    };
    const Step nothing = [](ObjectId) {};
    using Change = std::function<void(json&)>;
    // An unrelated change, the first unit's name, so kept can check the steps wrote on top of it
    // rather than over it.
    const Change rename = [](json& state) {
        state["machine"]["controllers"][0]["units"][0]["name"] = "other";
    };
    const auto renamed = [](const json& state) {
        return state["machine"]["controllers"][0]["units"][0].value("name", "") == "other";
    };
    // Takes the state by value because fans needs a mutable json; matches fan 1's speed.
    const auto speed = [&](int64_t value) {
        return [&fans, value](json state) { return fans(state)[1].value("speed", 0) == value; };
    };
    struct Case {
        const char* name;
        Step before;
        Change other;  // another run's change in between, if any
        Step after;
        bool midway;      // the fan's identify in the host file before the command ends
        uint64_t writes;  // the versions the steps after the other run's change write
        bool identify;    // the fan's identify in the host file after
        std::function<bool(const json&)> kept;  // what else the file holds then
    };
    // In the rows, a show's test or its halves write nothing, a user's identify writes once when
    // it changes the file and not when another run already turned it on, and each speed setting
    // writes once.
    const std::vector<Case> cases = {
        {"a show's test", test, nullptr, nothing, false, 0, false, nullptr},
        {"a show's test around another run's change", testHalf(1), rename, testHalf(0), false, 0,
         false, renamed},
        {"a user's identify", test, nullptr, setIdentify(1), true, 1, true, nullptr},
        {"a user's identify set back", test, nullptr, steps({setIdentify(1), setIdentify(0)}),
         false, 2, false, nullptr},
        {"a user's identify after a show's half test and another run's change", testHalf(1), rename,
         setIdentify(1), true, 1, true, renamed},
        {"a user's identify that another run made", nothing,
         [&](json& state) {
             // Gives fan 1 an object with its identify already on, so the user's later identify
             // changes nothing in the file.
             fans(state) = {json::object(), {{"identify", true}}};
         },
         setIdentify(1), true, 0, true, nullptr},
        {"another run sets the identify the show tests", testHalf(1),
         [&](json& state) {
             fans(state) = {json::object(), {{"identify", true}}};
         },
         testHalf(0), true, 0, true, nullptr},
        {"another run sets the speed of the fan the show tests", testHalf(1),
         [&](json& state) {
             // Only the speed changes; the show's test must neither undo it nor leave its own
             // identify behind.
             fans(state) = {json::object(), {{"speed", 6}}};
         },
         testHalf(0), false, 0, false, speed(6)},
        {"a setting of the fan while a show's test has its identify on", testHalf(1), nullptr,
         steps({setSpeed(2), setIdentify(0)}), false, 1, false, speed(2)},
        {"a setting of the fan after a user's identify", nothing, nullptr,
         steps({setIdentify(1), setSpeed(2)}), true, 2, true, speed(2)},
        {"another run takes the enclosure away", testHalf(1),
         [](json& state) { state["machine"]["controllers"][0]["enclosures"]["list"].erase(0); },
         nothing, false, 0, false,
         [](const json& state) {
             // Only the second enclosure is left; nothing written afterwards brings the first
             // back.
             return state["machine"]["controllers"][0]["enclosures"]["list"].size() == 1;
         }},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh fixture file and a fresh controller list.
        SCOPED_TRACE(c.name);
        InstallFile(FixtureHost());
        ObjectIdList16 controllers;
        ASSERT_EQ(Api::GetControllerIdList(&controllers), 0);
        // e0's fan 4, which is fan 1 of its second sub-enclosure.
        const ObjectId fan = ElementId(EnclosureId(kSes, 0), kKindFan, 4);
        c.before(fan);
        if (c.other)
            ChangeHostFile(c.other);
        // The count, which a lock file that held none begins anew, as the
        // other run left it.
        const uint64_t start = writes();
        c.after(fan);
        // Read before endCommand: a user's identify is already in the file by now, a show's test
        // indicator is not.
        EXPECT_EQ(identify(HostFileContents()), c.midway);
        // Ends the command, the point at which any indicator still changed is written.
        platform::Host().endCommand();
        // Counts only the writes made since the other run's change.
        EXPECT_EQ(writes() - start, c.writes);
        const json file = HostFileContents();
        EXPECT_EQ(identify(file), c.identify);
        // kept checks what else must survive, e.g. the other run's rename or speed.
        if (c.kept) {
            EXPECT_TRUE(c.kept(file));
        }
    }
}

// Codes 0 to 7 fold onto the stored SAF-TE speeds 0 to 4 as mapped lists: codes 1 to 3 all store
// 1, 5 and 6 store 3, and 7 stores 4.
TEST_F(EnclosureElements, SafteFanSpeedCodesMapToTheFourSafteSpeeds) {
    emulator::EmulatedHost& host = StartHost();
    const ObjectId fan = ElementId(EnclosureId(kSafte, 1), kKindFan, 1);
    const uint8_t mapped[8] = {0, 1, 1, 1, 2, 3, 3, 4};
    for (uint8_t code = 0; code < 8; ++code) {
        ClearTraffic();
        ASSERT_EQ(Api::SetFanSpeed(fan, code), 0) << +code;
        EXPECT_EQ(HostEnclosure(host, kSafte, 1)["fans"][1].value("speed", -1), mapped[code]);
        // Each write is one read of buffer 0 and one write of buffer 19, with no management lock
        // taken.
        EXPECT_EQ(ScsiTrace(), (std::vector<std::string>{"rdb t64 l1 b0", "wrb t64 l1 b19"}));
        EXPECT_EQ(CountKind("lock"), 0u);
    }
    // Fan 0 takes a speed as well; number 2 is past the enclosure's two fans.
    EXPECT_EQ(Api::SetFanSpeed(ElementId(EnclosureId(kSafte, 1), kKindFan, 0), 3), 0);
    ObjectId none = fan;
    none[ObjectId::kNumber] = 2;
    EXPECT_EQ(Api::SetFanSpeed(none, 3), -1);
    EXPECT_EQ(LastApiCode(), kApiFanMissing);
}

TEST_F(EnclosureElements, SafteAlarmAudibilityRewritesTheGlobalFlagsUnderTheLock) {
    emulator::EmulatedHost& host = StartHost([](json& state) {
        // Muting clears bit 0 of the first byte, 3 to 2, and unmuting sets it again; the other two
        // bytes must come back unchanged.
        EnclosureOf(state, kSafte, 1)["global_flags"] = {3, 0x22, 0x33};
    });
    const ObjectId alarm = ElementId(EnclosureId(kSafte, 1), kKindAlarm, 0);
    ClearTraffic();
    ASSERT_EQ(Api::MuteAlarm(alarm), 0);
    EXPECT_EQ(HostEnclosure(host, kSafte, 1)["global_flags"], (json{2, 0x22, 0x33}));
    // Reads buffer 0 and the flags in buffer 5, then writes buffer 21, all between one lock and
    // one unlock.
    EXPECT_EQ(ScsiTrace(),
              (std::vector<std::string>{"rdb t64 l1 b0", "rdb t64 l1 b5", "wrb t64 l1 b21"}));
    EXPECT_EQ(CountKind("lock"), 1u);
    EXPECT_EQ(CountKind("unlock"), 1u);
    ASSERT_EQ(Api::UnmuteAlarm(alarm), 0);
    EXPECT_EQ(HostEnclosure(host, kSafte, 1)["global_flags"], (json{3, 0x22, 0x33}));
}

// Every failure after the lock was taken releases it; a lock that cannot
// be had stops before the flags are read.
TEST_F(EnclosureElements, SafteAlarmAudibilityReleasesTheLockOnEveryPath) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        std::vector<std::string> trace;
        size_t locks;
    };
    // fail names the command the enclosure refuses: a failed read of buffer 5 ends the trace
    // there, a refused write_buffer still shows the write; with the management lock held elsewhere
    // only buffer 0 is read and the lock is tried 10 times.
    const Case cases[] = {
        {"flags unreadable",
         [](json& s) { EnclosureOf(s, kSafte, 1)["fail"] = {"read_buffer 5"}; },
         {"rdb t64 l1 b0", "rdb t64 l1 b5"},
         1},
        {"write refused",
         [](json& s) { EnclosureOf(s, kSafte, 1)["fail"] = {"write_buffer"}; },
         {"rdb t64 l1 b0", "rdb t64 l1 b5", "wrb t64 l1 b21"},
         1},
        {"lock held elsewhere",
         [](json& s) {
             // Marks the SAF-TE controller's management lock as held by someone else.
             s["machine"]["controllers"][kSafte].update(integration::ManagementLockFields(true));
         },
         {"rdb t64 l1 b0"},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emulator::EmulatedHost& host = StartHost(c.change);
        const ObjectId alarm = ElementId(EnclosureId(kSafte, 1), kKindAlarm, 0);
        ClearTraffic();
        EXPECT_EQ(Api::MuteAlarm(alarm), -1);
        EXPECT_EQ(ScsiTrace(), c.trace);
        EXPECT_EQ(CountKind("lock"), c.locks);
        // Each path leaves every lock released and every opened handle closed.
        EXPECT_TRUE(integration::LocksAreReleased(Log()));
        EXPECT_TRUE(integration::OpensAreClosed(Log()));
        // The fixture enclosure has no global_flags key, and a failed mute must not write one.
        EXPECT_EQ(HostEnclosure(host, kSafte, 1).contains("global_flags"), false);
    }
}

}  // namespace
}  // namespace enclosure_test::enclosure_elements_test
