#include "emulator/member_loss.h"

#include <algorithm>
#include <bitset>
#include <set>
#include <string>
#include <vector>

#include "emulator/faults.h"
#include "emulator/fields.h"
#include "emulator/prane_firmware.h"
#include "emulator/unit_model.h"

namespace emulator {

using nlohmann::json;

namespace {

std::string stateOf(const json& node) {
    return textField(node, "state", "ok");
}

// The states whose "member" names the member they concern: that member
// serves no data (yet).
bool concernsMember(const std::string& state) {
    return state == "degraded" || state == "rebuilding" || state == "recovery" ||
           state == "inoperable";
}

void setState(json& node, const char* state, int64_t member) {
    node["state"] = state;
    node["member"] = member;
    node.erase("progress");
    node.erase("paused");
}

// A verify or an initialisation stops where it is; a unit whose
// initialisation stopped is not initialised.
void endCheck(json& node) {
    const std::string state = stateOf(node);
    if (state != "verifying" && state != "initializing")
        return;
    if (state == "initializing")
        node["initialized"] = false;
    node["state"] = "ok";
    node.erase("progress");
    node.erase("paused");
}

// The members an element of `type` with `members` member drives can be
// short of and still serve its data.
size_t tolerance(const std::string& type, size_t members) {
    if (type == "raid1")
        return members > 0 ? members - 1 : 0;
    if (type == "raid5")
        return 1;
    if (type == "raid6")
        return 2;
    return 0;
}

// One array element: its states (its own first, then a RAID-6 element's
// extensions), its members (true: no drive; the lost one among them),
// the one it lost, and `offset`, what its states add to a member's index
// within the element when they name it.
struct Element {
    std::vector<json*> states;
    std::vector<bool> missing;
    size_t lost = 0;
    size_t tolerance = 0;
    int64_t offset = 0;
};

// Answers whether the element still serves its data.
bool loseElementMember(const Element& e) {
    std::set<int64_t> out;
    for (size_t i = 0; i < e.missing.size(); ++i) {
        if (e.missing[i])
            out.insert(static_cast<int64_t>(i));
    }
    json* target = nullptr;
    for (json* node : e.states) {
        const std::string state = stateOf(*node);
        if (state == "inoperable")
            return false;
        if (!concernsMember(state))
            continue;
        const int64_t member = numberField(*node, "member", -1) - e.offset;
        if (member >= 0 && static_cast<size_t>(member) < e.missing.size())
            out.insert(member);
        if (member == static_cast<int64_t>(e.lost) && target == nullptr)
            target = node;
    }
    for (json* node : e.states)
        endCheck(*node);
    const int64_t named = static_cast<int64_t>(e.lost) + e.offset;
    if (out.size() > e.tolerance) {
        setState(*e.states.front(), "inoperable", named);
        return false;
    }
    // A rebuild onto the drive that left ends: the element is short of it
    // again.
    if (target != nullptr) {
        setState(*target, "degraded", named);
        return true;
    }
    for (json* node : e.states) {
        if (!concernsMember(stateOf(*node))) {
            setState(*node, "degraded", named);
            return true;
        }
    }
    // Every state is taken by another member (a mirror of three short of
    // two): the element goes on as it is.
    return true;
}

std::vector<bool> missingOf(const json& members, size_t first, size_t count) {
    std::vector<bool> missing;
    for (size_t i = first; i < first + count && i < members.size(); ++i)
        missing.push_back(!members[i].is_number_integer());
    return missing;
}

// The indexes of the members on the ports that `lost` names, which become
// null; with `missing`, the members that are null already as well.
template <typename Lost>
std::vector<size_t> takeMembers(json& unit, Lost lost, bool missing) {
    std::vector<size_t> taken;
    auto members = unit.find("members");
    if (members == unit.end() || !members->is_array())
        return taken;
    for (size_t i = 0; i < members->size(); ++i) {
        json& m = (*members)[i];
        if (m.is_number_integer() && lost(m.get<int64_t>())) {
            m = nullptr;
            taken.push_back(i);
        } else if (missing && m.is_null()) {
            taken.push_back(i);
        }
    }
    return taken;
}

bool loseFlat(json& unit, const std::string& type, size_t index) {
    const json& members = unit["members"];
    Element e;
    e.states.push_back(&unit);
    if (type == "raid6") {
        // The extension a RAID-6 unit has by default keeps a state too.
        if (!unit.contains("extensions") && !unit.contains("extension"))
            unit["extension"] = json::object();
        json& extensions = unit.contains("extensions") ? unit["extensions"] : unit["extension"];
        if (extensions.is_array()) {
            for (json& x : extensions)
                e.states.push_back(&x);
        } else if (extensions.is_object()) {
            e.states.push_back(&extensions);
        }
    }
    e.missing = missingOf(members, 0, members.size());
    e.lost = index;
    e.tolerance = tolerance(type, members.size());
    return loseElementMember(e);
}

// The newer family: the subunit that held the member runs on its own
// state; a verify or an initialisation of the others ends with it.
bool loseNestedOwn(json& unit, const std::string& type, size_t index) {
    const size_t group = static_cast<size_t>(
        std::max<int64_t>(numberField(unit, "group", type == "raid10" ? 2 : 3), 1));
    const json& members = unit["members"];
    const size_t count = (members.size() + group - 1) / group;
    json& subunits = unit["subunits"];
    if (!subunits.is_array())
        subunits = json::array();
    json shared = json::object();
    for (const char* key : {"state", "progress", "paused", "member"}) {
        if (unit.contains(key))
            shared[key] = unit[key];
    }
    while (subunits.size() < count)
        subunits.push_back(shared);
    // The unit's status follows its subunits from now on.
    for (const char* key : {"state", "progress", "paused", "member"})
        unit.erase(key);
    const size_t hit = index / group;
    for (size_t i = 0; i < subunits.size(); ++i) {
        if (i != hit && subunits[i].is_object())
            endCheck(subunits[i]);
    }
    if (!subunits[hit].is_object())
        subunits[hit] = json::object();
    Element e;
    e.states.push_back(&subunits[hit]);
    e.missing = missingOf(members, hit * group, group);
    e.lost = index % group;
    e.tolerance = tolerance(type == "raid10" ? "raid1" : "raid5", e.missing.size());
    return loseElementMember(e);
}

// The older family: the unit's one state names the member it concerns,
// over the whole member list. The mirror that held the member runs short
// of it on a state of its own, the others keep theirs (a verify or an
// initialisation of the unit ends on all of them), and the unit's one
// state sums them up (emulator/prane_firmware.h).
bool loseNestedShared(json& unit, size_t index) {
    endCheck(unit);
    if (auto given = unit.find("subunits"); given != unit.end() && given->is_array()) {
        for (json& s : *given) {
            if (s.is_object())
                endCheck(s);
        }
    }
    splitPraneMirrors(unit);
    const size_t first = index / 2 * 2;
    Element e;
    e.states.push_back(&unit["subunits"][index / 2]);
    e.missing = missingOf(unit["members"], first, 2);
    e.lost = index - first;
    e.tolerance = tolerance("raid1", e.missing.size());
    e.offset = static_cast<int64_t>(first);
    const bool serves = loseElementMember(e);
    summarisePraneMirrors(unit);
    return serves;
}

bool loseIndex(json& unit, size_t index, SubunitStates subunits) {
    const std::string type = textField(unit, "type", "single");
    if (type == "raid10" || type == "raid50") {
        return subunits == SubunitStates::Own ? loseNestedOwn(unit, type, index)
                                              : loseNestedShared(unit, index);
    }
    return loseFlat(unit, type, index);
}

// The layouts of a migrating unit, as emulator/unit_model.cpp reads them.
std::vector<json*> layoutsOf(json& unit) {
    std::vector<json*> layouts;
    if (auto list = unit.find("layouts"); list != unit.end() && list->is_array()) {
        for (json& layout : *list)
            layouts.push_back(&layout);
        return layouts;
    }
    for (const char* key : {"source", "destination"}) {
        if (auto it = unit.find(key); it != unit.end())
            layouts.push_back(&*it);
    }
    return layouts;
}

// A migration goes on over layouts that run degraded; a layout that
// cannot serve its data any more takes the unit down.
template <typename Take>
bool loseMigrating(json& unit, Take take, SubunitStates subunits, bool* held) {
    bool serves = true;
    for (json* layout : layoutsOf(unit)) {
        if (!layout->is_object())
            continue;
        for (size_t index : take(*layout)) {
            *held = true;
            serves = loseIndex(*layout, index, subunits) && serves;
        }
    }
    if (!serves && stateOf(unit) != "inoperable")
        setState(unit, "inoperable", 0);
    return serves;
}

// The unit (every layout of a migrating one) loses the members that
// `take` names and makes null; answers whether there were any.
template <typename Take>
bool loseTaken(json& unit, Take take, SubunitStates subunits) {
    if (!unit.is_object())
        return false;
    bool held = false;
    if (textField(unit, "type", "single") == "migrating") {
        loseMigrating(unit, take, subunits, &held);
        return held;
    }
    for (size_t index : take(unit)) {
        held = true;
        loseIndex(unit, index, subunits);
    }
    return held;
}

// Whether every member a unit names has its drive: most units of a host
// file, which then need nothing more (a migrating unit's members are in
// its layouts: it is looked at whole).
template <size_t kPorts>
bool allMembersFound(const json& unit, const std::bitset<kPorts>& found) {
    auto members = unit.find("members");
    if (members == unit.end() || !members->is_array())
        return false;
    return std::all_of(members->begin(), members->end(), [&](const json& member) {
        if (!member.is_number_integer())
            return true;  // a null member: lost already
        const int64_t port = member.get<int64_t>();
        return port >= 0 && port < static_cast<int64_t>(kPorts) && found[static_cast<size_t>(port)];
    });
}

bool notFound(const DriveFound& found, int64_t port) {
    return port < 0 || !found(static_cast<uint64_t>(port));
}

}  // namespace

bool loseMemberOnPort(json& unit, uint64_t port, SubunitStates subunits) {
    auto onPort = [&](int64_t member) {
        return member >= 0 && static_cast<uint64_t>(member) == port;
    };
    return loseTaken(
        unit, [&](json& layout) { return takeMembers(layout, onPort, false); }, subunits);
}

bool loseMembersNotFound(json& unit, const DriveFound& found, SubunitStates subunits) {
    auto gone = [&](int64_t member) { return notFound(found, member); };
    return loseTaken(
        unit, [&](json& layout) { return takeMembers(layout, gone, false); }, subunits);
}

void loseMissingMembers(json& unit, const DriveFound& found, SubunitStates subunits) {
    auto gone = [&](int64_t member) { return notFound(found, member); };
    loseTaken(
        unit, [&](json& layout) { return takeMembers(layout, gone, true); }, subunits);
}

bool loseMembersOfGoneDrives(json& state) {
    json* controllers = controllersOf(state);
    if (controllers == nullptr)
        return false;
    constexpr size_t kPorts = 128;
    bool changed = false;
    for (json& ctl : *controllers) {
        if (!ctl.is_object())
            continue;
        auto units = ctl.find("units");
        if (units == ctl.end() || !units->is_array() || units->empty())
            continue;
        // The first description of a port is its drive, as the firmware
        // reads it.
        std::bitset<kPorts> described;
        std::bitset<kPorts> found;
        if (auto drives = ctl.find("drives"); drives != ctl.end() && drives->is_array()) {
            for (const json& drive : *drives) {
                const int64_t port = numberField(drive, "port", -1);
                if (port < 0 || port >= static_cast<int64_t>(kPorts))
                    continue;
                const size_t at = static_cast<size_t>(port);
                if (described[at])
                    continue;
                described[at] = true;
                found[at] = driveFound(drive);
            }
        }
        const SubunitStates subunits =
            numberField(ctl, "device_type", 2) == 1 ? SubunitStates::Shared : SubunitStates::Own;
        const DriveFound onPort = [&](uint64_t port) { return port < kPorts && found[port]; };
        for (json& unit : *units) {
            if (!allMembersFound(unit, found))
                changed = loseMembersNotFound(unit, onPort, subunits) || changed;
        }
    }
    return changed;
}

}  // namespace emulator
