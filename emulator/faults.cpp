#include "emulator/faults.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/controller_codes.h"
#include "emulator/driver.h"
#include "emulator/event_model.h"
#include "emulator/fields.h"

namespace emulator {

using nlohmann::json;

int64_t numberValue(const json& value, int64_t fallback) {
    // Read where the value is stored: the library's converting get() costs
    // a call of its own for every number of every host file read.
    if (const auto* number = value.get_ptr<const json::number_integer_t*>())
        return *number;
    if (const auto* number = value.get_ptr<const json::number_unsigned_t*>())
        return static_cast<int64_t>(*number);
    if (const auto* string = value.get_ptr<const json::string_t*>()) {
        const std::string& text = *string;
        char* end = nullptr;
        long long number = std::strtoll(text.c_str(), &end, 0);
        if (!text.empty() && end != nullptr && *end == '\0')
            return number;
    }
    return fallback;
}

int64_t numberField(const json& object, std::string_view key, int64_t fallback) {
    const json* field = member(object, key);
    return field != nullptr ? numberValue(*field, fallback) : fallback;
}

namespace {

// The numbers a rule's match may name, as bits.
enum MatchField : unsigned {
    kController = 1,
    kOpcode = 2,  // a request with a command: a firmware command or an older-family packet
    kTable = 4,
    kParameter = 8,
    kIoControl = 16,
};
constexpr unsigned kCommandFields = kController | kOpcode | kTable | kParameter;

// Each with the bits a request's number is compared by (matches).
constexpr struct {
    MatchField field;
    const char* name;
    int64_t mask;
} kMatchFields[] = {{kController, "controller", -1},
                    {kOpcode, "opcode", 0x1F},
                    {kTable, "table", 0x7FFF},
                    {kParameter, "parameter", -1},
                    {kIoControl, "code", -1}};

// The number of `field` a query carries; -1 where it carries none.
int64_t carried(const FaultQuery& q, MatchField field) {
    switch (field) {
        case kController:
            return q.controller;
        case kOpcode:
            return q.opcode;
        case kTable:
            return q.table;
        case kParameter:
            return q.parameter;
        case kIoControl:
            return q.code;
    }
    return -1;
}

bool matches(const json& match, const FaultQuery& q) {
    if (textField(match, "layer", "") != q.layer)
        return false;
    if (auto kind = match.find("kind");
        kind != match.end() &&
        (!kind->is_string() || kind->get_ref<const std::string&>() != q.kind))
        return false;
    for (const auto& each : kMatchFields) {
        const json* named = member(match, each.name);
        if (named == nullptr)
            continue;
        const int64_t value = carried(q, each.field);
        if (value < 0 || (numberValue(*named, -2) & each.mask) != (value & each.mask))
            return false;
    }
    return true;
}

// Whether a rule's short reply would cut the request's reply: a rule that
// cuts replies short passes by a reply no longer than its own, which it
// would leave whole, without counting it.
bool cutsReply(const json& rule, const FaultQuery& q) {
    const json* action = member(rule, "action");
    const json* shortReply = action != nullptr ? member(*action, "short_reply") : nullptr;
    return shortReply == nullptr || q.reply < 0 || numberValue(*shortReply, 0) < q.reply;
}

// Uses up one firing of the rule; false when it has none left, or when it
// still lets matching requests pass ("skip": so many matches go through
// before the rule fires, which makes the Nth matching request fail).
// `moved` is set when the rule's skip or count changed.
bool fire(json& rule, bool* moved) {
    const int64_t skip = numberField(rule, "skip", 0);
    if (skip > 0) {
        rule["skip"] = skip - 1;
        *moved = true;
        return false;
    }
    json& count = rule["count"];
    if (count.is_null() || count == "once") {
        count = 1;
    }
    if (count != "always") {
        int64_t left = numberField(rule, "count", 0);
        if (left <= 0)
            return false;
        count = left - 1;
    }
    rule["fired"] = numberField(rule, "fired", 0) + 1;
    *moved = true;
    return true;
}

// The controllers a kind of request reaches.
enum class Family { Any, Newer, Older };

// What a kind of call or request goes to: nothing but the machine (a
// device list, the registry), a device's open handle (a controller's, a
// disk's or a volume's), a disk to remove, or a controller's open handle
// alone (the driver's and the firmware's requests).
enum class Reach { Machine, Device, Disk, Controller };

// The longest reply of each kind, all that a short reply may cut: the
// envelope and what the driver answers after it in one of its own
// requests (the driver-information block, an event; a lock, unlock or
// commit answers in the envelope's ReturnCode alone), whatever the
// buffer it came in; a firmware command or an older-family packet with
// the longest data area of whole sectors (an older-family firmware
// download carries the whole image) that a DeviceIoControl buffer, of a
// 32-bit size, holds.
constexpr int64_t kNoReply = 0;
constexpr int64_t kEnvelopeReply = kSrbHeaderLength;
constexpr int64_t kDriverInfoReply = kSrbHeaderLength + kDriverInfoSize;
constexpr int64_t kEventReply = kSrbHeaderLength + kEventReplySize;

constexpr int64_t longestWithSectors(size_t fixed) {
    return static_cast<int64_t>(fixed + (UINT32_MAX - fixed) / kSectorSize * kSectorSize);
}
constexpr int64_t kFirmwareCommandReply = longestWithSectors(kSrbHeaderLength + kCommandLong);
constexpr int64_t kPacketReply = longestWithSectors(kPraneDataOffset);
static_assert(kFirmwareCommandReply == 4294967208 && kPacketReply == 4294966816,
              "the longest replies emulator/README.md names");

// Each kind of call or request a layer meets, with the numbers it carries
// (emulator/README.md, "Fault rules").
struct KindRow {
    std::string_view layer;
    std::string_view kind;
    unsigned fields;
    Family family;
    Reach reach;
    int64_t longestReply;
};

constexpr KindRow kKinds[] = {
    {"os", "open", kController, Family::Any, Reach::Device, kNoReply},
    {"os", "close", kController, Family::Any, Reach::Device, kNoReply},
    {"os", "ioctl", kController | kIoControl, Family::Any, Reach::Device, kNoReply},
    {"os", "class_devs", 0, Family::Any, Reach::Machine, kNoReply},
    {"os", "remove", kController, Family::Any, Reach::Disk, kNoReply},
    {"os", "registry", 0, Family::Any, Reach::Machine, kNoReply},
    {"driver", "driver_info", kController, Family::Any, Reach::Controller, kDriverInfoReply},
    {"driver", "event_first", kController, Family::Newer, Reach::Controller, kEventReply},
    {"driver", "event_last", kController, Family::Newer, Reach::Controller, kEventReply},
    {"driver", "event_next", kController, Family::Newer, Reach::Controller, kEventReply},
    {"driver", "event_previous", kController, Family::Newer, Reach::Controller, kEventReply},
    {"driver", "lock", kController, Family::Newer, Reach::Controller, kEnvelopeReply},
    {"driver", "unlock", kController, Family::Newer, Reach::Controller, kEnvelopeReply},
    {"driver", "commit", kController, Family::Newer, Reach::Controller, kEnvelopeReply},
    {"driver", "firmware", kCommandFields, Family::Newer, Reach::Controller, kFirmwareCommandReply},
    {"driver", "prane", kCommandFields, Family::Older, Reach::Controller, kPacketReply},
    {"firmware", "firmware", kCommandFields, Family::Newer, Reach::Controller, kNoReply},
    {"firmware", "prane", kCommandFields, Family::Older, Reach::Controller, kNoReply},
};

// The action keys each layer reads ("status" is read by none and accepted
// by all; the driver's are every other key).
constexpr struct {
    std::string_view layer;
    std::string_view keys[5];
} kActionKeys[] = {
    {"os", {"os_error"}},
    {"driver", {"os_error", "return_code", "short_reply", "code", "text"}},
    {"firmware", {"code", "text"}},
};

// Parameter gets and sets, the only commands that name a table and a
// parameter.
constexpr int64_t kGetParameter = 0x12;
constexpr int64_t kSetParameter = 0x13;
// What an older-family packet's status byte holds.
constexpr int64_t kMaxStatus = 0xFF;
constexpr int64_t kMaxOlderParameter = 0xFF;

// The host's controllers as the check reads them: how many there are, and
// the family of each one present.
class HostControllers {
  public:
    explicit HostControllers(const json* controllers) : list_(controllers) {}

    [[nodiscard]] size_t count() const { return list_ != nullptr ? list_->size() : 0; }
    [[nodiscard]] bool exists(int64_t index) const {
        return index >= 0 && static_cast<size_t>(index) < count();
    }
    [[nodiscard]] bool present(int64_t index) const {
        return exists(index) && flagField(at(index), "present", true);
    }
    [[nodiscard]] bool older(int64_t index) const {
        return exists(index) && numberField(at(index), "device_type", 2) == 1;
    }
    // Whether a present controller is of `family` (Any: of either).
    [[nodiscard]] bool anyPresent(Family family) const {
        for (size_t i = 0; i < count(); ++i) {
            const auto index = static_cast<int64_t>(i);
            if (present(index) &&
                (family == Family::Any || older(index) == (family == Family::Older)))
                return true;
        }
        return false;
    }

  private:
    [[nodiscard]] const json& at(int64_t index) const {
        return (*list_)[static_cast<size_t>(index)];
    }
    const json* list_;
};

// A rule as the check reads it: its layer, kind (empty when it names
// none), what requests of that kind carry and where they may go.
struct RuleView {
    const json& match;
    const json& action;
    std::string layer;
    std::string kind;
    unsigned fields = 0;
    Family family = Family::Any;
    unsigned reaches = 0;      // the Reach of its kinds, as bits
    int64_t longestReply = 0;  // the longest reply of its kinds
    int64_t controller = -1;   // the controller the rule names; -1 none
    bool meetsPacket = false;  // an older-family packet may meet the rule
    bool onlyPackets = false;  // only older-family packets meet its command numbers
};

constexpr unsigned reachBit(Reach reach) {
    return 1U << static_cast<unsigned>(reach);
}

const json& fieldOr(const json& object, const char* key, const json& fallback) {
    const json* field = member(object, key);
    return field != nullptr ? *field : fallback;
}

std::string shown(const json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

std::string ruleName(const RuleView& r) {
    std::string name = (r.layer == "os" ? "an " : "a ") + r.layer + " rule";
    return r.kind.empty() ? name : name + " of kind \"" + r.kind + "\"";
}

std::string familyName(bool older) {
    return older ? "older" : "newer";
}

std::string layerError(const json& match) {
    if (!match.is_object())
        return "match: missing";
    if (!match.contains("layer"))
        return "match.layer: missing";
    const std::string layer = textField(match, "layer", "");
    if (layer != "os" && layer != "driver" && layer != "firmware")
        return "match.layer: expected \"os\", \"driver\" or \"firmware\", not \"" + layer + "\"";
    return std::string();
}

// Fills in what the rule's kind carries (every kind of its layer when it
// names none); an error when the layer meets no such kind.
std::string readKind(RuleView& r) {
    r.kind = textField(r.match, "kind", "");
    bool known = false;
    for (const KindRow& row : kKinds) {
        if (row.layer != r.layer || (!r.kind.empty() && row.kind != r.kind))
            continue;
        known = true;
        r.fields |= row.fields;
        r.family = r.kind.empty() ? Family::Any : row.family;
        r.reaches |= reachBit(row.reach);
        r.longestReply = std::max(r.longestReply, row.longestReply);
    }
    if (!known)
        return "match.kind: \"" + r.kind + "\" is no kind of the " + r.layer + " layer";
    return std::string();
}

// The rule's controller and whether older-family packets may meet it: a
// driver or firmware rule of kind "prane", or of no kind on an older-family
// controller (any present, when it names none).
void readReach(RuleView& r, const HostControllers& host) {
    r.controller = numberField(r.match, "controller", -1);
    const bool packetKind = r.layer != "os" && (r.kind.empty() || r.kind == "prane");
    const bool olderOnly = r.kind == "prane" || host.older(r.controller);
    r.onlyPackets = packetKind && olderOnly;
    r.meetsPacket =
        packetKind && (olderOnly || (r.controller < 0 && host.anyPresent(Family::Older)));
}

// A number the match names that no request of its kind carries.
std::string matchFieldsError(const RuleView& r) {
    for (const auto& each : kMatchFields) {
        if (r.match.contains(each.name) && (r.fields & each.field) == 0)
            return std::string("match.") + each.name + ": not a field of " + ruleName(r);
    }
    const int64_t opcode = numberField(r.match, "opcode", -1) & 0x1F;
    if (r.match.contains("opcode") && opcode != kGetParameter && opcode != kSetParameter) {
        for (const char* name : {"table", "parameter"}) {
            if (r.match.contains(name))
                return std::string("match.") + name +
                       ": only a parameter get or set (opcode 0x12 or 0x13) has one";
        }
    }
    if (r.onlyPackets && numberField(r.match, "parameter", 0) > kMaxOlderParameter)
        return "match.parameter: " + shown(r.match.at("parameter")) +
               " is out of range (0 to 255) for an older-family request";
    return std::string();
}

std::string hostOf(size_t controllers) {
    if (controllers == 0)
        return "a host of no controllers";
    return "a host of " + std::to_string(controllers) +
           (controllers == 1 ? " controller" : " controllers");
}

// A controller the rule names that none of its kinds of call or request
// reaches: one the host lacks, one not present (its device is listed by no
// device list and opened by no path; a handle opened before fails every
// request), or one of a family its kind never goes to. The disks a rule
// of os "remove" meets name their controller themselves; the units a
// controller of the host makes bring it disks of its own.
std::string namedControllerError(const RuleView& r, const HostControllers& host,
                                 const json* disks) {
    if (r.controller < 0)
        return std::string();
    if ((r.reaches & reachBit(Reach::Disk)) != 0) {
        bool diskOf = host.exists(r.controller);
        for (size_t i = 0; !diskOf && disks != nullptr && i < disks->size(); ++i)
            diskOf = numberField((*disks)[i], "controller", -1) == r.controller;
        if (diskOf)
            return std::string();
    }
    const std::string named = "match.controller: ";
    if (!host.exists(r.controller))
        return named + "no controller " + std::to_string(r.controller) + " on " +
               hostOf(host.count());
    if (!host.present(r.controller))
        return named + "controller " + std::to_string(r.controller) +
               " is not present (\"present\": false): nothing reaches it";
    const bool older = host.older(r.controller);
    const bool wrong =
        (r.family == Family::Newer && older) || (r.family == Family::Older && !older);
    if (!wrong)
        return std::string();
    return named + "controller " + std::to_string(r.controller) + " is of the " +
           familyName(older) + " family, which gets no \"" + r.kind + "\" request";
}

// A driver or firmware rule that names no controller, on a host where no
// present controller gets its kind of request.
std::string hostFamilyError(const RuleView& r, const HostControllers& host) {
    if (r.controller >= 0 || r.reaches != reachBit(Reach::Controller) || host.anyPresent(r.family))
        return std::string();
    if (r.family == Family::Any)
        return (r.kind.empty() ? "match.layer" : "match.kind") +
               std::string(": no controller of the host is present, and only controllers get ") +
               (r.kind.empty() ? r.layer : "\"" + r.kind + "\"") + " requests";
    return "match.kind: no present controller of the host is of the " +
           familyName(r.family == Family::Older) + " family, the one that gets \"" + r.kind +
           "\" requests";
}

bool readsKey(std::string_view layer, std::string_view key) {
    for (const auto& each : kActionKeys) {
        if (each.layer == layer)
            return std::find(std::begin(each.keys), std::end(each.keys), key) !=
                   std::end(each.keys);
    }
    return false;
}

// An action key the rule's layer does not read (keys no layer reads are
// not the check's: a newer version's, or "status").
std::string unreadActionError(const RuleView& r) {
    for (const auto& item : r.action.items()) {
        const std::string& key = item.key();
        if (readsKey("driver", key) && !readsKey(r.layer, key))
            return "action." + key + ": not read by " + ruleName(r);
    }
    return std::string();
}

// A driver rule answers one failure (several at once where they go
// together) or cuts a reply short; one with no failure of its own (nor a
// "code" beside one) only counts the requests it meets ("fired"), which
// host files use to count. A newer-family ReturnCode whose upper half is
// the firmware's mark is no failure of the driver's: its library looks
// for the firmware's error in the command instead, which "code" answers.
std::string driverActionError(const RuleView& r) {
    const json& a = r.action;
    const bool fails = a.contains("os_error") || a.contains("return_code");
    if (a.contains("short_reply") && (fails || a.contains("code")))
        return "action.short_reply: not beside \"os_error\", \"return_code\" or \"code\", which "
               "fail the request";
    if (a.contains("short_reply") && numberField(a, "short_reply", 0) >= r.longestReply)
        return "action.short_reply: " + shown(a.at("short_reply")) + " cuts no reply of " +
               ruleName(r) + " (" + std::to_string(r.longestReply) + " bytes at most)";
    if (a.contains("return_code") &&
        static_cast<uint64_t>(numberField(a, "return_code", 0)) >> 16 == kDrvFirmwareError >> 16)
        return "action.return_code: " + shown(a.at("return_code")) +
               " is the firmware's error (0x8006 in the upper half), which \"code\" answers";
    if (a.contains("code") && !r.kind.empty() && (r.fields & kOpcode) == 0)
        return "action.code: a \"" + r.kind + "\" request carries no command to answer it in";
    if (a.contains("text") && !a.contains("code"))
        return "action.text: only beside \"code\"";
    return std::string();
}

// What an older-family packet cannot carry: its driver and its controller
// answer in the one status byte, which 0 leaves a success, and no text.
std::string packetActionError(const RuleView& r) {
    const json& a = r.action;
    if (!r.meetsPacket)
        return std::string();
    if (r.layer == "driver" && a.contains("return_code")) {
        const int64_t code = numberField(a, "return_code", 0);
        if (code > kMaxStatus)
            return "action.return_code: " + shown(a.at("return_code")) +
                   " is out of range (1 to 255) for an older-family request (its packet's status "
                   "byte)";
    }
    if (a.contains("code") && (numberField(a, "code", 0) & kMaxStatus) == 0)
        return "action.code: " + shown(a.at("code")) +
               " leaves an older-family packet's status byte (the code's low byte) 0";
    if (r.onlyPackets && a.contains("text"))
        return "action.text: an older-family controller answers no text";
    return std::string();
}

// A count the rule cannot fire by: a text but "once", "always" or a number.
std::string countError(const json& rule) {
    const json* count = member(rule, "count");
    if (count == nullptr || !count->is_string() || *count == "once" || *count == "always" ||
        numberValue(*count, -1) >= 0)
        return std::string();
    return "count: expected \"once\", \"always\" or a number of firings, not \"" + shown(*count) +
           "\"";
}

std::string ruleError(const json& rule, const HostControllers& host, const json* disks) {
    static const json kNone = json::object();
    static const json kMissing;
    const json& match = fieldOr(rule, "match", kMissing);
    if (std::string error = layerError(match); !error.empty())
        return error;
    const json& action = fieldOr(rule, "action", kNone);
    RuleView r{match, action.is_object() ? action : kNone, textField(match, "layer", ""), ""};
    std::string error = readKind(r);
    if (error.empty()) {
        readReach(r, host);
        error = matchFieldsError(r);
    }
    if (error.empty())
        error = namedControllerError(r, host, disks);
    if (error.empty())
        error = hostFamilyError(r, host);
    if (error.empty())
        error = unreadActionError(r);
    if (error.empty() && r.layer == "driver")
        error = driverActionError(r);
    if (error.empty())
        error = packetActionError(r);
    if (error.empty())
        error = countError(rule);
    return error;
}

// Whether every request `later` matches is one `first` matches too: the
// kind `first` names, if any, is the one `later` names, and each number
// it names `later` names alike.
bool matchesAllOf(const json& first, const json& later) {
    const std::string kind = textField(first, "kind", "");
    if (!kind.empty() && kind != textField(later, "kind", ""))
        return false;
    for (const auto& each : kMatchFields) {
        const json* named = member(first, each.name);
        if (named == nullptr)
            continue;
        const json* also = member(later, each.name);
        if (also == nullptr ||
            (numberValue(*named, -1) & each.mask) != (numberValue(*also, -2) & each.mask))
            return false;
    }
    return true;
}

// Whether the rule answers each request it matches, for good: its count
// "always", nothing to skip, and no short reply (which passes a shorter
// reply by).
bool answersForGood(const json& rule, const json& action) {
    const json* count = member(rule, "count");
    return count != nullptr && *count == "always" && numberField(rule, "skip", 0) == 0 &&
           member(action, "short_reply") == nullptr;
}

// Whether an os rule fails, first, every call of the device handles that
// the requests `later` matches are made through: every open of their
// controller, or every I/O control of the drivers' code sent to it. (An
// os rule names no number but the controller and the I/O control code.)
bool osRuleStops(const json& match, const json& later) {
    const std::string kind = textField(match, "kind", "");
    const std::string laterLayer = textField(later, "layer", "");
    const std::string laterKind = textField(later, "kind", "");
    const json* controller = member(match, "controller");
    if (controller != nullptr &&
        numberValue(*controller, -1) != numberField(later, "controller", -2))
        return false;
    const bool throughHandle = laterLayer != "os" || laterKind == "close" || laterKind == "ioctl";
    const bool failsOpens = (kind.empty() || kind == "open") && !match.contains("code");
    const bool failsIoctls = (kind.empty() || kind == "ioctl") &&
                             numberField(match, "code", kIoctlScsiMiniport) == kIoctlScsiMiniport;
    return (failsOpens && throughHandle) || (failsIoctls && laterLayer != "os");
}

// Whether `first`, answering every request it matches for good, leaves
// `later` none to fire on: an earlier rule of the same layer (the first
// that fires answers the request), an os rule that fails the calls
// `later`'s requests go through, or a driver rule that fails every request
// the firmware rule `later` matches before the firmware sees it.
bool shadows(const json& first, bool earlier, const json& later) {
    static const json kNone = json::object();
    const json& match = fieldOr(first, "match", kNone);
    const json& action = fieldOr(first, "action", kNone);
    const json& laterMatch = fieldOr(later, "match", kNone);
    if (!answersForGood(first, action))
        return false;
    const std::string layer = textField(match, "layer", "");
    const std::string laterLayer = textField(laterMatch, "layer", "");
    if (layer == laterLayer && earlier && matchesAllOf(match, laterMatch))
        return true;
    if (layer == "os")
        return osRuleStops(match, laterMatch);
    const bool fails = action.contains("os_error") || action.contains("return_code");
    return layer == "driver" && laterLayer == "firmware" && fails &&
           matchesAllOf(match, laterMatch);
}

// Whether a rule is spent: a count of 0 and nothing left to skip. It may
// stay in the list, though it fires no more.
bool spent(const json& rule) {
    const json* count = member(rule, "count");
    return count != nullptr && count->is_number() && numberValue(*count, 0) <= 0 &&
           numberField(rule, "skip", 0) <= 0;
}

// A rule that another rule, sound itself, leaves no request to fire on.
std::string shadowError(const json& faults, const std::vector<std::string>& errors, size_t index) {
    if (spent(faults[index]))
        return std::string();
    for (size_t i = 0; i < faults.size(); ++i) {
        if (i != index && errors[i].empty() && shadows(faults[i], i < index, faults[index]))
            return "match: no request is left to it: faults[" + std::to_string(i) +
                   "] answers every one it matches first, each time (\"count\": \"always\")";
    }
    return std::string();
}

}  // namespace

std::string faultRulesError(const json& state) {
    const json* faults = member(state, "faults");
    if (faults == nullptr || !faults->is_array())
        return std::string();
    const HostControllers host(controllersOf(state));
    const json* machine = member(state, "machine");
    const json* disks = machine != nullptr ? member(*machine, "disks") : nullptr;
    if (disks != nullptr && !disks->is_array())
        disks = nullptr;
    std::vector<std::string> errors;
    errors.reserve(faults->size());
    for (const json& rule : *faults)
        errors.push_back(ruleError(rule, host, disks));
    for (size_t i = 0; i < faults->size(); ++i) {
        const std::string error = errors[i].empty() ? shadowError(*faults, errors, i) : errors[i];
        if (!error.empty())
            return "faults[" + std::to_string(i) + "]." + error;
    }
    return std::string();
}

bool anyLiveFault(const json& state) {
    const json* faults = member(state, "faults");
    if (faults == nullptr || !faults->is_array())
        return false;
    return std::any_of(faults->begin(), faults->end(),
                       [](const json& rule) { return rule.is_object() && !spent(rule); });
}

json takeFault(json& state, const FaultQuery& query, bool* stateChanged) {
    bool moved = false;
    json action;
    auto it = state.find("faults");
    if (it != state.end() && it->is_array()) {
        for (json& rule : *it) {
            const json* match = member(rule, "match");
            if (match == nullptr || !matches(*match, query) || !cutsReply(rule, query))
                continue;
            if (fire(rule, &moved)) {
                action = rule.value("action", json::object());
                break;
            }
        }
    }
    if (stateChanged != nullptr)
        *stateChanged = moved;
    return action;
}

}  // namespace emulator
