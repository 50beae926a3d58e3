// A host file with a field of the wrong type or out of range, or one that
// is not JSON, is refused in one line naming the file and the field, on the
// first load and on a reload after another process wrote it; the file
// stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "emulator/emulated_host.h"
#include "emulator/host_store.h"
#include "platform/host_system.h"
#include "test_folder.h"

namespace host_file_fields_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One refused host file: the whole file text and the message expected after the file path.
struct Row {
    const char* text;   // the host file
    const char* error;  // what follows "<file>: "
};

const Row kRows[] = {
    {R"({"format": 1, "machine": {"controllers": [{"units": [{"type": "raid1"}, {"type": 5}]}]}})",
     "machine.controllers[0].units[1].type: expected a text"},
    {R"({"format": 1, "machine": {"controllers": [{"drives": [{"port": 128}]}]}})",
     "machine.controllers[0].drives[0].port: 128 is out of range (0 to 127)"},
    {R"({"format": 1, "machine": {"controllers": [{"drives": [{"port": 1}, {"status": 256}]}]}})",
     "machine.controllers[0].drives[1].status: 256 is out of range (0 to 255)"},
    {R"({"format": 1, "machine": {"controllers": [{"units": [{"volumes": [10, -5]}]}]}})",
     "machine.controllers[0].units[0].volumes[1]: -5 is out of range (0 to 18446744073709551615)"},
    {R"({"format": 1, "machine": {"controllers": [{"units": [{"members": [0, "1"]}]}]}})",
     "machine.controllers[0].units[0].members[1]: expected a whole number or null"},
    {R"({"format": 1, "machine": {"controllers": [{"units": [{"progress": 40.5}]}]}})",
     "machine.controllers[0].units[0].progress: expected a whole number"},
    {R"({"format": 1, "machine": {"controllers": [{"units": [{"source": {"members": [200]}}]}]}})",
     "machine.controllers[0].units[0].source.members[0]: 200 is out of range (0 to 127)"},
    {R"({"format": 1, "machine": {"controllers": [{"new_drives": [{"capacity": "big"}]}]}})",
     "machine.controllers[0].new_drives[0].capacity: expected a whole number"},
    {R"({"format": 1, "machine": {"controllers": [{}, {"device_type": 1, "new_drives": []}]}})",
     "machine.controllers[1].new_drives: not a field of an older-family controller (device_type "
     "1)"},
    {R"({"format": 1, "machine": {"controllers": [{"device_type": 1, "foreign_units": []}]}})",
     "machine.controllers[0].foreign_units: not a field of an older-family controller (device_type "
     "1)"},
    {R"({"format": 1, "machine": {"controllers": [{"device_type": 1, "exported_units": [{}]}]}})",
     "machine.controllers[0].exported_units: not a field of an older-family controller "
     "(device_type 1)"},
    {R"({"format": 1, "machine": {"controllers": [{"enclosures": {"list": [{"fans": [{}, {"speed": "fast"}]}]}}]}})",
     "machine.controllers[0].enclosures.list[0].fans[1].speed: expected a whole number"},
    {R"({"format": 1, "machine": {"controllers": [{"enclosures": {"list": [{"sub_enclosures": [{"slots": 4}, {"slots": -1}]}]}}]}})",
     "machine.controllers[0].enclosures.list[0].sub_enclosures[1].slots: -1 is out of range (0 to "
     "255)"},
    {R"({"format": 1, "machine": {"controllers": [{"enclosures": {"list": [{"enclosure": true}]}}]}})",
     "machine.controllers[0].enclosures.list[0].enclosure: expected an object or false"},
    {R"({"format": 1, "machine": {"controllers": [{"enclosures": {"list": [{"fail": ["read_buffer 0x05", "read_bufer 5"]}]}}]}})",
     "machine.controllers[0].enclosures.list[0].fail[1]: \"read_bufer 5\" names no command to "
     "fail (\"inquiry\", or \"receive_diagnostic\", \"send_diagnostic\", \"read_buffer\" or "
     "\"write_buffer\", perhaps with a number 0-255)"},
    {R"({"format": 1, "machine": {"controllers": [{"enclosures": {"list": [{"sub_enclosures": [{"fail": ["read_buffer x"]}]}]}}]}})",
     "machine.controllers[0].enclosures.list[0].sub_enclosures[0].fail[0]: \"read_buffer x\" "
     "names no command to fail (\"inquiry\", or \"receive_diagnostic\", \"send_diagnostic\", "
     "\"read_buffer\" or \"write_buffer\", perhaps with a number 0-255)"},
    {R"({"format": 1, "machine": {"controllers": [{"enclosures": {"list": [{"fail": ["inquiry 0"]}]}}]}})",
     "machine.controllers[0].enclosures.list[0].fail[0]: \"inquiry 0\" names no command to fail "
     "(\"inquiry\", or \"receive_diagnostic\", \"send_diagnostic\", \"read_buffer\" or "
     "\"write_buffer\", perhaps with a number 0-255)"},
    {R"({"format": 1, "machine": {"controllers": [{"enclosures": {"list": [{"fail": ["send_diagnostic 256"]}]}}]}})",
     "machine.controllers[0].enclosures.list[0].fail[0]: \"send_diagnostic 256\" names no "
     "command to fail (\"inquiry\", or \"receive_diagnostic\", \"send_diagnostic\", "
     "\"read_buffer\" or \"write_buffer\", perhaps with a number 0-255)"},
    {R"({"format": 1, "machine": {"controllers": [{"enclosures": {"list": [{"fail": [5]}]}}]}})",
     "machine.controllers[0].enclosures.list[0].fail[0]: expected a text"},
    {R"({"format": 1, "machine": {"controllers": [{"events": ["degraded"]}]}})",
     "machine.controllers[0].events[0]: expected a whole number or an object"},
    {R"({"format": 1, "machine": {"controllers": [{"schedule": {"3": {"rebuild": {"start": 70000}}}}]}})",
     "machine.controllers[0].schedule.3.rebuild.start: 70000 is out of range (0 to 65535)"},
    {R"({"format": 1, "machine": {"controllers": [{"identity": 5}]}})",
     "machine.controllers[0].identity: expected an object"},
    {R"({"format": 1, "machine": {"controllers": "none"}})",
     "machine.controllers: expected a list"},
    {R"({"format": 1, "machine": {"administrator": "yes"}})",
     "machine.administrator: expected true or false"},
    {R"({"format": 1, "machine": {"disks": [{"target": 300}]}})",
     "machine.disks[0].target: 300 is out of range (0 to 255)"},
    {R"({"format": 1, "machine": {"registry": {"SYSTEM\\Kivra": {"Cache": "1"}}}})",
     "machine.registry.SYSTEM\\Kivra.Cache: expected a whole number"},
    {R"({"format": 1, "faults": [{"match": {"layer": "firmware", "opcode": "zz"}}]})",
     "faults[0].match.opcode: expected a whole number or a \"0x...\" text"},
    {R"({"format": 1, "faults": [{"match": {"layer": "os"}, "count": true}]})",
     "faults[0].count: expected a whole number or a text"},
    {R"({"format": 1, "request_log": "/tmp/requests.jsonl"})",
     "request_log: expected a path relative to the host file's folder, not "
     "\"/tmp/requests.jsonl\""},
    {R"({"format": 1, "request_log": "../requests.jsonl"})",
     "request_log: expected a path inside the host file's folder, without \"..\", not "
     "\"../requests.jsonl\""},
    {R"({"format": 1, "request_log": "logs/../../requests.jsonl"})",
     "request_log: expected a path inside the host file's folder, without \"..\", not "
     "\"logs/../../requests.jsonl\""},
    {R"({"format": 1, "request_log": "host.json"})", "request_log: names the host file itself"},
    {R"({"format": 1, "request_log": ".//host.json"})", "request_log: names the host file itself"},
    {R"({"format": 1, "request_log": "host.json.lock"})",
     "request_log: names the host file's lock file"},
    {R"({"format": 1, "request_log": "host.json.tmp\u0000x"})",
     "request_log: names no file: it holds a NUL character"},
    {R"({"format": 1, "machine": {"common_app_data": "\u0000"}})",
     "machine.common_app_data: names no file: it holds a NUL character"},
    {R"({"format": 1, "machine": {"common_app_data": "/var/lib"}})",
     "machine.common_app_data: expected a path relative to the host file's folder, not "
     "\"/var/lib\""},
    {R"({"format": 1, "machine": {"windows_directory": "../Windows"}})",
     "machine.windows_directory: expected a path inside the host file's folder, without \"..\", "
     "not \"../Windows\""},
    {R"({"format": 1, "machine": {"windows_directory": "./host.json.lock"}})",
     "machine.windows_directory: names the host file's lock file"},
    {R"({"format": 2})", "format: expected 1, not 2"},
    {R"({"machine": {}})", "format: missing"},
    {R"([1, 2])", "expected an object at the top level"},
    {"{\"format\": 1,\n \"machine\": {\n", "not valid JSON at line 3, column 1"},
    {"{\"format\": 1,\n \"size\": 2e2000}",
     "not valid JSON at line 2, column 10 (a number too large)"},
};

// `levels` lists nested in one another, as the value of a field.
std::string nestedLists(size_t levels) {
    // For example, 3 gives "[[[]]]". Each opening bracket is one level of nesting.
    return std::string(levels, '[') + std::string(levels, ']');
}

// Nesting: the top level counts as one, so a field of the top level holds
// 63 levels, and a field of an object in a controller's field 59.
struct NestingRow {
    // The complete file text. It is built with nestedLists, so it cannot be a string literal as in
    // Row.
    std::string text;
    const char* error;  // what follows "<file>: "; null: the host loads
};

// Depth counts the top-level object as level 1. A top-level field holding 63 lists therefore
// reaches 64 and loads, while 64 lists reach 65 and are refused. Inside a controller, the top
// object, machine, the controllers list, the controller object and the "future" object take levels
// 1 to 5, so 59 lists under "a" reach exactly 64. The 100000-level row checks that a very deep
// text is still refused with the same one-line message. The message names the field under which
// the limit is first crossed.
const NestingRow kNestingRows[] = {
    {R"({"format": 1, "future": )" + nestedLists(63) + "}", nullptr},
    {R"({"format": 1, "future": )" + nestedLists(64) + "}", "future: nested deeper than 64 levels"},
    {R"({"format": 1, "future": )" + nestedLists(100000) + "}",
     "future: nested deeper than 64 levels"},
    {R"({"format": 1, "machine": {"controllers": [{"future": {"a": )" + nestedLists(59) + "}}]}}",
     nullptr},
    {R"({"format": 1, "machine": {"controllers": [{"future": {"a": )" + nestedLists(60) + "}}]}}",
     "machine.controllers[0].future: nested deeper than 64 levels"},
    {R"({"format": 1, "faults": [{"match": {"layer": "os", "next": )" + nestedLists(200) + "}}]}",
     "faults[0].match.next: nested deeper than 64 levels"},
};

// Each test works on one host file inside its own fresh folder and removes the folder afterwards.
// The helpers below write the file, read it back and check refusals.
class HostFileFields : public ::testing::Test {
  protected:
    // The file must be called host.json. Several rows expect request_log values such as
    // "host.json" or "host.json.lock" to be recognised as the host file or its lock file.
    void SetUp() override {
        folder_ = FreshTestFolder("kv_host_fields");
        file_ = (folder_ / "host.json").string();
    }
    // The error_code overload keeps a failed removal from throwing during teardown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Binary mode writes the bytes exactly as given, embedded NULs and bare newlines included, so
    // the line and column numbers in the expected messages and the byte-for-byte comparison in
    // contents() stay exact. The temporary stream is closed at the end of the statement, so the
    // file is complete before the host reads it.
    void write(const std::string& text) const { std::ofstream(file_, std::ios::binary) << text; }
    // Writes the file under the lock and counted, as another run would: the
    // host sees it with its next call, however soon that comes.
    void writeAsAnotherRun(const std::string& text) const {
        emulator::HostFileCopy copy;
        copy.countWrites(file_);
        // The lock object lives until the function returns, so the write below happens while it is
        // held.
        emulator::HostFileLock lock = copy.lock();
        copy.write(file_, text);
    }
    // Reads the whole file in binary mode so the comparison with the written text is byte for
    // byte, including NUL bytes.
    std::string contents() const {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // A host file holding `text` is refused with "<file>: <error>" and
    // stays as it was.
    void expectRefused(const std::string& text, const std::string& error) const {
        // The file is written fresh for each case, so rows do not depend on one another.
        write(text);
        try {
            (void)emulator::EmulatedHost::fromFile(file_);
            // ADD_FAILURE instead of FAIL lets the test go on to the contents check below even
            // when the file loaded.
            ADD_FAILURE() << "loaded";
        } catch (const platform::HostUnusable& e) {
            // Only HostUnusable is caught. Any other exception escapes and fails the test.
            EXPECT_EQ(std::string(e.what()), file_ + ": " + error);
        }
        // A refusal must leave the file exactly as it was written, whether the host failed while
        // parsing or afterwards.
        EXPECT_EQ(contents(), text);
    }

    // The per-test folder that TearDown removes.
    fs::path folder_;
    // Full path of host.json. It also prefixes every expected message.
    std::string file_;
};

// Runs every row of kRows through expectRefused.
TEST_F(HostFileFields, AFieldOfTheWrongTypeOrOutOfRangeIsNamedInOneLine) {
    for (const Row& row : kRows) {
        // SCOPED_TRACE adds the row's text to any failure, so a failing row can be found in a long
        // table.
        SCOPED_TRACE(row.text);
        expectRefused(row.text, row.error);
    }
}

// A fault rule that could never fire, or would fire and fail nothing, on a
// machine with a newer-family controller 0 and an older-family one 1 (or
// the row's own controllers).
TEST_F(HostFileFields, AFaultRuleThatCannotDoWhatItNamesIsRefused) {
    // Controller 0 has no device_type and stands for the newer family; controller 1, with
    // device_type 1, is of the older family. Most rows need one of each.
    constexpr const char* kMixed = R"([{}, {"device_type": 1}])";
    // Builds a file whose faults[0] is a valid os rule of kind "registry". The rule under test
    // therefore always stands at index 1, and every expected message is prefixed with
    // "faults[1].".
    const auto host = [](const std::string& rule, const char* controllers) {
        return std::string(R"({"format": 1, "machine": {"controllers": )") + controllers +
               R"(}, "faults": [{"match": {"layer": "os", "kind": "registry"}}, )" + rule + "]}";
    };
    // A row may name its own controllers. When it does not, the mixed pair is used.
    const struct {
        std::string rule;
        const char* error;  // after "faults[1]."
        const char* controllers = kMixed;
    } rows[] = {
        // The layer and kind.
        {R"({"action": {"os_error": 5}})", "match: missing"},
        {R"({"match": {"kind": "open"}})", "match.layer: missing"},
        {R"({"match": {"layer": "disk"}})",
         R"(match.layer: expected "os", "driver" or "firmware", not "disk")"},
        {R"({"match": {"layer": "os", "kind": "lock"}})",
         R"(match.kind: "lock" is no kind of the os layer)"},
        {R"({"match": {"layer": "firmware", "kind": "driver_info"}})",
         R"(match.kind: "driver_info" is no kind of the firmware layer)"},
        {R"({"match": {"layer": "driver", "kind": "unclaimed"}, "action": {"os_error": 5}})",
         R"(match.kind: "unclaimed" is no kind of the driver layer)"},
        // A number the kind's calls or requests do not carry.
        {R"({"match": {"layer": "os", "kind": "class_devs", "controller": 0}})",
         R"(match.controller: not a field of an os rule of kind "class_devs")"},
        {R"({"match": {"layer": "os", "kind": "registry", "code": 1}})",
         R"(match.code: not a field of an os rule of kind "registry")"},
        {R"({"match": {"layer": "os", "kind": "open", "code": "0x4D008"}})",
         R"(match.code: not a field of an os rule of kind "open")"},
        {R"({"match": {"layer": "os", "kind": "ioctl", "opcode": "0x12"}})",
         R"(match.opcode: not a field of an os rule of kind "ioctl")"},
        {R"({"match": {"layer": "os", "table": "0x0402"}})",
         "match.table: not a field of an os rule"},
        {R"({"match": {"layer": "driver", "kind": "lock", "parameter": 9}, "action": {"os_error": 5}})",
         R"(match.parameter: not a field of a driver rule of kind "lock")"},
        {R"({"match": {"layer": "firmware", "code": "0x4D008"}})",
         "match.code: not a field of a firmware rule"},
        {R"({"match": {"layer": "firmware", "opcode": "0x14", "table": "0x0300"}})",
         "match.table: only a parameter get or set (opcode 0x12 or 0x13) has one"},
        {R"({"match": {"layer": "firmware", "opcode": "0x15", "parameter": 3}})",
         "match.parameter: only a parameter get or set (opcode 0x12 or 0x13) has one"},
        {R"({"match": {"layer": "firmware", "kind": "prane", "parameter": 300}})",
         "match.parameter: 300 is out of range (0 to 255) for an older-family request"},
        // A controller the kind's requests never go to.
        {R"({"match": {"layer": "driver", "kind": "lock", "controller": 1}, "action": {"return_code": 2}})",
         R"(match.controller: controller 1 is of the older family, which gets no "lock" request)"},
        {R"({"match": {"layer": "firmware", "kind": "firmware", "controller": 1}})",
         R"(match.controller: controller 1 is of the older family, which gets no "firmware" request)"},
        {R"({"match": {"layer": "firmware", "kind": "prane", "controller": 0}})",
         R"(match.controller: controller 0 is of the newer family, which gets no "prane" request)"},
        {R"({"match": {"layer": "driver", "kind": "prane", "controller": 0}, "action": {"return_code": 5}})",
         R"(match.controller: controller 0 is of the newer family, which gets no "prane" request)"},
        // A controller the host lacks, or one no request reaches.
        {R"({"match": {"layer": "firmware", "controller": 7}})",
         "match.controller: no controller 7 on a host of 3 controllers", "[{}, {}, {}]"},
        {R"({"match": {"layer": "driver", "kind": "driver_info", "controller": 2}})",
         "match.controller: no controller 2 on a host of 2 controllers"},
        {R"({"match": {"layer": "os", "kind": "ioctl", "controller": 1}})",
         "match.controller: no controller 1 on a host of 1 controller", "[{}]"},
        {R"({"match": {"layer": "os", "kind": "open", "controller": 1}})",
         R"(match.controller: controller 1 is not present ("present": false): nothing reaches it)",
         R"([{}, {"present": false}])"},
        {R"({"match": {"layer": "driver", "controller": 1}, "action": {"os_error": 5}})",
         R"(match.controller: controller 1 is not present ("present": false): nothing reaches it)",
         R"([{}, {"present": false}])"},
        {R"({"match": {"layer": "firmware", "kind": "prane"}})",
         R"(match.kind: no present controller of the host is of the older family, the one that gets "prane" requests)",
         R"([{}, {"device_type": 1, "present": false}])"},
        {R"({"match": {"layer": "driver", "kind": "event_next"}, "action": {"return_code": 2}})",
         R"(match.kind: no present controller of the host is of the newer family, the one that gets "event_next" requests)",
         R"([{"device_type": 1}])"},
        {R"({"match": {"layer": "driver"}, "action": {"os_error": 5}})",
         "match.layer: no controller of the host is present, and only controllers get driver "
         "requests",
         R"([{"present": false}])"},
        {R"({"match": {"layer": "driver", "kind": "driver_info"}})",
         R"(match.kind: no controller of the host is present, and only controllers get "driver_info" requests)",
         "[]"},
        // An action the layer does not read, or cannot answer.
        {R"({"match": {"layer": "os"}, "action": {"return_code": 5}})",
         "action.return_code: not read by an os rule"},
        {R"({"match": {"layer": "os", "kind": "open"}, "action": {"code": "0x0204"}})",
         R"(action.code: not read by an os rule of kind "open")"},
        {R"({"match": {"layer": "firmware"}, "action": {"short_reply": 4}})",
         "action.short_reply: not read by a firmware rule"},
        {R"({"match": {"layer": "firmware"}, "action": {"os_error": 31}})",
         "action.os_error: not read by a firmware rule"},
        {R"({"match": {"layer": "driver", "kind": "firmware"}, "action": {"os_error": 234, "short_reply": 100}})",
         R"(action.short_reply: not beside "os_error", "return_code" or "code", which fail the request)"},
        {R"({"match": {"layer": "driver", "kind": "firmware"}, "action": {"return_code": "0x80060204"}})",
         R"(action.return_code: 0x80060204 is the firmware's error (0x8006 in the upper half), which "code" answers)"},
        {R"({"match": {"layer": "driver", "kind": "lock"}, "action": {"return_code": 2, "code": "0x0204"}})",
         R"(action.code: a "lock" request carries no command to answer it in)"},
        {R"({"match": {"layer": "driver", "kind": "firmware"}, "action": {"return_code": 2, "text": "x"}})",
         R"(action.text: only beside "code")"},
        {R"({"match": {"layer": "os"}, "action": {"os_error": 0}})",
         "action.os_error: 0 is out of range (1 to 4294967295)"},
        {R"({"match": {"layer": "driver"}, "action": {"return_code": "0x0"}})",
         "action.return_code: 0x0 is out of range (1 to 4294967295)"},
        {R"({"match": {"layer": "firmware"}, "action": {"code": 0}})",
         "action.code: 0 is out of range (1 to 65535)"},
        // The older family answers in the packet's one status byte, and no text.
        {R"({"match": {"layer": "driver", "kind": "prane"}, "action": {"return_code": "0x8001"}})",
         "action.return_code: 0x8001 is out of range (1 to 255) for an older-family request (its "
         "packet's status byte)"},
        {R"({"match": {"layer": "driver", "controller": 1}, "action": {"return_code": 256}})",
         "action.return_code: 256 is out of range (1 to 255) for an older-family request (its "
         "packet's status byte)"},
        {R"({"match": {"layer": "driver"}, "action": {"return_code": "0x8001"}})",
         "action.return_code: 0x8001 is out of range (1 to 255) for an older-family request (its "
         "packet's status byte)"},
        {R"({"match": {"layer": "firmware", "opcode": "0x07"}, "action": {"code": "0x0100"}})",
         "action.code: 0x0100 leaves an older-family packet's status byte (the code's low byte) 0"},
        {R"({"match": {"layer": "firmware", "controller": 1}, "action": {"code": "0x51C7", "text": "x"}})",
         "action.text: an older-family controller answers no text"},
        // A count that counts no firings.
        {R"({"match": {"layer": "os"}, "count": "twice"})",
         R"(count: expected "once", "always" or a number of firings, not "twice")"},
        {R"({"match": {"layer": "os"}, "count": "-1"})",
         R"(count: expected "once", "always" or a number of firings, not "-1")"},
    };
    // Each rule is refused on its own host with its own message, and the file stays unchanged.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        expectRefused(host(row.rule, row.controllers), std::string("faults[1].") + row.error);
    }
    // Where no older-family controller is, nor named, a newer ReturnCode and
    // a code of any low byte fail what they match; a driver rule with no
    // failure of its own only counts the requests it meets.
    // A short reply cuts a reply longer than its own; a remove meets the
    // disks that name their controller; a count may be a text.
    for (
        const char* rule :
        {R"({"match": {"layer": "driver"}, "action": {"return_code": "0x8001"}})",
         R"({"match": {"layer": "firmware"}, "action": {"code": "0x0100"}})",
         R"({"match": {"layer": "driver", "kind": "firmware"}, "action": {"code": "0x0204"}})",
         R"({"match": {"layer": "driver", "kind": "commit"}, "action": {"status": 1}})",
         R"({"match": {"layer": "driver", "kind": "firmware"}, "action": {"short_reply": 100000}})",
         R"({"match": {"layer": "driver"}, "action": {"return_code": "0x80050204"}})",
         R"({"match": {"layer": "os", "kind": "remove", "controller": 2}})",
         R"({"match": {"layer": "os", "controller": 1}, "count": "0x2"})"}) {
        // These rules must all load. The controllers are a present newer-family controller 0 and
        // an absent controller 1, so no older-family controller is present.
        SCOPED_TRACE(rule);
        // The controllers text closes the list itself and adds a "disks" field to machine; the
        // closing brace comes from host(). The disk names controller 2, which lets the "remove"
        // rule for controller 2 load even though the host has only two controllers.
        write(host(rule, R"([{}, {"present": false}], "disks": [{"controller": 2}])"));
        EXPECT_NO_THROW((void)emulator::EmulatedHost::fromFile(file_));
    }
}

// A short reply is bound by its kind's longest reply: the envelope and what
// the driver answers after it in a request of its own (whatever the
// buffer), the longest buffer of whole sectors for a firmware command or
// an older-family packet, the longest of them all for a rule of no kind.
// One at that length is refused; one a byte shorter loads (and fires:
// FaultReach.AShortReplyCutsEachKindsLongestReply).
TEST_F(HostFileFields, AShortReplyIsBoundByItsKindsLongestReply) {
    // The longest reply for each kind. An empty kind means the rule has no "kind" field. Its bound
    // is the largest of all, which the table shows equal to the firmware kind's bound.
    const struct {
        const char* kind;  // empty: none
        int64_t longest;
    } rows[] = {
        {"driver_info", 156},     {"event_first", 140},  {"event_last", 140}, {"event_next", 140},
        {"event_previous", 140},  {"lock", 28},          {"unlock", 28},      {"commit", 28},
        {"firmware", 4294967208}, {"prane", 4294966816}, {"", 4294967208},
    };
    // The host has one controller of each family, so every kind in the table has a controller that
    // gets its requests, and only the short-reply bound is under test.
    const auto host = [](const json& match, int64_t shortReply) {
        const json state = {
            {"format", 1},
            {"machine", {{"controllers", json::array({json::object(), {{"device_type", 1}}})}}},
            {"faults",
             json::array({{{"match", match}, {"action", {{"short_reply", shortReply}}}}})}};
        return state.dump();
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        json match = {{"layer", "driver"}};
        std::string rule = "a driver rule";
        // With no kind, the message names "a driver rule". For "lock", the expected text reads:
        // faults[0].action.short_reply: 28 cuts no reply of a driver rule of kind "lock" (28 bytes
        // at most).
        if (*row.kind != '\0') {
            match["kind"] = row.kind;
            rule += std::string(" of kind \"") + row.kind + "\"";
        }
        const std::string longest = std::to_string(row.longest);
        expectRefused(host(match, row.longest), "faults[0].action.short_reply: " + longest +
                                                    " cuts no reply of " + rule + " (" + longest +
                                                    " bytes at most)");
        // A short reply one byte below the bound, 27 for "lock", must load.
        write(host(match, row.longest - 1));
        EXPECT_NO_THROW((void)emulator::EmulatedHost::fromFile(file_));
    }
}

// A rule that another, answering every request it matches for good
// ("count": "always", nothing to skip, no short reply), leaves nothing:
// one of its layer after it, and one whose requests go through a call or
// a driver request that the other fails first, wherever it stands.
TEST_F(HostFileFields, AFaultRuleThatAnotherLeavesNoRequestIsRefused) {
    // Builds a host with one controller of each family and exactly two rules, first at index 0 and
    // second at index 1.
    const auto host = [](const std::string& first, const std::string& second) {
        return R"({"format": 1, "machine": {"controllers": [{}, {"device_type": 1}]}, "faults": [)" +
               first + ", " + second + "]}";
    };
    // The rule strings below that use this suffix leave their outer object open, and this suffix
    // closes it. firmwareRead is already complete and takes no suffix.
    const std::string always = R"(, "count": "always"})";
    const std::string firmwareRead =
        R"({"match": {"layer": "firmware", "kind": "firmware", "opcode": "0x12", "controller": 0}})";
    const std::string firmwareAlways =
        R"({"match": {"layer": "firmware", "kind": "firmware"}, "action": {"code": 1})" + always;
    const std::string opensFail =
        R"({"match": {"layer": "os", "kind": "open", "controller": 0})" + always;
    const std::string ioctlsFail =
        R"({"match": {"layer": "os", "code": "0x4D008"}, "action": {"os_error": 31})" + always;
    const std::string driverFails =
        R"({"match": {"layer": "driver", "opcode": "0x12"}, "action": {"return_code": 2})" + always;
    const std::string counts =
        R"({"match": {"layer": "driver", "controller": 0}, "action": {"code": 1})" + always;
    // The '%' stands for the index of the rule that answers first. It is filled in by the error
    // lambda below.
    const std::string leftNothing =
        R"(match: no request is left to it: faults[%] answers every one it matches first, each time ("count": "always"))";
    // For example, error(1, 0) gives: faults[1].match: no request is left to it: faults[0] answers
    // every one it matches first, each time ("count": "always").
    const auto error = [&](int place, int by) {
        std::string text = "faults[" + std::to_string(place) + "]." + leftNothing;
        text.replace(text.find('%'), 1, std::to_string(by));
        return text;
    };
    // The first three rows refuse a rule that comes after one of its own layer answering all it
    // matches. The next three refuse faults[0] even though it stands first, because faults[1]
    // fails the open, the device I/O control or the driver request that its firmware requests pass
    // through. The loading rows break one condition: a skip, a finite count, a short reply, a rule
    // that only counts, another controller or code, or the second rule standing first.
    const struct {
        std::string first, second;
        std::string error;  // empty: the host loads
    } rows[] = {
        {firmwareAlways, firmwareRead, error(1, 0)},
        {counts, R"({"match": {"layer": "driver", "kind": "lock", "controller": 0}})", error(1, 0)},
        {opensFail, R"({"match": {"layer": "os", "kind": "close", "controller": 0}})", error(1, 0)},
        {firmwareRead, opensFail, error(0, 1)},
        {firmwareRead, ioctlsFail, error(0, 1)},
        {firmwareRead, driverFails, error(0, 1)},
        // Each leaves the other requests to fire on.
        {firmwareRead, firmwareAlways, ""},
        {R"({"match": {"layer": "firmware", "kind": "firmware"}, "skip": 1)" + always, firmwareRead,
         ""},
        {R"({"match": {"layer": "firmware", "kind": "firmware"}, "count": 1000})", firmwareRead,
         ""},
        {R"({"match": {"layer": "driver"}, "action": {"short_reply": 100})" + always,
         R"({"match": {"layer": "driver", "controller": 0}})", ""},
        {counts, firmwareRead, ""},
        {R"({"match": {"layer": "os", "kind": "open", "controller": 1})" + always, firmwareRead,
         ""},
        {R"({"match": {"layer": "os", "code": "0x41018"})" + always, firmwareRead, ""},
        {opensFail, R"({"match": {"layer": "os", "kind": "remove", "controller": 0}})", ""},
        {firmwareAlways, R"({"match": {"layer": "firmware", "kind": "firmware"}, "count": 0})", ""},
    };
    // An empty error means the host must load. Otherwise the pair is refused with the computed
    // message.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first + ", " + row.second);
        if (row.error.empty()) {
            write(host(row.first, row.second));
            EXPECT_NO_THROW((void)emulator::EmulatedHost::fromFile(file_));
        } else {
            expectRefused(host(row.first, row.second), row.error);
        }
    }
}

// A NUL byte is no JSON outside a string, nor raw inside one: wherever it
// stands (after the top-level object too, which a reader that took it for
// the end of the text would pass over), the file is refused at its place,
// as any other stray byte, and stays as it was. Escaped, it is a text's
// character like any other.
TEST_F(HostFileFields, ANulByteIsRefusedWhereverItStands) {
    using namespace std::string_literals;
    // The s suffix keeps each embedded \0 in the std::string; a plain char pointer would end at
    // it. In the first and third rows, the 13 characters {"format": 1} or {"format": 1, put the
    // NUL at column 14. In the last row, the raw NUL sits at column 42, just after the "a" inside
    // the string.
    const struct {
        std::string text;
        const char* error;
    } rows[] = {
        {"{\"format\": 1}\0{\"more\": 1}"s, "not valid JSON at line 1, column 14"},
        {"{\"format\": 1}\n\0\n"s, "not valid JSON at line 2, column 1"},
        {"{\"format\": 1,\0 \"machine\": {}}"s, "not valid JSON at line 1, column 14"},
        {"{\"format\": 1, \"machine\": {\"host_name\": \"a\0b\"}}"s,
         "not valid JSON at line 1, column 42"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error);
        expectRefused(row.text, row.error);
    }
    write(R"({"format": 1, "machine": {"host_name": "a\u0000b"}})");
    const auto host = emulator::EmulatedHost::fromFile(file_);
    // The expected value is the three-character string a, NUL, b; the s suffix keeps the middle
    // byte.
    EXPECT_EQ(host->state()["machine"]["host_name"], "a\0b"s);
}

// The host loads a valid file and another run then rewrites it with a bad field. The next call
// must reload the file and refuse it with the same one-line message a first load would give.
TEST_F(HostFileFields, AReloadAfterAnotherProcessWroteABadFieldIsRefusedTheSameWay) {
    write(emulator::EmulatedHost::defaultHost().dump(2));
    // Loaded while the file is still valid, so the refusal below can only come from the reload.
    auto host = emulator::EmulatedHost::fromFile(file_);
    json state = emulator::EmulatedHost::defaultHost();
    state["machine"]["controllers"][0]["drives"][0]["port"] = "four";
    const std::string bad = state.dump(2);
    // Written through the lock and the write count, so the loaded host sees the change on its next
    // call.
    writeAsAnotherRun(bad);
    try {
        (void)host->getClassDevs(platform::InterfaceClass::StoragePort);
        ADD_FAILURE() << "reloaded";
    } catch (const platform::HostUnusable& e) {
        EXPECT_EQ(std::string(e.what()),
                  file_ + ": machine.controllers[0].drives[0].port: expected a whole number");
    }
    // The rewritten file stays as the other run left it.
    EXPECT_EQ(contents(), bad);
}

}  // namespace
}  // namespace host_file_fields_test

namespace host_file_fields_test {
namespace {

// Checks each nesting row: a refused row must match its message, and a loaded row must have a null
// error.
TEST_F(HostFileFields, ANestingDeeperThanAnyHostNeedsIsRefusedAsItIsRead) {
    for (const NestingRow& row : kNestingRows) {
        SCOPED_TRACE(row.text.substr(0, 80));
        write(row.text);
        try {
            // The host is kept in a variable so it stays alive until the end of the iteration.
            auto host = emulator::EmulatedHost::fromFile(file_);
            // Reaching this line means the file loaded, which is correct only for rows whose error
            // is null.
            EXPECT_EQ(row.error, nullptr) << "loaded";
        } catch (const platform::HostUnusable& e) {
            // A refusal of a row that should load prints the message and, as an ASSERT, ends the
            // test without running the remaining rows.
            ASSERT_NE(row.error, nullptr) << e.what();
            EXPECT_EQ(std::string(e.what()), file_ + ": " + row.error);
        }
        // Loaded or refused, the file must keep its exact bytes; a load alone writes nothing back.
        EXPECT_EQ(contents(), row.text);
    }
}

// A field a newer version added, nested as deep as any host may nest, is
// kept through a change.
TEST_F(HostFileFields, AFieldNestedAsDeepAsAllowedIsKeptThroughAChange) {
    // 63 lists under a top-level field make 64 levels, the deepest that still loads.
    json state = emulator::EmulatedHost::defaultHost();
    state["future"] = json::parse(nestedLists(63));
    write(state.dump());
    auto host = emulator::EmulatedHost::fromFile(file_);
    // Creating a registry key is a change the host writes back to its file. The next assertion
    // confirms that the write-back happened.
    platform::RegKey key = 0;
    ASSERT_EQ(host->regCreateKey("SOFTWARE\\Kivra\\Changed", 0, &key), platform::kErrorSuccess);
    (void)host->regCloseKey(key);
    ASSERT_TRUE(
        json::parse(contents())["machine"]["registry"].contains("SOFTWARE\\Kivra\\Changed"));
    // The write-back must keep the unknown deepest-allowed field exactly as it was loaded.
    EXPECT_EQ(json::parse(contents())["future"], state["future"]);
}

}  // namespace
}  // namespace host_file_fields_test
