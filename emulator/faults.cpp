#include "emulator/faults.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "emulator/fields.h"

namespace emulator {

using nlohmann::json;

int64_t numberValue(const json& value, int64_t fallback) {
    if (value.is_number_integer())
        return value.get<int64_t>();
    if (value.is_number_unsigned())
        return static_cast<int64_t>(value.get<uint64_t>());
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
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

bool matches(const json& match, const FaultQuery& q) {
    if (textField(match, "layer", "") != q.layer)
        return false;
    if (auto kind = match.find("kind");
        kind != match.end() &&
        (!kind->is_string() || kind->get_ref<const std::string&>() != q.kind))
        return false;
    struct Key {
        const char* name;
        int64_t value;
        int64_t mask;
    };
    const Key keys[] = {{"controller", q.controller, -1},
                        {"opcode", q.opcode, 0x1F},
                        {"table", q.table, 0x7FFF},
                        {"parameter", q.parameter, -1},
                        {"code", q.code, -1}};
    for (const Key& k : keys) {
        if (!match.contains(k.name))
            continue;
        int64_t wanted = numberField(match, k.name, -2);
        if (k.value < 0 || (wanted & k.mask) != (k.value & k.mask))
            return false;
    }
    return true;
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

// The numbers a rule's match may name, as bits.
enum MatchField : unsigned {
    kController = 1,
    kOpcode = 2,  // a request with a command: a firmware command or an older-family packet
    kTable = 4,
    kParameter = 8,
    kIoControl = 16,
};
constexpr unsigned kCommandFields = kController | kOpcode | kTable | kParameter;

constexpr struct {
    MatchField field;
    const char* name;
} kMatchFields[] = {{kController, "controller"},
                    {kOpcode, "opcode"},
                    {kTable, "table"},
                    {kParameter, "parameter"},
                    {kIoControl, "code"}};

// The controllers a kind of request reaches.
enum class Family { Any, Newer, Older };

// Each kind of call or request a layer meets, with the numbers it carries
// (emulator/README.md, "Fault rules").
struct KindRow {
    std::string_view layer;
    std::string_view kind;
    unsigned fields;
    Family family;
};

constexpr KindRow kKinds[] = {
    {"os", "open", kController, Family::Any},
    {"os", "close", kController, Family::Any},
    {"os", "ioctl", kController | kIoControl, Family::Any},
    {"os", "class_devs", 0, Family::Any},
    {"os", "remove", kController, Family::Any},
    {"os", "registry", 0, Family::Any},
    {"driver", "driver_info", kController, Family::Any},
    {"driver", "event_first", kController, Family::Newer},
    {"driver", "event_last", kController, Family::Newer},
    {"driver", "event_next", kController, Family::Newer},
    {"driver", "event_previous", kController, Family::Newer},
    {"driver", "lock", kController, Family::Newer},
    {"driver", "unlock", kController, Family::Newer},
    {"driver", "commit", kController, Family::Newer},
    {"driver", "firmware", kCommandFields, Family::Newer},
    {"driver", "prane", kCommandFields, Family::Older},
    {"firmware", "firmware", kCommandFields, Family::Newer},
    {"firmware", "prane", kCommandFields, Family::Older},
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

// A rule as the check reads it: its layer, kind (empty when it names
// none), what requests of that kind carry and where they may go.
struct RuleView {
    const json& match;
    const json& action;
    std::string layer;
    std::string kind;
    unsigned fields = 0;
    Family family = Family::Any;
    int64_t controller = -1;   // the controller the rule names; -1 none
    bool namedOlder = false;   // that controller is of the older family
    bool meetsPacket = false;  // an older-family packet may meet the rule
    bool onlyPackets = false;  // only older-family packets meet its command numbers
};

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

bool isOlderController(const json* controllers, int64_t index) {
    return controllers != nullptr && index >= 0 &&
           static_cast<size_t>(index) < controllers->size() &&
           numberField((*controllers)[static_cast<size_t>(index)], "device_type", 2) == 1;
}

bool anyOlderController(const json* controllers) {
    for (size_t i = 0; controllers != nullptr && i < controllers->size(); ++i) {
        if (isOlderController(controllers, static_cast<int64_t>(i)))
            return true;
    }
    return false;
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
    }
    if (!known)
        return "match.kind: \"" + r.kind + "\" is no kind of the " + r.layer + " layer";
    return std::string();
}

// The rule's controller and whether older-family packets may meet it: a
// driver or firmware rule of kind "prane", or of no kind on an older-family
// controller (any, when it names none).
void readReach(RuleView& r, const json* controllers) {
    r.controller = numberField(r.match, "controller", -1);
    r.namedOlder = isOlderController(controllers, r.controller);
    const bool packetKind = r.layer != "os" && (r.kind.empty() || r.kind == "prane");
    const bool olderOnly = r.kind == "prane" || r.namedOlder;
    r.onlyPackets = packetKind && olderOnly;
    r.meetsPacket =
        packetKind && (olderOnly || (r.controller < 0 && anyOlderController(controllers)));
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

// A controller the rule's kind of request never goes to.
std::string familyError(const RuleView& r, const json* controllers) {
    if (r.controller < 0 || controllers == nullptr ||
        static_cast<size_t>(r.controller) >= controllers->size())
        return std::string();
    const bool wrong =
        (r.family == Family::Newer && r.namedOlder) || (r.family == Family::Older && !r.namedOlder);
    if (!wrong)
        return std::string();
    return "match.controller: controller " + std::to_string(r.controller) + " is of the " +
           (r.namedOlder ? "older" : "newer") + " family, which gets no \"" + r.kind + "\" request";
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
// together) or cuts the reply short; one with none of them only counts
// the requests it meets ("fired"), which host files use to count.
std::string driverActionError(const RuleView& r) {
    const json& a = r.action;
    const bool fails = a.contains("os_error") || a.contains("return_code");
    if (a.contains("short_reply") && (fails || a.contains("code")))
        return "action.short_reply: not beside \"os_error\", \"return_code\" or \"code\", which "
               "fail the request";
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

std::string ruleError(const json& rule, const json* controllers) {
    static const json kNone = json::object();
    static const json kMissing;
    const json& match = fieldOr(rule, "match", kMissing);
    if (std::string error = layerError(match); !error.empty())
        return error;
    const json& action = fieldOr(rule, "action", kNone);
    RuleView r{match, action.is_object() ? action : kNone, textField(match, "layer", ""), ""};
    std::string error = readKind(r);
    if (error.empty()) {
        readReach(r, controllers);
        error = matchFieldsError(r);
    }
    if (error.empty())
        error = familyError(r, controllers);
    if (error.empty())
        error = unreadActionError(r);
    if (error.empty() && r.layer == "driver")
        error = driverActionError(r);
    if (error.empty())
        error = packetActionError(r);
    return error;
}

}  // namespace

std::string faultRulesError(const json& state) {
    const json* faults = member(state, "faults");
    if (faults == nullptr || !faults->is_array())
        return std::string();
    const json* controllers = controllersOf(state);
    for (size_t i = 0; i < faults->size(); ++i) {
        const std::string error = ruleError((*faults)[i], controllers);
        if (!error.empty())
            return "faults[" + std::to_string(i) + "]." + error;
    }
    return std::string();
}

bool anyLiveFault(const json& state) {
    auto it = state.find("faults");
    if (it == state.end() || !it->is_array())
        return false;
    for (const json& rule : *it) {
        // Spent: a count of 0 (or less) and nothing left to skip; any
        // other count ("once", "always", absent, a number left) fires.
        auto count = rule.is_object() ? rule.find("count") : rule.end();
        const bool spent = rule.is_object() && count != rule.end() && count->is_number() &&
                           numberField(rule, "count", 0) <= 0 && numberField(rule, "skip", 0) <= 0;
        if (rule.is_object() && !spent)
            return true;
    }
    return false;
}

json takeFault(json& state, const FaultQuery& query, bool* stateChanged) {
    bool moved = false;
    json action;
    auto it = state.find("faults");
    if (it != state.end() && it->is_array()) {
        for (json& rule : *it) {
            if (!rule.is_object() || !matches(rule.value("match", json()), query))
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
