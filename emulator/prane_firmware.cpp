/*
 * Emulates a RAID controller's firmware over a JSON model of the controller: its units, the drives
 * on its ports, drives taken off their ports, queued events and settings. executePraneTask picks a
 * handler by the low five bits of packet byte 0. Each handler reads the packet and data buffer,
 * edits the JSON, and reports a status code and whether the model changed. The derive functions
 * and answerPraneProgress read the same JSON back as a unit state byte, a binary descriptor and
 * task progress. RAID-10 mirrors take their state from the unit unless they keep their own in
 * "subunits"; code that changes one mirror first calls splitPraneMirrors and then
 * summarisePraneMirrors.
 */
#include "emulator/prane_firmware.h"

#include <algorithm>
#include <string>
#include <vector>

#include "emulator/controller_codes.h"
#include "emulator/controller_model.h"
#include "emulator/faults.h"
#include "emulator/fields.h"
#include "emulator/member_loss.h"
#include "emulator/unit_model.h"

namespace emulator {

using nlohmann::json;

namespace {

// Descriptor layout (the controller's UnitTable parameter 6).
constexpr size_t kDescSize = 512;
// Offset of the first member record, both in an array descriptor and inside a mirror record; a
// single-drive descriptor ends here.
constexpr size_t kMembers = 12;
// Length of one member record as putMember writes it.
constexpr size_t kMemberSize = 12;
// Offset of the RAID-10 per-mirror status bytes, one per mirror, running up to kSubunits.
constexpr size_t kSubunitStatus = 14;
// Offset of the first RAID-10 mirror record.
constexpr size_t kSubunits = 24;
// Length of a mirror record: a 12-byte header plus two member records of 12 bytes each.
constexpr size_t kSubunitSize = 36;
// Subtracted from the smallest member drive's capacity before a unit is sized; a drive no larger
// than this gives a usable size of 0.
constexpr uint64_t kReserved = 2048;
// Port value of a member without a valid port; it is also the port byte of a single-drive
// descriptor that has no members.
constexpr uint8_t kNoPort = 255;
// Unit numbers run from 0 to 15; lowestFreeUnit answers 0xFF when all 16 are taken.
constexpr size_t kMaxUnits = 16;
// Ports run from 0 to 15; a member outside this range reads as kNoPort, and port scans test only
// the low 16 mask bits.
constexpr size_t kMaxPorts = 16;
// Length of the error-log answer to opcode 0x19.
constexpr size_t kErrorLogSize = 32768;

// Controller codes of refused commands (status byte, byte 5).
constexpr uint16_t kInvalidUnit = 0x00CB;
constexpr uint16_t kUnsupported = kPraneUnsupportedCommand;
constexpr uint16_t kBadDescriptor = 0x31C4;
constexpr uint16_t kBadConfiguration = 0x31DB;
constexpr uint16_t kNoDrive = 0x41C4;
constexpr uint16_t kDriveBusy = 0x42C4;
constexpr uint16_t kNotMember = 0x3EC1;

// The unit types of the host file and their descriptor codes.
struct TypeName {
    const char* name;
    uint8_t code;
};
// Only these seven codes are accepted; typeName answers nullptr for any other code.
constexpr TypeName kTypes[] = {{"raid0", 0},   {"raid1", 2},  {"raid5", 5}, {"raid10", 6},
                               {"single", 12}, {"spare", 13}, {"jbod", 15}};

// A unit without "type" counts as single (code 12); an unknown name gives 0xFF, which none of the
// type tests match.
uint8_t typeCode(const json& unit) {
    const std::string name = textField(unit, "type", "single");
    for (const TypeName& t : kTypes) {
        if (name == t.name)
            return t.code;
    }
    return 0xFF;
}

// Inverse of typeCode; createUnit refuses the nullptr it gets for an unlisted code as a bad
// descriptor.
const char* typeName(uint8_t code) {
    for (const TypeName& t : kTypes) {
        if (t.code == code)
            return t.name;
    }
    return nullptr;
}

// RAID-0, RAID-1 and RAID-5 share the flat descriptor layout with one member record per member;
// RAID-10 has its own mirror layout.
bool isArray(uint8_t code) {
    return code == 0 || code == 2 || code == 5;
}
// Only these types may lose a member: removeDrive refuses the others, and attachReplacement
// accepts only these as targets.
bool isRedundant(uint8_t code) {
    return code == 2 || code == 5 || code == 6;
}

// The raw state bytes: the top of each range, with bit 1 set while the
// task runs (clear when paused) and bit 0 when Windows sees the unit.
struct StateByte {
    const char* state;
    uint8_t base;
};
// Example: a running rebuild on a unit Windows sees reads 220 | 2 | 1 = 223.
constexpr StateByte kStates[] = {
    {"ok", 252}, {"verifying", 248}, {"initializing", 244}, {"degraded", 236}, {"rebuilding", 220}};
// Base for any state not listed, such as "inoperable", so its byte is 0x10 plus the task and
// visibility bits.
constexpr uint8_t kOtherState = 0x10;

uint8_t stateBase(const std::string& state) {
    for (const StateByte& s : kStates) {
        if (state == s.state)
            return s.base;
    }
    return kOtherState;
}

std::string stateOf(const json& unit) {
    return textField(unit, "state", "ok");
}

bool paused(const json& unit) {
    return flagField(unit, "paused", false);
}

// Keeps one entry per listed member, in order, so indices match the flat member list. A member
// that is not an integer in [0, 16) becomes kNoPort, so [3, null, 20] gives [3, 255, 255]. A
// missing or non-array "members" gives an empty list.
std::vector<uint8_t> portsOf(const json& unit) {
    std::vector<uint8_t> ports;
    auto it = unit.find("members");
    if (it == unit.end() || !it->is_array())
        return ports;
    for (const json& m : *it) {
        const bool isPort = m.is_number_integer() && m.get<int64_t>() >= 0 &&
                            m.get<int64_t>() < static_cast<int64_t>(kMaxPorts);
        ports.push_back(isPort ? static_cast<uint8_t>(m.get<int64_t>()) : kNoPort);
    }
    return ports;
}

// Reads 0 when the port has no drive and 255 when the drive record has no "status"; a port
// detection erases the status of a drive it finds, so 255 is what portFree requires.
uint8_t driveStatus(const json& ctl, uint64_t port) {
    const json* d = driveOnPort(ctl, port);
    return d == nullptr ? 0 : static_cast<uint8_t>(numberField(*d, "status", 255));
}

// A port without a drive, or a drive without "capacity", reads 0, which then becomes the smallest
// capacity in sizesOf.
uint64_t driveCapacity(const json& ctl, uint64_t port) {
    const json* d = driveOnPort(ctl, port);
    return d == nullptr ? 0 : static_cast<uint64_t>(numberField(*d, "capacity", 0));
}

uint8_t rawState(const json& unit) {
    // A "status_byte" of 0 or more replaces the derived byte; only its low 8 bits are kept.
    const int64_t given = numberField(unit, "status_byte", -1);
    if (given >= 0)
        return static_cast<uint8_t>(given);
    // Example: a paused verify on a unit hidden from Windows stays 248, and a running verify on a
    // visible unit reads 251.
    uint8_t raw = stateBase(stateOf(unit));
    if (!paused(unit))
        raw |= 2;
    if (flagField(unit, "os_visible", true))
        raw |= 1;
    return raw;
}

// The member index that a degraded or rebuilding state concerns: its
// "member", else the first missing member, else 0.
int64_t concernedMember(const json& unit) {
    const int64_t named = numberField(unit, "member", -1);
    if (named >= 0)
        return named;
    // A missing member shows as a kNoPort entry, so members [0, null, 2] make member 1 the
    // concerned one.
    const std::vector<uint8_t> ports = portsOf(unit);
    for (size_t i = 0; i < ports.size(); ++i) {
        if (ports[i] == kNoPort)
            return static_cast<int64_t>(i);
    }
    return 0;
}

// Only these states name a member; degradedBits, praneMirrorState and startRebuild act on that
// member.
bool concernsMember(const json& unit) {
    const std::string state = stateOf(unit);
    return state == "degraded" || state == "rebuilding";
}

// States that count as a running task: they carry progress, and only these can be paused.
bool isTask(const std::string& state) {
    return state == "verifying" || state == "initializing" || state == "rebuilding";
}

// The unit's state and those its mirrors keep of their own.
template <typename Visit>
void forEachState(json& unit, Visit visit) {
    // The unit is visited first, then each object in "subunits"; any other entries are skipped.
    visit(unit);
    auto subunits = unit.find("subunits");
    if (subunits == unit.end() || !subunits->is_array())
        return;
    for (json& s : *subunits) {
        if (s.is_object())
            visit(s);
    }
}

// A mirror pairs members 2i and 2i+1; an odd count leaves a last mirror of one member, so 5
// members give 3 mirrors.
size_t mirrorCount(const json& unit) {
    return (portsOf(unit).size() + 1) / 2;
}

// The degraded-member bitmap over the flat member list: the missing
// members and those the unit's states concern (a RAID-10's, each mirror's).
uint16_t degradedBits(const json& unit) {
    uint16_t bits = 0;
    const std::vector<uint8_t> ports = portsOf(unit);
    // Bits above 15 are dropped to fit the 16-bit field at descriptor byte 3. Example: members [0,
    // null, 2] give 0x0002.
    for (size_t i = 0; i < ports.size() && i < 16; ++i) {
        if (ports[i] == kNoPort)
            bits |= static_cast<uint16_t>(1u << i);
    }
    auto mark = [&](int64_t member) {
        if (member >= 0 && member < 16)
            bits |= static_cast<uint16_t>(1u << member);
    };
    // A RAID-10 marks each mirror's concerned member by its flat index, so mirror i owns bits 2i
    // and 2i+1; descriptorOf splits these bits out per mirror record.
    if (typeCode(unit) == 6) {
        for (size_t i = 0; i < mirrorCount(unit); ++i) {
            const json mirror = praneMirrorState(unit, i);
            if (concernsMember(mirror))
                mark(numberField(mirror, "member", -1));
        }
    } else if (concernsMember(unit)) {
        mark(concernedMember(unit));
    }
    return bits;
}

// Capacity of the unit and of each member record.
struct Sizes {
    // Whole unit capacity.
    uint64_t unit = 0;
    // Capacity written into each member record.
    uint64_t member = 0;
    // Capacity of each RAID-10 mirror; 0 for other types.
    uint64_t subunit = 0;
};

Sizes sizesOf(const json& ctl, const json& unit) {
    Sizes s;
    const uint8_t code = typeCode(unit);
    const std::vector<uint8_t> ports = portsOf(unit);
    // Smallest capacity among the members that have a port; members without one are skipped.
    uint64_t smallest = 0;
    bool any = false;
    for (uint8_t p : ports) {
        if (p == kNoPort)
            continue;
        const uint64_t c = driveCapacity(ctl, p);
        smallest = !any || c < smallest ? c : smallest;
        any = true;
    }
    // Usable capacity of one member after the reserve.
    const uint64_t u = smallest > kReserved ? smallest - kReserved : 0;
    // The stripe is an exponent with default 7; a data width shifted left by it gives one stripe
    // row.
    const uint64_t stripe = static_cast<uint64_t>(numberField(unit, "stripe", 7));
    const uint64_t n = ports.size();
    // Multiplies by the data-member count, caps the result to 32 bits and rounds down to whole
    // stripe rows. Example: a RAID-5 of three 1,000,000 drives gives u = 997,952 and data = 2, so
    // 1,995,904 is rounded to a multiple of 256, giving 1,995,776; each member record gets
    // 997,888.
    auto total = [&](uint64_t data) {
        uint64_t t = std::min<uint64_t>(data * u, 0xFFFFFFFFu);
        // A stripe of 32 or more, or a data count of 0, makes whole 0, which skips the rounding
        // instead of taking a modulo by zero.
        const uint64_t whole = stripe < 32 ? data << stripe : 0;
        return whole == 0 ? t : t - t % whole;
    };
    uint64_t data = 1;
    switch (code) {
        case 0:
            // A RAID-0 without members has no size, not a division by zero.
            data = n > 0 ? n : 1;
            // total(n), not total(data): a RAID-0 with no members gets size 0, while data stays 1
            // for the member division below.
            s.unit = total(n);
            break;
        case 5:
            // A RAID-5 leaves one member's capacity out of the total; data is n - 1, but at least
            // 1.
            data = n > 1 ? n - 1 : 1;
            s.unit = total(data);
            break;
        case 6:
            // Half of a RAID-10's members carry data; each mirror is one member's usable capacity,
            // with no rounding.
            data = n / 2 > 0 ? n / 2 : 1;
            s.unit = total(data);
            s.subunit = u;
            break;
        case 2:
            // A RAID-1 is one member's usable capacity, and every member record repeats that size.
            s.unit = u;
            break;
        default:
            // Single, spare, jbod and unknown types take the first member drive's whole capacity,
            // without the reserve.
            s.unit = ports.empty() ? 0 : driveCapacity(ctl, ports[0]);
            break;
    }
    // A stored "capacity", which createUnit takes from the host's descriptor, overrides the
    // computed size; member sizes are then derived from it.
    const int64_t given = numberField(unit, "capacity", -1);
    if (given >= 0)
        s.unit = static_cast<uint64_t>(given);
    // data is at least 1 in every case, so this division never divides by zero.
    s.member = code == 2 ? s.unit : s.unit / data;
    return s;
}

// Writes byte 1 as 12, byte 2 as the port, byte 3 as the member's index within its array or
// mirror, and bytes 8-11 as the capacity capped to 32 bits; the other bytes stay zero.
void putMember(Bytes& d, size_t at, uint8_t port, uint8_t index, uint64_t capacity) {
    put8(d, at + 1, 12);
    put8(d, at + 2, port);
    put8(d, at + 3, index);
    put32(d, at + 8, std::min<uint64_t>(capacity, 0xFFFFFFFFu));
}

Bytes descriptorOf(const json& ctl, const json& unit) {
    // Starts as 512 zero bytes and is cut to its layout's length before it is returned, so
    // praneDescriptorSize measures only the used bytes.
    Bytes d(kDescSize, 0);
    const uint8_t code = typeCode(unit);
    const std::vector<uint8_t> ports = portsOf(unit);
    const Sizes sizes = sizesOf(ctl, unit);
    const uint8_t stripe = static_cast<uint8_t>(numberField(unit, "stripe", 7));
    put8(d, 1, code);
    put32(d, 8, std::min<uint64_t>(sizes.unit, 0xFFFFFFFFu));
    if (isArray(code)) {
        // At most 16 member records, which fit the 512 bytes (12 + 12 * 16 = 204).
        const size_t n = std::min(ports.size(), size_t{16});
        put8(d, 0, n);
        // A RAID-1 reports stripe 0.
        put8(d, 2, code == 2 ? 0 : stripe);
        put16(d, 3, degradedBits(unit));
        for (size_t i = 0; i < n; ++i)
            putMember(d, kMembers + kMemberSize * i, ports[i], static_cast<uint8_t>(i),
                      sizes.member);
        // Example: three members give 12 + 36 = 48 bytes.
        d.resize(kMembers + kMemberSize * n);
        return d;
    }
    if (code == 6) {
        // At most 8 mirrors; the lone last member of an odd list gets no record.
        const size_t h = std::min(ports.size() / 2, size_t{8});
        const uint16_t bits = degradedBits(unit);
        put8(d, 0, h);
        put8(d, 2, stripe);
        put16(d, 3, bits);
        // Byte 12 and every status byte from 14 to 23 start as 0xFF; the loop then overwrites the
        // bytes of the mirrors that exist.
        put8(d, 12, 0xFF);
        for (size_t at = kSubunitStatus; at < kSubunits; ++at)
            put8(d, at, 0xFF);
        for (size_t i = 0; i < h; ++i) {
            const json sub = praneMirrorState(unit, i);
            // A mirror's status byte always has the visible bit set, and bit 1 unless the mirror
            // is paused; "status_byte" has no effect here.
            uint8_t raw = stateBase(textField(sub, "state", "ok")) | 1;
            if (!flagField(sub, "paused", false))
                raw |= 2;
            put8(d, kSubunitStatus + i, raw);
            const size_t at = kSubunits + kSubunitSize * i;
            put8(d, at, 2);
            put8(d, at + 1, 2);
            // This mirror's two bits of the flat bitmap: bits 0x0004 give mirror 1 the value 1.
            put16(d, at + 3, (bits >> (2 * i)) & 3);
            put32(d, at + 8, sizes.subunit);
            for (size_t j = 0; j < 2; ++j)
                putMember(d, at + kMembers + kMemberSize * j, ports[2 * i + j],
                          static_cast<uint8_t>(j), sizes.member);
        }
        // Example: four members give 24 + 72 = 96 bytes.
        d.resize(kSubunits + kSubunitSize * h);
        return d;
    }
    // Single, spare and jbod units carry only their port at byte 2 and are 12 bytes long.
    put8(d, 2, ports.empty() ? kNoPort : ports[0]);
    d.resize(kMembers);
    return d;
}

// --- Commands ---

uint8_t lowestFreeUnit(const json& ctl) {
    // Lowest unit number from 0 to 15 that has no unit; 0xFF when all 16 are in use, which callers
    // refuse as a bad configuration.
    for (uint8_t n = 0; n < kMaxUnits; ++n) {
        if (unitNumbered(const_cast<json&>(ctl), n) == nullptr)
            return n;
    }
    return 0xFF;
}

bool portFree(const json& ctl, uint8_t port) {
    // A port is free when its drive has been found (status 255) and no unit lists it; a port
    // without a drive reads 0 and is not free.
    return driveStatus(ctl, port) == 255 && unitOfPort(ctl, port) == kNoUnit;
}

void eraseUnit(json& ctl, uint64_t number) {
    // Only the first unit with the number is removed, and nothing happens when none matches; if
    // "units" is absent, nlohmann's operator[] inserts a null value whose size is 0.
    json& units = ctl["units"];
    for (size_t i = 0; i < units.size(); ++i) {
        if (static_cast<uint64_t>(numberField(units[i], "number", -1)) == number) {
            units.erase(i);
            return;
        }
    }
}

// Whether the drive `d` carries the configuration of unit `carried`: its
// "import" describes that unit.
bool carriesUnit(const json& d, const json& carried) {
    // Compares the whole stored configuration, so the drives of one exported unit match each other
    // and never match another unit's.
    auto own = d.find("import");
    return own != d.end() && *own == carried;
}

// Drops the unit configuration ("import") that drives on these ports
// carry, present or taken off their ports alike: every one, or with
// `carried` only that unit's (a drive that carries another unit keeps it).
void forgetCarried(json& ctl, const std::vector<uint8_t>& ports, const json* carried = nullptr) {
    // A drive without "port" reads -1, which the cast turns into a huge value that no port
    // matches.
    for (const char* list : {"drives", "removed_drives"}) {
        auto drives = ctl.find(list);
        if (drives == ctl.end() || !drives->is_array())
            continue;
        for (json& d : *drives) {
            const uint64_t port = static_cast<uint64_t>(numberField(d, "port", -1));
            if (std::find(ports.begin(), ports.end(), port) != ports.end() &&
                (carried == nullptr || carriesUnit(d, *carried)))
                d.erase("import");
        }
    }
}

// An exported unit leaves the controller, but its drives keep its
// configuration: an import scan of one of them brings the unit back.
void exportUnit(json& ctl, uint64_t number) {
    // An unknown number exports nothing.
    const json* unit = unitNumbered(ctl, number);
    if (unit == nullptr)
        return;
    // The copy is taken before eraseUnit removes the record that `unit` points at; "number" is
    // dropped so that an import can assign a fresh one.
    json carried = *unit;
    carried.erase("number");
    for (uint8_t port : portsOf(*unit)) {
        // Only members whose drive is attached receive the configuration.
        json* drive = port == kNoPort ? nullptr : const_cast<json*>(driveOnPort(ctl, port));
        if (drive != nullptr)
            (*drive)["import"] = carried;
    }
    eraseUnit(ctl, number);
}

// 'T': a new unit from the descriptor the host built.
FirmwareResult createUnit(json& ctl, Bytes& packet, const Bytes& data) {
    FirmwareResult r;
    // Packet bytes 6-7 give the descriptor length, which must not exceed the data buffer.
    const uint16_t length = get16(packet, 6);
    const uint8_t code = get8(data, 1);
    const char* name = typeName(code);
    if (name == nullptr || length > data.size()) {
        r.code = kBadDescriptor;
        return r;
    }
    std::vector<uint8_t> ports;
    // RAID-10 ports come from byte 2 of each mirror's two member records, up to 8 mirrors. Array
    // ports come from each flat member record, up to 16. Other types give the port at byte 2.
    if (code == 6) {
        const size_t h = get8(data, 0);
        for (size_t i = 0; i < h && i < 8; ++i) {
            const size_t at = kSubunits + kSubunitSize * i;
            for (size_t j = 0; j < 2; ++j)
                ports.push_back(get8(data, at + kMembers + kMemberSize * j + 2));
        }
    } else if (isArray(code)) {
        const size_t n = get8(data, 0);
        for (size_t i = 0; i < n && i < 16; ++i)
            ports.push_back(get8(data, kMembers + kMemberSize * i + 2));
    } else {
        ports.push_back(get8(data, 2));
    }
    // A descriptor whose member count is 0 names no port and is refused.
    if (ports.empty()) {
        r.code = kBadConfiguration;
        return r;
    }
    for (size_t i = 0; i < ports.size(); ++i) {
        // Each port must be free and listed once, so a RAID-1 that names port 3 twice is refused.
        if (!portFree(ctl, ports[i]) || std::count(ports.begin(), ports.end(), ports[i]) != 1) {
            r.code = kBadConfiguration;
            return r;
        }
    }
    // The new unit takes the lowest free number, whatever the packet's
    // byte 3 holds.
    const uint8_t number = lowestFreeUnit(ctl);
    if (number == 0xFF) {
        r.code = kBadConfiguration;
        return r;
    }
    // The new unit's configuration replaces whatever its drives carried.
    forgetCarried(ctl, ports);
    json unit = {{"number", number}, {"type", name}, {"members", ports}, {"state", "ok"}};
    if (code == 0 || code == 5 || code == 6)
        unit["stripe"] = get8(data, 2);
    // The host's capacity is stored, and from then on it overrides the computed size in sizesOf.
    unit["capacity"] = get32(data, 8);
    // When newUnitWriteCache answers false, the unit is stored with write_cache 0.
    if (!newUnitWriteCache(ctl))
        unit["write_cache"] = 0;
    if (!ctl["units"].is_array())
        ctl["units"] = json::array();
    ctl["units"].push_back(unit);
    // The assigned number goes back to the host in packet byte 3.
    put8(packet, 3, number);
    r.changed = true;
    return r;
}

// 0x05: a verify starts on an OK unit and stops on a verifying one.
FirmwareResult verify(json& ctl, const Bytes& packet) {
    FirmwareResult r;
    json* unit = unitNumbered(ctl, get8(packet, 3));
    if (unit == nullptr) {
        r.code = kInvalidUnit;
        return r;
    }
    // Byte 7 holds the mode: 1 starts a verify and 0x80 stops one; any other mode, or a unit in
    // the wrong state, is refused.
    const uint8_t mode = get8(packet, 7);
    const std::string state = stateOf(*unit);
    // The verify runs on the unit and on every mirror with a state of its
    // own.
    if (mode == 1 && state == "ok") {
        // Only nodes in "ok" change, so a RAID-10 mirror with another state of its own keeps that
        // state.
        forEachState(*unit, [](json& node) {
            if (stateOf(node) != "ok")
                return;
            node["state"] = "verifying";
            node["progress"] = 0;
        });
    } else if (mode == 0x80 && state == "verifying") {
        forEachState(*unit, [](json& node) {
            if (stateOf(node) != "verifying")
                return;
            node["state"] = "ok";
            // Stopping also drops the progress and any pause.
            node.erase("progress");
            node.erase("paused");
        });
    } else {
        r.code = kUnsupported;
        return r;
    }
    r.changed = true;
    return r;
}

// Starts the rebuild of a degraded unit onto the member its state
// concerns, whose drive must be attached; of a RAID-10, the rebuild of
// mirror `mirror` (packet byte 7), while the other mirrors keep their
// states. Answers the refusal's code, 0 when the rebuild runs.
uint16_t startRebuild(json& unit, uint8_t mirror) {
    const std::vector<uint8_t> ports = portsOf(unit);
    auto start = [](json& node) {
        node["state"] = "rebuilding";
        node["progress"] = 0;
        node["paused"] = false;
    };
    if (typeCode(unit) == 6) {
        // A mirror index beyond the mirror count, or a mirror that is not degraded, is refused as
        // unsupported.
        if (mirror >= mirrorCount(unit) || stateOf(praneMirrorState(unit, mirror)) != "degraded")
            return kUnsupported;
        // Both drives of the pair must be attached; a lone last mirror checks its one member.
        for (size_t i = 2 * size_t{mirror}; i < 2 * size_t{mirror} + 2 && i < ports.size(); ++i) {
            if (ports[i] == kNoPort)
                return kNoDrive;
        }
        // Splitting first keeps the other mirrors' derived states once this mirror is changed.
        // Summarising then gives the unit the worst mirror state, so the unit stays degraded while
        // another mirror is degraded.
        splitPraneMirrors(unit);
        start(unit["subunits"][mirror]);
        summarisePraneMirrors(unit);
        return 0;
    }
    // For other types, the slot of the concerned member must hold a drive.
    const int64_t member = concernedMember(unit);
    if (member < 0 || static_cast<size_t>(member) >= ports.size() ||
        ports[static_cast<size_t>(member)] == kNoPort) {
        return kNoDrive;
    }
    start(unit);
    return 0;
}

// 0x17: pause (2) or start and resume (4) of a unit's task.
FirmwareResult unitTask(json& ctl, const Bytes& packet) {
    FirmwareResult r;
    json* unit = unitNumbered(ctl, get8(packet, 3));
    if (unit == nullptr) {
        r.code = kInvalidUnit;
        return r;
    }
    // The action is in the low six bits of byte 6; byte 7 names the mirror for a RAID-10 rebuild.
    const uint8_t action = get8(packet, 6) & 0x3F;
    const std::string state = stateOf(*unit);
    // A pause or resume holds for the unit's task and its mirrors'.
    auto pause = [&](bool on) {
        forEachState(*unit, [&](json& node) {
            // The unit itself always gets the flag; a mirror gets it only while in a task state,
            // so an idle or degraded mirror stays unpaused.
            if (&node == unit || isTask(stateOf(node)))
                node["paused"] = on;
        });
    };
    if (action == 2 && (state == "rebuilding" || state == "verifying")) {
        pause(true);
    } else if (action == 4 && paused(*unit)) {
        pause(false);
    } else if (action == 4 && state == "degraded") {
        r.code = startRebuild(*unit, get8(packet, 7));
        if (r.code != 0)
            return r;
    } else if (action == 4 && (state == "verifying" || state == "rebuilding")) {
        // Already running.
    } else {
        r.code = kUnsupported;
        return r;
    }
    // The no-op case of a task that is already running also reports a change.
    r.changed = true;
    return r;
}

// 0x09: the replacement's single-drive unit becomes member `index`.
FirmwareResult attachReplacement(json& ctl, const Bytes& packet) {
    FirmwareResult r;
    json* unit = unitNumbered(ctl, get8(packet, 3));
    json* single = unitNumbered(ctl, get8(packet, 6));
    // Byte 3 names the target unit, byte 6 the single-drive unit that is given up, and byte 7 the
    // flat member index.
    const uint8_t index = get8(packet, 7);
    if (unit == nullptr || single == nullptr || unit == single) {
        r.code = kInvalidUnit;
        return r;
    }
    const uint8_t kind = typeCode(*single);
    const std::vector<uint8_t> singlePorts = portsOf(*single);
    // The replacement must be a single or spare unit with a member, the target must be redundant,
    // and the index must lie within the target's member list.
    if ((kind != 12 && kind != 13) || singlePorts.empty() || !isRedundant(typeCode(*unit)) ||
        index >= portsOf(*unit).size()) {
        r.code = kNotMember;
        return r;
    }
    const uint8_t port = singlePorts[0];
    if (typeCode(*unit) == 6) {
        // The mirror that holds the member waits for its rebuild; the
        // others keep their states.
        splitPraneMirrors(*unit);
        (*unit)["members"][index] = port;
        // Mirror index / 2 holds the member. A rebuild already running there continues; otherwise
        // the mirror becomes degraded and names the flat index.
        json& mirror = (*unit)["subunits"][index / 2];
        if (stateOf(mirror) != "rebuilding")
            mirror = {{"state", "degraded"}, {"member", index}};
        summarisePraneMirrors(*unit);
    } else {
        (*unit)["members"][index] = port;
        (*unit)["member"] = index;
        // A unit that is already rebuilding keeps its state; otherwise it becomes degraded on the
        // new member, so that 0x17 action 4 can start the rebuild.
        if (stateOf(*unit) != "rebuilding")
            (*unit)["state"] = "degraded";
    }
    // Erasing moves the entries of the units array, so this step comes after the last use of the
    // unit and single pointers.
    eraseUnit(ctl, get8(packet, 6));
    r.changed = true;
    return r;
}

// 0x0A: the drive of a port leaves the controller; a unit that held it
// loses that member.
FirmwareResult removeDrive(json& ctl, const Bytes& packet) {
    FirmwareResult r;
    // Byte 7 names the port.
    const uint8_t port = get8(packet, 7);
    if (driveOnPort(ctl, port) == nullptr) {
        r.code = kNoDrive;
        return r;
    }
    const uint8_t holder = unitOfPort(ctl, port);
    if (holder != kNoUnit) {
        json& unit = *unitNumbered(ctl, holder);
        // A unit without redundancy keeps its drives: the controller
        // refuses.
        if (!isRedundant(typeCode(unit))) {
            r.code = kDriveBusy;
            return r;
        }
        // loseMemberOnPort takes the member on this port out of the redundant unit.
        loseMemberOnPort(unit, port, SubunitStates::Shared);
    }
    // The drive goes offline: its port reads empty until a port detection
    // finds it again.
    json& drives = ctl["drives"];
    // Only the first record on the port moves. It keeps all its fields, "import" included, so a
    // later detection restores it unchanged.
    for (size_t i = 0; i < drives.size(); ++i) {
        if (static_cast<uint64_t>(numberField(drives[i], "port", -1)) == port) {
            if (!ctl["removed_drives"].is_array())
                ctl["removed_drives"] = json::array();
            ctl["removed_drives"].push_back(drives[i]);
            drives.erase(i);
            break;
        }
    }
    r.changed = true;
    return r;
}

// Port detection brings a drive taken off its port back onto it.
bool attachRemoved(json& ctl, uint8_t port) {
    auto offline = ctl.find("removed_drives");
    if (offline == ctl.end() || !offline->is_array())
        return false;
    // The first offline record for the port moves back; false when there is none, and the port
    // stays empty.
    for (size_t i = 0; i < offline->size(); ++i) {
        if (static_cast<uint64_t>(numberField((*offline)[i], "port", -1)) == port) {
            if (!ctl["drives"].is_array())
                ctl["drives"] = json::array();
            ctl["drives"].push_back((*offline)[i]);
            offline->erase(i);
            return true;
        }
    }
    return false;
}

// 0x06: a drive waiting on a port (status 0 with a model) is found; 0x07:
// the unit a found drive carries ("import") becomes the controller's.
FirmwareResult scanPorts(json& ctl, const Bytes& packet, bool import) {
    FirmwareResult r;
    // Packet bytes 8-11 hold the mask: bit p selects port p, and only bits 0 to 15 are tested.
    const uint32_t mask = get32(packet, 8);
    for (uint8_t port = 0; port < kMaxPorts; ++port) {
        if ((mask >> port & 1) == 0)
            continue;
        json* drive = driveOnPort(ctl, port);
        if (drive == nullptr) {
            // A detection on a port without a drive brings back a drive taken off it; an import
            // scan skips such ports.
            if (!import && attachRemoved(ctl, port))
                r.changed = true;
            continue;
        }
        if (!import) {
            // A waiting drive (status 0) that has a model becomes found when its status is
            // dropped; it then reads 255, as portFree requires.
            if (numberField(*drive, "status", 255) == 0 && drive->contains("model")) {
                drive->erase("status");
                r.changed = true;
            }
            continue;
        }
        auto found = drive->find("import");
        // Drives without an object "import" are skipped.
        if (found == drive->end() || !found->is_object())
            continue;
        // A controller with no unit number free takes nothing: the drive
        // keeps what it carries.
        const uint8_t number = lowestFreeUnit(ctl);
        // Units already brought back from lower ports in this scan stay, and r.changed stays set.
        if (number == 0xFF) {
            r.code = kBadConfiguration;
            return r;
        }
        // The copy is kept to match the other drives against; this drive gives up its "import"
        // because its configuration becomes the unit.
        const json carried = *found;
        json unit = carried;
        drive->erase("import");
        r.changed = true;
        // A configuration without members becomes a single member on this port.
        if (!unit.contains("members"))
            unit["members"] = json::array({port});
        const std::vector<uint8_t> carriers = portsOf(unit);
        // A member without its drive (null, a drive the controller does not
        // find, one that has since gone into another unit, one that does
        // not carry the unit) is lost to the unit that comes back: a
        // redundant unit runs degraded without it, one missing more than
        // that does not run. A drive that does not carry the unit stays
        // free.
        loseMissingMembers(
            unit,
            [&](uint64_t p) {
                const json* d = driveOnPort(ctl, static_cast<int64_t>(p));
                return p == port || (d != nullptr && driveFound(*d) &&
                                     unitOfPort(ctl, p) == kNoUnit && carriesUnit(*d, carried));
            },
            SubunitStates::Shared);
        unit["number"] = number;
        // The other members' drives carry the same unit: it is here now.
        forgetCarried(ctl, carriers, &carried);
        // forgetCarried has cleared the other member drives' "import", so later ports in the mask
        // that hold the same unit are skipped and the unit comes back only once.
        if (!ctl["units"].is_array())
            ctl["units"] = json::array();
        ctl["units"].push_back(unit);
    }
    return r;
}

// 0x1C: the next queued event, 0 when none.
FirmwareResult nextEvent(json& ctl, Bytes& packet) {
    FirmwareResult r;
    auto queue = ctl.find("events");
    uint16_t word = 0;
    if (queue != ctl.end() && queue->is_array() && !queue->empty()) {
        // The oldest event is removed. An integer event is its code with parameter 0; any other
        // non-object event gives 0.
        const json event = queue->front();
        queue->erase(0);
        const uint64_t code =
            static_cast<uint64_t>(event.is_object()           ? numberField(event, "code", 0)
                                  : event.is_number_integer() ? event.get<int64_t>()
                                                              : 0);
        const uint64_t parameter =
            event.is_object() ? static_cast<uint64_t>(numberField(event, "parameter", 0)) : 0;
        // Example: code 0x21 with parameter 3 gives 0x0321 in packet bytes 8-9.
        word = static_cast<uint16_t>((code & 0xFF) | (parameter & 0xFF) << 8);
        // The model counts as changed only when an event was removed.
        r.changed = true;
    }
    put16(packet, 8, word);
    return r;
}

FirmwareResult driverVersion(const json& ctl, Bytes& packet) {
    FirmwareResult r;
    // Byte 2 must be 1.
    if (get8(packet, 2) != 1) {
        r.code = kUnsupported;
        return r;
    }
    const json* version = nullptr;
    auto driver = ctl.find("driver");
    if (driver != ctl.end() && driver->is_object() && driver->contains("version"))
        version = &(*driver)["version"];
    // Four 16-bit parts go to packet bytes 40, 42, 44 and 46; a missing or non-integer part falls
    // back to 3 for the first, 1 for the last and 0 otherwise.
    for (size_t i = 0; i < 4; ++i) {
        uint64_t part = i == 0 ? 3 : i == 3 ? 1 : 0;
        if (version != nullptr && version->is_array() && i < version->size() &&
            (*version)[i].is_number_integer()) {
            part = static_cast<uint64_t>((*version)[i].get<int64_t>());
        }
        put16(packet, 40 + 2 * i, part);
    }
    return r;
}

// 0xB1 (opcode 0x11): the ATA pass-through; the drive answers SMART READ
// DATA with its "smart" bytes (revision 0x10 and zeros otherwise).
FirmwareResult ataPassThrough(const json& ctl, const Bytes& packet, Bytes& data) {
    FirmwareResult r;
    // Byte 3 names the port; a drive still waiting with status 0 counts as absent.
    const json* drive = driveOnPort(ctl, get8(packet, 3));
    if (drive == nullptr || numberField(*drive, "status", 255) == 0) {
        r.code = kNoDrive;
        return r;
    }
    // Only SMART (command 0xB0 at byte 19) READ DATA (feature 0xD0 at bytes 8-9) is answered, and
    // only into a buffer of at least 512 bytes.
    if (get8(packet, 19) != 0xB0 || get16(packet, 8) != 0xD0 || data.size() < 512) {
        r.code = kUnsupported;
        return r;
    }
    std::fill(data.begin(), data.begin() + 512, 0);
    // The revision is written first, so entries 0 and 1 of "smart" overwrite it.
    put16(data, 0, 0x10);
    auto smart = drive->find("smart");
    if (smart != drive->end() && smart->is_array()) {
        for (size_t i = 0; i < smart->size() && i < 512; ++i) {
            if ((*smart)[i].is_number_integer())
                data[i] = static_cast<uint8_t>((*smart)[i].get<int64_t>());
        }
    }
    return r;
}

}  // namespace

void derivePraneUnitStates(const ControllerModel& model, const json*, Bytes& out) {
    // The unit argument is unused. out is indexed by unit number; a unit whose number is missing
    // (-1, cast to a huge value) or past the end of out is skipped, and other bytes are left as
    // they were.
    const json& ctl = model.json();
    auto it = ctl.find("units");
    if (it == ctl.end() || !it->is_array())
        return;
    for (const json& unit : *it) {
        const uint64_t number = static_cast<uint64_t>(numberField(unit, "number", -1));
        if (number < out.size())
            out[number] = rawState(unit);
    }
}

void derivePraneDescriptorLength(const ControllerModel& model, const json* unit, Bytes& out) {
    // Bytes 0-1 get the descriptor length plus 3.
    put16(out, 0, praneDescriptorSize(model, unit) + 3);
}

void derivePraneDescriptor(const ControllerModel& model, const json* unit, Bytes& out) {
    const json& ctl = model.json();
    // A null unit leaves out untouched.
    if (unit == nullptr)
        return;
    const Bytes d = descriptorOf(ctl, *unit);
    // Copies as many bytes as the shorter of the two buffers holds.
    std::copy_n(d.begin(), std::min(d.size(), out.size()), out.begin());
}

uint32_t praneDescriptorSize(const ControllerModel& model, const json* unit) {
    const json& ctl = model.json();
    // Builds the descriptor only to measure it: a single unit gives 12 bytes and a four-member
    // RAID-10 gives 96.
    return unit == nullptr ? 0 : static_cast<uint32_t>(descriptorOf(ctl, *unit).size());
}

bool answerPraneProgress(const json& ctl, const Bytes& packet, Bytes& data,
                         FirmwareResult* result) {
    constexpr size_t kHeader = 4;
    constexpr size_t kSize = 16;
    // Only opcode 0x12 whose data header reads 0x0406 is handled here; false leaves result
    // untouched for the caller's other handling.
    if ((get8(packet, 0) & 0x1F) != 0x12 || get16(data, 0) != 0x0406)
        return false;
    *result = FirmwareResult{};
    // Data byte 2 must be 2 and byte 3 must be 16, and the buffer must hold 20 bytes.
    if (get8(data, 2) != 2) {
        result->code = kPraneNoSuchParameter;
        return true;
    }
    if (get8(data, 3) != kSize || data.size() < kHeader + kSize) {
        result->code = kPraneInvalidSize;
        return true;
    }
    json* unit = unitNumbered(const_cast<json&>(ctl), get8(packet, 3));
    if (unit == nullptr) {
        result->code = kInvalidUnit;
        return true;
    }
    // Eight 16-bit slots follow the 4-byte header, each clamped to 100 and multiplied by 10, so 45
    // becomes 450.
    std::fill(data.begin() + kHeader, data.begin() + kHeader + kSize, 0);
    const uint64_t progress = static_cast<uint64_t>(numberField(*unit, "progress", 0));
    for (size_t i = 0; i < 8; ++i) {
        uint64_t each = progress;
        // For a RAID-10 each slot reads its mirror's progress, and slots past the last mirror are
        // derived from the unit; for other types all eight slots repeat the unit's progress.
        if (typeCode(*unit) == 6)
            each = static_cast<uint64_t>(numberField(praneMirrorState(*unit, i), "progress", 0));
        put16(data, kHeader + 2 * i, std::min<uint64_t>(each, 100) * 10);
    }
    return true;
}

json praneMirrorState(const json& unit, size_t mirror) {
    const std::vector<uint8_t> ports = portsOf(unit);
    // Mirror i covers flat members 2i and 2i+1, clipped to the end of the list.
    const size_t first = 2 * mirror;
    const size_t end = std::min(first + 2, ports.size());
    int64_t firstMissing = -1;
    size_t missing = 0;
    for (size_t i = first; i < end; ++i) {
        if (ports[i] != kNoPort)
            continue;
        firstMissing = firstMissing < 0 ? static_cast<int64_t>(i) : firstMissing;
        ++missing;
    }
    auto given = unit.find("subunits");
    // A stored subunit is returned as it is, with its concerned member filled in when absent.
    if (given != unit.end() && given->is_array() && mirror < given->size() &&
        (*given)[mirror].is_object()) {
        json s = (*given)[mirror];
        if (concernsMember(s) && !s.contains("member"))
            s["member"] = firstMissing >= 0 ? firstMissing : static_cast<int64_t>(first);
        return s;
    }
    const std::string state = stateOf(unit);
    json s = json::object();
    const bool concerns = concernsMember(unit);
    // When the unit's concerned member lies in this mirror, the mirror takes the unit's state and
    // that member.
    if (concerns && static_cast<uint64_t>(concernedMember(unit)) / 2 == mirror) {
        s = {{"state", state}, {"member", concernedMember(unit)}};
    } else if (missing > 0) {
        // A mirror with all its members missing is inoperable, and one with fewer missing is
        // degraded; both name the first missing flat index.
        s = {{"state", missing == end - first ? "inoperable" : "degraded"},
             {"member", firstMissing}};
    } else {
        // A mirror that the unit's degraded or rebuilding member does not touch reads "ok";
        // otherwise it shares the unit's state, such as "verifying".
        s["state"] = concerns ? "ok" : state;
    }
    // Progress is copied only for task states, but the pause is copied whenever the unit is
    // paused.
    if (isTask(textField(s, "state", "ok")) && unit.contains("progress"))
        s["progress"] = unit["progress"];
    if (paused(unit))
        s["paused"] = true;
    return s;
}

void splitPraneMirrors(json& unit) {
    // Replaces "subunits" with one state per mirror. A stored entry passes through, gaining only a
    // missing member, so a second split changes nothing.
    json subunits = json::array();
    for (size_t i = 0; i < mirrorCount(unit); ++i)
        subunits.push_back(praneMirrorState(unit, i));
    unit["subunits"] = std::move(subunits);
}

void summarisePraneMirrors(json& unit) {
    auto subunits = unit.find("subunits");
    // A unit without "subunits" is left as it is.
    if (subunits == unit.end() || !subunits->is_array())
        return;
    json pick = json::object();
    int rank = 0;
    for (const json& s : *subunits) {
        const std::string state = stateOf(s);
        // Ranks: inoperable 3, degraded 2, any other non-ok state 1, ok 0; the first mirror with
        // the highest rank wins, so [ok, rebuilding, degraded] picks the third.
        const int r = state == "inoperable" ? 3 : state == "degraded" ? 2 : state != "ok" ? 1 : 0;
        if (r > rank) {
            pick = s;
            rank = r;
        }
    }
    // When every mirror is ok, pick stays empty and the unit reads the default "ok".
    unit["state"] = stateOf(pick);
    // The unit's member, progress and pause follow the picked mirror; a key that mirror lacks is
    // erased, so no stale value stays on the unit.
    for (const char* key : {"member", "progress", "paused"}) {
        if (pick.is_object() && pick.contains(key))
            unit[key] = pick[key];
        else
            unit.erase(key);
    }
}

FirmwareResult executePraneTask(json& ctl, Bytes& packet, Bytes& data) {
    FirmwareResult r;
    // The opcode is the low five bits of byte 0, so 0xB1 selects 0x11.
    const uint8_t opcode = get8(packet, 0) & 0x1F;
    switch (opcode) {
        case 0x05:
            return verify(ctl, packet);
        case 0x06:
            return scanPorts(ctl, packet, false);
        case 0x07:
            return scanPorts(ctl, packet, true);
        case 0x09:
            return attachReplacement(ctl, packet);
        case 0x0A:
            return removeDrive(ctl, packet);
        case 0x0E:
            // Only checks that the unit exists; the model is unchanged.
            if (unitNumbered(ctl, get8(packet, 3)) == nullptr)
                r.code = kInvalidUnit;
            return r;
        case 0x11:
            return ataPassThrough(ctl, packet, data);
        case 0x14:
            return createUnit(ctl, packet, data);
        case 0x15: {
            // Mode 0 exports, leaving the configuration on the member drives; mode 0x80 deletes
            // the unit without touching the drives' "import".
            const uint8_t mode = get8(packet, 7);
            if (unitNumbered(ctl, get8(packet, 3)) == nullptr) {
                r.code = kInvalidUnit;
            } else if (mode != 0x80 && mode != 0) {
                r.code = kUnsupported;
            } else if (mode == 0) {
                exportUnit(ctl, get8(packet, 3));
                r.changed = true;
            } else {
                eraseUnit(ctl, get8(packet, 3));
                r.changed = true;
            }
            return r;
        }
        case 0x16:
            // Bytes 6-7 must be 8; only the data length is recorded.
            if (get16(packet, 6) != 8 || data.empty()) {
                r.code = kUnsupported;
            } else {
                ctl["firmware_image"] = {{"size", data.size()}};
                r.changed = true;
            }
            return r;
        case 0x17:
            return unitTask(ctl, packet);
        case 0x18:
            // Byte 5 must be 4, and byte 6, either 0 or 1, sets media_scan.
            if (get8(packet, 5) != 4 || get8(packet, 6) > 1) {
                r.code = kUnsupported;
            } else {
                ctl["media_scan"] = get8(packet, 6) == 1;
                r.changed = true;
            }
            return r;
        case 0x19: {
            // Bytes 6-7 must be 2 and the buffer must hold 32768 bytes; reading the log leaves the
            // model unchanged.
            if (get16(packet, 6) != 2 || data.size() < kErrorLogSize) {
                r.code = kUnsupported;
                return r;
            }
            std::fill(data.begin(), data.begin() + kErrorLogSize, 0);
            // The limit is one less than the zeroed area, so the area's last byte lies outside the
            // range given to putText and stays zero.
            putText(data, 0, kErrorLogSize - 1, textField(ctl, "error_log", ""));
            return r;
        }
        case 0x1C:
            return nextEvent(ctl, packet);
        case 0x1D:
            return driverVersion(ctl, packet);
        case 0x1E:
            // Byte 2 must be 0x67; the model is unchanged either way.
            if (get8(packet, 2) != 0x67)
                r.code = kUnsupported;
            return r;
        default:
            r.code = kPraneUnsupportedOpcode;
            return r;
    }
}

}  // namespace emulator
