/*
 * Decodes the descriptor arrays of the create-unit and update-unit commands into a Layout, holds
 * that layout and its drives to the controller's rules, and writes the result into the
 * controller's JSON. readCommand walks the data area with a Reader: readLayout takes the unit's
 * entries and readVolumes takes the volume entries after them, for create only. checkLayout and
 * then checkMembers give the first refusal code. Only when every check passes does a command
 * change "units" and the drives. Creation appends a unit under the lowest free number; an update
 * keeps the unit's settings and moves its layout under "source" of a migrating unit.
 */
#include "emulator/unit_create_model.h"

#include <algorithm>
#include <string>
#include <vector>

#include "emulator/controller_codes.h"
#include "emulator/faults.h"
#include "emulator/fields.h"
#include "emulator/unit_model.h"

namespace emulator {

using nlohmann::json;

namespace {

// The controller's codes for a unit change it refuses.
constexpr uint16_t kFwUnitNotPresent = 0x010A;
constexpr uint16_t kFwPortRefused = 0x010E;  // an empty port or a failed drive
constexpr uint16_t kFwInvalidJoin = 0x012B;  // add-mirror of the wrong units
constexpr uint16_t kFwMixedInterfaces = 0x012F;
constexpr uint16_t kFwDescriptorSize = 0x0250;
constexpr uint16_t kFwDescriptorBeyondData = 0x0251;
constexpr uint16_t kFwNoSpaceForVolumes = 0x0253;
constexpr uint16_t kFwDriveInUse = 0x0255;
constexpr uint16_t kFwInvalidDescriptors = 0x025A;
constexpr uint16_t kFwInvalidStripe = 0x025C;
constexpr uint16_t kFwJbodRefused = 0x025D;
constexpr uint16_t kFwNoUnitNumber = 0x0261;
constexpr uint16_t kFwUnitNotNormal = 0x0270;
constexpr uint16_t kFwInvalidMembers = 0x0271;

// Entry i of the data area starts at i * kEntry; packet byte k lies at kPacket + k, past the
// command header.
constexpr size_t kEntry = kUnitDescriptorSize;
constexpr size_t kPacket = kCmdHeaderSize;
// Codes of entry byte 1: 0x30 marks the extension entry a RAID-6 entry needs, 0x80 a volume entry.
constexpr uint8_t kTypeRaid0 = 0;
constexpr uint8_t kTypeRaid1 = 2;
constexpr uint8_t kTypeRaid5 = 5;
constexpr uint8_t kTypeRaid6 = 7;
constexpr uint8_t kTypeSingle = 11;
constexpr uint8_t kTypeDrive = 12;
constexpr uint8_t kTypeSpare = 13;
constexpr uint8_t kTypeJbod = 15;
constexpr uint8_t kTypeExtension = 0x30;
constexpr uint8_t kTypeVolume = 0x80;
// Values of packet byte 10 in an update; any other value is refused with kFwInvalidField.
constexpr uint8_t kUpdateReconfigure = 0;
constexpr uint8_t kUpdateAddMirror = 8;

// The layout a descriptor array describes.
struct Layout {
    // The host-file type name, for example "raid10"; members are ports in descriptor order.
    std::string type;
    std::vector<uint8_t> members;
    uint8_t stripe = 0;
    size_t group = 0;  // nested layouts: drives per subunit
    std::vector<uint64_t> volumes;
};

// A cursor over `entries` descriptors: `next` is the entry still to read, and at/u64 take a byte
// offset within an entry.
struct Reader {
    ConstByteSpan data;
    size_t entries;
    size_t next = 0;

    bool more() const { return next < entries; }
    uint8_t at(size_t entry, size_t byte) const { return get8(data, entry * kEntry + byte); }
    uint64_t u64(size_t entry, size_t byte) const {
        return getLe(data.data(), data.size(), entry * kEntry + byte, 8);
    }
};

// The types whose one entry is also its drive: byte 3 is the port and there are no children. A
// null answer sends readLayout on to the array types.
const char* singleTypeName(uint8_t type) {
    switch (type) {
        case kTypeSingle:
            return "single";
        case kTypeDrive:
            return "cbod";
        case kTypeSpare:
            return "spare";
        case kTypeJbod:
            return "jbod";
        default:
            return nullptr;
    }
}

// `count` drive entries.
bool readDrives(Reader& r, size_t count, std::vector<uint8_t>& members) {
    // Each entry must be a drive entry, whose byte 3 holds the port; running out of entries
    // refuses the array.
    for (size_t i = 0; i < count; ++i) {
        if (!r.more() || r.at(r.next, 1) != kTypeDrive)
            return false;
        members.push_back(r.at(r.next, 3));
        ++r.next;
    }
    return true;
}

// Reads the unit's entries (not the volumes) into `out`.
bool readLayout(Reader& r, Layout& out) {
    // Entry bytes as read here: 0 is the child count, 1 the type, 2 the stripe and 3 the port.
    if (!r.more())
        return false;
    const size_t top = r.next++;
    const uint8_t children = r.at(top, 0);
    const uint8_t type = r.at(top, 1);
    if (const char* name = singleTypeName(type)) {
        out.type = name;
        out.members.push_back(r.at(top, 3));
        return children == 0;
    }
    // A RAID-0 top over RAID-1 or RAID-5 entries is nested. For example [raid0, 2 children][raid1,
    // 2][drive][drive][raid1, 2][drive][drive] reads as raid10 with group 2 and four members.
    const bool nested = type == kTypeRaid0 && r.more() &&
                        (r.at(r.next, 1) == kTypeRaid1 || r.at(r.next, 1) == kTypeRaid5);
    if (nested) {
        const uint8_t childType = r.at(r.next, 1);
        out.type = childType == kTypeRaid1 ? "raid10" : "raid50";
        out.group = r.at(r.next, 0);
        // raid10 takes its stripe from the RAID-0 top, raid50 from the first RAID-5 subunit.
        out.stripe = childType == kTypeRaid1 ? r.at(top, 2) : r.at(r.next, 2);
        for (uint8_t g = 0; g < children; ++g) {
            // Every subunit must have the first one's type and drive count.
            if (!r.more() || r.at(r.next, 1) != childType || r.at(r.next, 0) != out.group)
                return false;
            ++r.next;
            if (!readDrives(r, out.group, out.members))
                return false;
        }
        // At least two subunits of at least two drives each; checkLayout narrows the group size
        // further.
        return children >= 2 && out.group >= 2;
    }
    switch (type) {
        case kTypeRaid0:
            out.type = "raid0";
            break;
        case kTypeRaid1:
            out.type = "raid1";
            break;
        case kTypeRaid5:
            out.type = "raid5";
            break;
        case kTypeRaid6:
            out.type = "raid6";
            // The extension entry sits between the RAID-6 entry and its drives.
            if (!r.more() || r.at(r.next, 1) != kTypeExtension)
                return false;
            ++r.next;
            break;
        default:
            return false;
    }
    out.stripe = r.at(top, 2);
    return readDrives(r, children, out.members);
}

// The volume entries after the unit's: consecutive indexes, each starting
// where the one before ends.
bool readVolumes(Reader& r, Layout& out) {
    // `first` is where the next volume must start. For sizes 100 then 50, the entries must carry
    // indexes 0 and 1 and starts 0 and 100. A size of zero, or more than kMaxVolumes entries,
    // refuses the array.
    uint64_t first = 0;
    while (r.more()) {
        if (r.at(r.next, 1) != kTypeVolume || r.at(r.next, 2) != out.volumes.size() ||
            r.u64(r.next, 4) != first || r.u64(r.next, 12) == 0 ||
            out.volumes.size() == kMaxVolumes) {
            return false;
        }
        out.volumes.push_back(r.u64(r.next, 12));
        first += r.u64(r.next, 12);
        ++r.next;
    }
    return true;
}

bool isStriped(const std::string& type) {
    return type == "raid0" || type == "raid5" || type == "raid6" || type == "raid10" ||
           type == "raid50";
}

// The rules the controller holds a layout to: member counts, stripe sizes
// and RAID-6 only with its feature bit.
uint16_t checkLayout(const json& ctl, const Layout& l) {
    // Striped types take stripe codes 5, 7 or 9, and RAID-6 refuses 5. The single-drive types keep
    // the default of exactly one member. RAID-6 also needs bit 0x02 of the identity's "features".
    const size_t n = l.members.size();
    if (isStriped(l.type) &&
        ((l.stripe != 5 && l.stripe != 7 && l.stripe != 9) || (l.type == "raid6" && l.stripe == 5)))
        return kFwInvalidStripe;
    bool fits = n == 1;
    if (l.type == "raid0")
        fits = n >= 2;
    else if (l.type == "raid1")
        fits = n == 2;
    else if (l.type == "raid5")
        fits = n >= 3;
    else if (l.type == "raid6")
        fits = n >= 5 &&
               (numberField(ctl.value("identity", json::object()), "features", 0) & 0x02) != 0;
    else if (l.type == "raid10")
        fits = l.group == 2 && n >= 4;
    else if (l.type == "raid50")
        fits = l.group >= 3 && n >= 6;
    return fits ? 0 : kFwInvalidDescriptors;
}

bool isSas(const json& drive) {
    // With no "interface" a drive counts as 1; only 3 and 7 count as SAS, every other value as
    // SATA.
    const int64_t interface = numberField(drive, "interface", 1);
    return interface == 3 || interface == 7;
}

// The drives of a layout: present, healthy, free (or the changed unit's
// own), one kind of interface, no port twice.
uint16_t checkMembers(const json& ctl, const Layout& l, int64_t ownUnit) {
    bool anySas = false;
    bool anySata = false;
    for (size_t i = 0; i < l.members.size(); ++i) {
        const uint8_t port = l.members[i];
        const json* drive = driveOnPort(ctl, port);
        // Bits 0x80 and 0x01 of "status" must both be set; a drive with no status reads 255 and
        // passes.
        if (drive == nullptr || (numberField(*drive, "status", 255) & 0x81) != 0x81)
            return kFwPortRefused;
        const uint8_t owner = unitOfPort(ctl, port);
        // Create passes -1, so any owned drive is refused; an update lets the unit keep its own
        // drives.
        if (owner != kNoUnit && owner != ownUnit)
            return kFwDriveInUse;
        // A port named twice is refused at its first occurrence.
        if (std::count(l.members.begin(), l.members.end(), port) != 1)
            return kFwInvalidMembers;
        if (l.type == "jbod" && isSas(*drive))
            return kFwJbodRefused;
        (isSas(*drive) ? anySas : anySata) = true;
    }
    // The first drive to fail decides the code; a mix of interfaces is judged only after all
    // drives pass.
    return anySas && anySata ? kFwMixedInterfaces : 0;
}

json layoutJson(const Layout& l) {
    // "stripe" is written only for striped types and "group" only for nested ones, as buildUnit
    // reads them.
    json unit = {{"type", l.type}, {"members", l.members}};
    if (isStriped(l.type))
        unit["stripe"] = l.stripe;
    if (l.group != 0)
        unit["group"] = l.group;
    return unit;
}

// Reads the whole descriptor array of a command whose data length is the
// packet's word at byte 6.
uint16_t readCommand(ConstByteSpan command, ConstByteSpan data, bool withVolumes, Layout* out) {
    // A length of zero or one that is not a whole number of entries gives 0x0250; a length past
    // the data area gives 0x0251.
    const size_t length = get16(command, kPacket + 6);
    if (length == 0 || length % kEntry != 0)
        return kFwDescriptorSize;
    if (length > data.size())
        return kFwDescriptorBeyondData;
    Reader r{data, length / kEntry};
    if (!readLayout(r, *out))
        return kFwInvalidDescriptors;
    // An update carries no volumes, so any entry left after the layout refuses it.
    if (withVolumes ? !readVolumes(r, *out) : r.more())
        return kFwInvalidDescriptors;
    return 0;
}

// Erases only the first unit with `number`.
void dropUnit(json& ctl, int64_t number) {
    json& units = ctl["units"];
    for (auto it = units.begin(); it != units.end(); ++it) {
        if (numberField(*it, "number", -1) == number) {
            units.erase(it);
            return;
        }
    }
}

// The layout keys of a unit description; the rest (name, serial, cache
// and policy settings) belongs to the unit whatever its layout.
constexpr const char* kLayoutKeys[] = {
    "type",     "members",          "stripe",     "group",    "state",
    "progress", "member",           "paused",     "subunits", "extension",
    "capacity", "initialized",      "extensions", "source",   "destination",
    "layouts",  "migrate_capacity", "code",
};

// Turns `unit` into a migrating unit from its present layout to `to`.
void startMigration(json& unit, const json& to) {
    // Layout keys go under "source" and everything else stays at the top. For example
    // {"number":1,"type":"single","members":[4],"name":"a"} becomes
    // {"number":1,"name":"a","type":"migrating","progress":0,"source":{"type":"single","members":[4]},"destination":to}.
    json source = json::object();
    json settings = json::object();
    for (auto it = unit.begin(); it != unit.end(); ++it) {
        const bool layout =
            std::find_if(std::begin(kLayoutKeys), std::end(kLayoutKeys),
                         [&](const char* key) { return it.key() == key; }) != std::end(kLayoutKeys);
        (layout ? source : settings)[it.key()] = it.value();
    }
    // The source's state fields are dropped, so its state is not kept apart from the unit's.
    source.erase("state");
    source.erase("progress");
    source.erase("paused");
    settings["type"] = "migrating";
    settings["progress"] = 0;
    settings["source"] = source;
    settings["destination"] = to;
    unit = settings;
}

}  // namespace

FirmwareResult createUnitCommand(json& ctl, ByteSpan command, ConstByteSpan data) {
    FirmwareResult result;
    Layout layout;
    result.code = readCommand(command, data, true, &layout);
    if (result.code == 0)
        result.code = checkLayout(ctl, layout);
    if (result.code == 0)
        result.code = checkMembers(ctl, layout, -1);
    if (result.code != 0)
        return result;
    // The new unit takes the lowest free number, whatever the packet's
    // byte 3 holds.
    const int64_t number = freeUnitNumber(ctl, -1);
    if (number == kUnitNumbers) {
        result.code = kFwNoUnitNumber;
        return result;
    }

    json unit = layoutJson(layout);
    unit["number"] = number;
    // With write cache off for new units, cache_bits 0 leaves read cache on and write cache off.
    if (!newUnitWriteCache(ctl))
        unit["cache_bits"] = 0;  // read cache on, write cache (bit 2) off
    // Capacity comes from the unit as built, before it joins "units". For example, capacity 1000
    // with volumes [300, 200] gives [300, 200, 500]. An exact fill, or kMaxVolumes volumes
    // already, adds no extra volume.
    if (!layout.volumes.empty()) {
        // The requested volumes, then one over what they leave of the unit.
        uint64_t used = 0;
        for (uint64_t size : layout.volumes)
            used += size;
        const uint64_t capacity = unitCapacity(ctl, unit);
        if (used > capacity) {
            result.code = kFwNoSpaceForVolumes;
            return result;
        }
        json volumes = layout.volumes;
        if (capacity > used && volumes.size() < kMaxVolumes)
            volumes.push_back(capacity - used);
        unit["volumes"] = volumes;
    }
    // Clears the members' "unit_flags" and drops exported units that named those ports, before the
    // unit is listed.
    writeUnitOntoDrives(ctl, unit);
    ctl["units"].push_back(unit);
    // The number actually taken is answered in packet byte 3.
    put8(command, kPacket + 3, static_cast<uint64_t>(number));
    result.changed = true;
    return result;
}

FirmwareResult updateUnitCommand(json& ctl, ByteSpan command, ConstByteSpan data) {
    FirmwareResult result;
    // Byte 3 names the unit, byte 10 the mode and byte 11 the add-mirror partner.
    const int64_t number = get8(command, kPacket + 3);
    json* unit = unitNumbered(ctl, number);
    if (unit == nullptr) {
        result.code = kFwUnitNotPresent;
        return result;
    }
    const uint8_t mode = get8(command, kPacket + 10);
    if (mode == kUpdateAddMirror) {
        const int64_t partnerNumber = get8(command, kPacket + 11);
        json* partner = unitNumbered(ctl, partnerNumber);
        if (partner == nullptr) {
            result.code = kFwUnitNotPresent;
            return result;
        }
        // Add-mirror joins a single unit and a CBOD unit into a raid1, with the single's drive as
        // the first member.
        if (textField(*unit, "type", "") != "single" || textField(*partner, "type", "") != "cbod") {
            result.code = kFwInvalidJoin;
            return result;
        }
        const json& ownMembers = unit->value("members", json::array());
        const json& partnerMembers = partner->value("members", json::array());
        if (ownMembers.empty() || partnerMembers.empty() || !ownMembers[0].is_number_integer() ||
            !partnerMembers[0].is_number_integer()) {
            result.code = kFwInvalidJoin;
            return result;
        }
        Layout mirror;
        mirror.type = "raid1";
        mirror.members = {static_cast<uint8_t>(ownMembers[0].get<int64_t>()),
                          static_cast<uint8_t>(partnerMembers[0].get<int64_t>())};
        // Erasing from the "units" array can move its elements, which leaves `unit` and `partner`
        // pointing at the wrong place; the unit is therefore looked up again by number.
        dropUnit(ctl, partnerNumber);
        startMigration(*unitNumbered(ctl, number), layoutJson(mirror));
        writeUnitOntoDrives(ctl, *unitNumbered(ctl, number));
        result.changed = true;
        return result;
    }
    if (mode != kUpdateReconfigure) {
        result.code = kFwInvalidField;
        return result;
    }
    // A unit that is already migrating cannot be reconfigured.
    if (textField(*unit, "type", "") == "migrating") {
        result.code = kFwUnitNotNormal;
        return result;
    }
    Layout layout;
    result.code = readCommand(command, data, false, &layout);
    if (result.code == 0)
        result.code = checkLayout(ctl, layout);
    if (result.code == 0)
        result.code = checkMembers(ctl, layout, number);
    // The new layout keeps every drive the unit has.
    for (const json& member : unit->value("members", json::array())) {
        if (result.code == 0 && member.is_number_integer() &&
            std::find(layout.members.begin(), layout.members.end(), member.get<int64_t>()) ==
                layout.members.end()) {
            result.code = kFwInvalidMembers;
        }
    }
    if (result.code != 0)
        return result;
    // Nothing was erased here, so `unit` still points at the unit, which is rewritten in place.
    startMigration(*unit, layoutJson(layout));
    writeUnitOntoDrives(ctl, *unit);
    result.changed = true;
    return result;
}

}  // namespace emulator
