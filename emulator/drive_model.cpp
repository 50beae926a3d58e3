/*
 * Carries out the drive commands of a controller on its JSON description and turns the drives'
 * performance-monitor figures into the firmware's byte layouts and back. An ATA pass-through reads
 * a SATA drive's SMART sector; removing a port's drive takes it out of every unit and moves its
 * description from "drives" to "removed_drives", and a later attach moves it back by port mask.
 * The monitor's config block comes from "perf.config", and each drive's blocks, long-command
 * records and samples from its "stats".
 */
#include "emulator/drive_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "emulator/controller_codes.h"
#include "emulator/member_loss.h"
#include "emulator/unit_model.h"

namespace emulator {

using nlohmann::json;

namespace {

// The bit of a drive's "status" that marks it present; a drive with no "status" reads as 255 and
// so counts as present.
constexpr uint64_t kPresentBit = 0x80;
constexpr size_t kPacket = kCmdHeaderSize;

// Reads a field as unsigned whatever its JSON type: a negative integer wraps (-1 gives all ones),
// a boolean gives 0 or 1, a string parses with base 0 ("0x10" gives 16, "010" gives 8), and a
// float or null gives `fallback`.
uint64_t number(const json& node, const char* key, uint64_t fallback) {
    auto it = node.find(key);
    if (it == node.end())
        return fallback;
    if (it->is_number_unsigned())
        return it->get<uint64_t>();
    if (it->is_number_integer())
        return static_cast<uint64_t>(it->get<int64_t>());
    if (it->is_boolean())
        return it->get<bool>() ? 1 : 0;
    if (it->is_string())
        return std::strtoull(it->get<std::string>().c_str(), nullptr, 0);
    return fallback;
}

// Only the low two bits of "interface" count, and a missing one reads as 1 (SATA); 3 is SAS, so 7
// also counts as SAS.
bool isSasDrive(const json& drive) {
    const uint64_t interface = number(drive, "interface", 1) & 3;
    return interface == 3;
}

// --- SMART data ---

constexpr uint8_t kSmartReadDataFeature = 0xD0;
constexpr uint8_t kSmartCommand = 0xB0;
constexpr size_t kSmartSize = 512;

// Attributes start at byte 2, 12 bytes each (index 3 starts at 38): id, two flag bytes, current
// and worst both set to `value`, then the raw value in 6 little-endian bytes, dropping anything
// above 48 bits.
void putAttribute(Bytes& s, size_t index, uint8_t id, uint16_t flags, uint8_t value, uint64_t raw) {
    const size_t at = 2 + index * 12;
    put8(s, at, id);
    put16(s, at + 1, flags);
    put8(s, at + 3, value);
    put8(s, at + 4, value);
    for (size_t i = 0; i < 6; ++i)
        put8(s, at + 5 + i, (raw >> (8 * i)) & 0xFF);
}

// The drive's SMART sector: its "smart" bytes when the host file gives
// them, else a healthy drive's data built from its health values, with a
// valid checksum in the last byte.
Bytes smartSector(const json& drive) {
    // A given "smart" list is copied as it stands, with no checksum added: a short list leaves the
    // rest zero, a long one is cut at 512 bytes, and each entry keeps only its low byte.
    Bytes s(kSmartSize, 0);
    auto given = drive.find("smart");
    if (given != drive.end() && given->is_array()) {
        for (size_t i = 0; i < given->size() && i < kSmartSize; ++i)
            s[i] = static_cast<uint8_t>((*given)[i].is_number() ? (*given)[i].get<int>() : 0);
        return s;
    }
    put16(s, 0, 0x0010);  // data structure revision
    putAttribute(s, 0, 1, 0x000F, 100, 0);
    putAttribute(s, 1, 5, 0x0033, 100, number(drive, "reallocated_sectors", 0));
    putAttribute(s, 2, 9, 0x0032, 100, number(drive, "power_on_hours", 0));
    putAttribute(s, 3, 194, 0x0022, 100, number(drive, "temperature", 30));
    put8(s, 362, 0x82);  // off-line data collection completed
    put16(s, 368, 0x0003);
    // The last byte makes all 512 bytes sum to 0 mod 256: if the first 511 sum to 0x7E, it is
    // 0x82.
    uint8_t sum = 0;
    for (size_t i = 0; i + 1 < kSmartSize; ++i)
        sum = static_cast<uint8_t>(sum + s[i]);
    s[kSmartSize - 1] = static_cast<uint8_t>(0x100 - sum);
    return s;
}

// --- the monitor ---

struct ConfigField {
    const char* key;
    size_t offset;
    size_t width;
    uint64_t fallback;
};
constexpr ConfigField kConfigFields[] = {
    {"version", 0, 1, 1},        {"capability", 2, 2, 0},  {"samples", 12, 2, 32},
    {"long_commands", 14, 2, 8}, {"tick_ns", 16, 4, 1000},
};
constexpr size_t kConfigSize = 28;
// A block holds four u32 figures in 16 bytes, then 38 u32 histogram bins, so it ends at byte 168.
constexpr size_t kSampleSize = 24;
constexpr size_t kLongCommandSize = 40;
constexpr size_t kBins = 38;

struct BlockField {
    const char* key;
    size_t offset;
};
constexpr BlockField kBlockFields[] = {
    {"iops", 0}, {"kbps", 4}, {"response_ms", 8}, {"queue_depth", 12}};

// A static object, so the references statsOf returns stay valid after the call.
const json& emptyObject() {
    static const json empty = json::object();
    return empty;
}

// Gives drive.stats[key], or an empty object for a null drive, a missing or non-object "stats", or
// a missing key; the result may be of any type, so callers check it.
const json& statsOf(const json* drive, const char* key) {
    if (drive == nullptr)
        return emptyObject();
    auto stats = drive->find("stats");
    if (stats == drive->end() || !stats->is_object())
        return emptyObject();
    auto it = stats->find(key);
    return it != stats->end() ? *it : emptyObject();
}

// Builds the whole config block and reads the field back, so a raw byte list in "perf.config"
// counts too; an unknown key gives 0.
uint64_t configValue(const json& ctl, const char* key) {
    Bytes config(kConfigSize, 0);
    dpmConfigBytes(ctl, config);
    for (const ConfigField& f : kConfigFields) {
        if (std::string(f.key) == key)
            return getLe(config.data(), config.size(), f.offset, f.width);
    }
    return 0;
}

// A CDB or task file: a hex text ("2a0000...") or a list of byte values.
void putCdb(Bytes& out, size_t at, const json& cdb) {
    if (cdb.is_string()) {
        const std::string hex = cdb.get<std::string>();
        for (size_t i = 0; i + 2 <= hex.size() && i / 2 < 16; i += 2)
            put8(out, at + i / 2, std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    } else if (cdb.is_array()) {
        for (size_t i = 0; i < cdb.size() && i < 16; ++i)
            put8(out, at + i, cdb[i].is_number() ? cdb[i].get<int>() : 0);
    }
}

}  // namespace

// The port is packet byte 3; SMART READ DATA is known by feature 0xD0, LBA mid 0x4F, LBA high 0xC2
// and command 0xB0. Only the data area is written and `changed` stays unset, so the call alters no
// state.
FirmwareResult executeAtaPassThrough(json& ctl, ByteSpan command, ByteSpan data) {
    FirmwareResult result;
    const uint8_t port = get8(command, kPacket + 3);
    json* drive = driveOnPort(ctl, port);
    const bool smartRead = get16(command, kPacket + 8) == kSmartReadDataFeature &&
                           get16(command, kPacket + 14) == 0x4F &&
                           get16(command, kPacket + 16) == 0xC2 &&
                           get8(command, kPacket + 19) == kSmartCommand;
    // Only SATA drives answer ATA commands, and only SMART READ DATA is
    // carried out; it needs a sector of data.
    if (drive == nullptr || (number(*drive, "status", 255) & kPresentBit) == 0 ||
        isSasDrive(*drive) || !smartRead || data.size() < kSmartSize) {
        result.code = kFwInvalidField;
        return result;
    }
    const Bytes sector = smartSector(*drive);
    std::copy(sector.begin(), sector.end(), data.begin());
    return result;
}

// The port is packet byte 7. Units lose the member before the drive's description goes, and only
// the first description on that port is moved.
FirmwareResult removePortDrive(json& ctl, ConstByteSpan command) {
    FirmwareResult result;
    const uint64_t port = get8(command, kPacket + 7);
    json* drive = driveOnPort(ctl, port);
    if (drive == nullptr) {
        result.code = kFwInvalidField;
        return result;
    }
    // A member leaves its unit, which runs short of it.
    if (auto units = ctl.find("units"); units != ctl.end() && units->is_array()) {
        for (json& unit : *units)
            loseMemberOnPort(unit, port, SubunitStates::Own);
    }
    // The drive goes offline: the port reads empty until a port detection
    // finds it again.
    json removed = *drive;
    removed.erase("unit");
    ctl["removed_drives"].push_back(removed);
    json& drives = ctl["drives"];
    for (auto it = drives.begin(); it != drives.end(); ++it) {
        if (number(*it, "port", ~0ull) == port) {
            drives.erase(it);
            break;
        }
    }
    result.changed = true;
    return result;
}

// The port mask starts at packet byte 8: 16 bytes (128 ports) when packet byte 1 is at least 6,
// else 4 (32 ports). Bit b of byte n is port n*8+b, so byte 1 bit 2 is port 10.
FirmwareResult attachRemovedDrives(json& ctl, ConstByteSpan command) {
    FirmwareResult result;
    const size_t maskBytes = get8(command, kPacket + 1) >= 6 ? 16 : 4;
    auto offline = ctl.find("removed_drives");
    if (offline == ctl.end() || !offline->is_array())
        return result;
    for (size_t byte = 0; byte < maskBytes; ++byte) {
        const uint8_t bits = get8(command, kPacket + 8 + byte);
        for (unsigned bit = 0; bit < 8; ++bit) {
            if ((bits & (1u << bit)) == 0)
                continue;
            const uint64_t port = byte * 8 + bit;
            // A port that already has a drive keeps it, and its removed description stays in
            // "removed_drives".
            if (driveOnPort(ctl, port) != nullptr)
                continue;
            for (auto it = offline->begin(); it != offline->end(); ++it) {
                if (number(*it, "port", ~0ull) == port) {
                    ctl["drives"].push_back(*it);
                    // The loop stops after the erase, which invalidates `it`; only the first
                    // removed description on the port comes back.
                    offline->erase(it);
                    result.changed = true;
                    break;
                }
            }
        }
    }
    return result;
}

// A config list is copied raw and cut to `out`'s size. Otherwise each field is written
// little-endian from the config object, or its fallback: the defaults give version 1 at byte 0,
// samples 32 at 12, long commands 8 at 14 and a tick of 1000 at 16. A config of any other type
// counts as empty.
void dpmConfigBytes(const json& ctl, Bytes& out) {
    const json* config = nullptr;
    if (auto perf = ctl.find("perf"); perf != ctl.end() && perf->is_object()) {
        if (auto it = perf->find("config"); it != perf->end())
            config = &*it;
    }
    if (config != nullptr && config->is_array()) {
        for (size_t i = 0; i < config->size() && i < out.size(); ++i)
            out[i] = static_cast<uint8_t>((*config)[i].is_number() ? (*config)[i].get<int>() : 0);
        return;
    }
    const json& fields = config != nullptr && config->is_object() ? *config : emptyObject();
    for (const ConfigField& f : kConfigFields)
        putLe(out.data(), out.size(), f.offset, f.width, number(fields, f.key, f.fallback));
}

// With the default 32 samples: 32 * 24 = 768 bytes.
uint32_t dpmSampleWindowSize(const json& ctl) {
    return static_cast<uint32_t>(configValue(ctl, "samples") * kSampleSize);
}

// With the default 8 long commands: 8 * 40 = 320 bytes.
uint32_t dpmLongCommandsSize(const json& ctl) {
    return static_cast<uint32_t>(configValue(ctl, "long_commands") * kLongCommandSize);
}

// Bins past the stored histogram or past bin 37 are left as `out` held them.
void dpmBlockBytes(const json* drive, const char* key, Bytes& out) {
    const json& block = statsOf(drive, key);
    for (const BlockField& f : kBlockFields)
        put32(out, f.offset, number(block, f.key, 0));
    auto histogram = block.find("histogram");
    if (histogram != block.end() && histogram->is_array()) {
        for (size_t bin = 0; bin < histogram->size() && bin < kBins; ++bin)
            put32(out, 16 + 4 * bin,
                  (*histogram)[bin].is_number() ? (*histogram)[bin].get<uint64_t>() : 0);
    }
}

// Replaces stats[key] whole, creating "stats" when missing; only whole bins that fit in `value`
// are kept, so a 16-byte value stores an empty histogram.
void dpmWriteBlock(json& drive, const char* key, const Bytes& value) {
    json block = json::object();
    for (const BlockField& f : kBlockFields)
        block[f.key] = get32(value, f.offset);
    json histogram = json::array();
    for (size_t bin = 0; bin < kBins && 16 + 4 * bin + 4 <= value.size(); ++bin)
        histogram.push_back(get32(value, 16 + 4 * bin));
    block["histogram"] = histogram;
    drive["stats"][key] = block;
}

// Each 40-byte record has start at 12, end at 16, time at 20 and the CDB at 24-39; bytes 0-11 are
// not written, and a record that does not fit whole in `out` is skipped.
void dpmLongCommandBytes(const json* drive, const char* key, Bytes& out) {
    const json& list = statsOf(drive, key);
    if (!list.is_array())
        return;
    for (size_t i = 0; i < list.size() && (i + 1) * kLongCommandSize <= out.size(); ++i) {
        const size_t at = i * kLongCommandSize;
        put32(out, at + 12, number(list[i], "start", 0));
        put32(out, at + 16, number(list[i], "end", 0));
        put32(out, at + 20, number(list[i], "time", 0));
        if (auto cdb = list[i].find("cdb"); cdb != list[i].end())
            putCdb(out, at + 24, *cdb);
    }
}

// A cleared record (all zero) is dropped: the list reads the same.
void dpmWriteLongCommands(json& drive, const char* key, const Bytes& value) {
    // Bytes 0-11 of each record are not kept, and the CDB is stored as hex text.
    json list = json::array();
    for (size_t at = 0; at + kLongCommandSize <= value.size(); at += kLongCommandSize) {
        if (std::all_of(value.begin() + static_cast<std::ptrdiff_t>(at),
                        value.begin() + static_cast<std::ptrdiff_t>(at + kLongCommandSize),
                        [](uint8_t b) { return b == 0; })) {
            continue;
        }
        list.push_back({{"start", get32(value, at + 12)},
                        {"end", get32(value, at + 16)},
                        {"time", get32(value, at + 20)},
                        {"cdb", hexText(value, at + 24, 16)}});
    }
    drive["stats"][key] = list;
}

// Each 24-byte sample has a valid byte at 0 (1 when "valid" is missing), queue depth as u16 at 6,
// then size, start and end as u32 at 8, 12 and 16.
void dpmSampleBytes(const json* drive, Bytes& out) {
    const json& list = statsOf(drive, "samples");
    if (!list.is_array())
        return;
    for (size_t i = 0; i < list.size() && (i + 1) * kSampleSize <= out.size(); ++i) {
        const size_t at = i * kSampleSize;
        put8(out, at, number(list[i], "valid", 1) != 0 ? 1 : 0);
        put16(out, at + 6, number(list[i], "queue_depth", 0));
        put32(out, at + 8, number(list[i], "size", 0));
        put32(out, at + 12, number(list[i], "start", 0));
        put32(out, at + 16, number(list[i], "end", 0));
    }
}

}  // namespace emulator
