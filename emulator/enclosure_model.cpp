/*
 * Answers the SCSI commands that a controller passes through to the enclosures described in its
 * JSON. addressed() reads the target and LUN from the packet, and the model's EnclosureAnswers
 * hands back a Device. locate builds that Device on first use: the protocol, the enclosure behind
 * the port, the sub-enclosure, the drives by slot and the joined "fail" entries.
 * executeScsiPassThrough refuses a missing device or a command named in a fail list, and otherwise
 * hands the command to sesCommand or safteCommandOf. scsiPassThroughReach makes the same checks
 * but carries nothing out. The remaining functions fill request-log fields and derive two
 * discovery parameters from the description.
 */
#include "emulator/enclosure_model.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "emulator/controller_codes.h"
#include "emulator/controller_model.h"
#include "emulator/enclosure_device.h"
#include "emulator/faults.h"

namespace emulator {

using nlohmann::json;

namespace {

// ---------------------------------------------------------------------------
// The addressed enclosure.

uint8_t protocolOf(const json& ctl) {
    // Only the string "safte" selects SAF-TE (0); any other string selects SES. A non-string goes
    // through numberValue with 1 as its fallback and keeps its low byte only. A missing "protocol"
    // also means SES.
    const json* encl = member(ctl, "enclosures");
    const json* p = encl != nullptr ? member(*encl, "protocol") : nullptr;
    if (p != nullptr && p->is_string())
        return p->get_ref<const std::string&>() == "safte" ? 0 : 1;
    return p != nullptr ? static_cast<uint8_t>(numberValue(*p, 1) & 0xFF) : 1;
}

// kTargetBase is where SES targets start: target 0x40 plus the port, so target 0x43 is port 3.
// SAF-TE answers at 0x40 alone, with the LUN as the port.
constexpr uint8_t kSes = 1;
constexpr uint8_t kTargetBase = 0x40;

int64_t modeOf(const json& encl) {
    // The mode defaults to 1 for an enclosure listing sub-enclosures, else 2. Only mode 1 lets
    // LUNs above 0 reach sub-enclosures.
    return num(encl, "mode", hasSubEnclosures(encl) ? 1 : 2);
}

// The drives of the enclosure behind `port`, by slot, from the places the
// controller model noted once for its version of the controller.
constexpr int64_t kSlotsMapped = 65536;
// Slots this port never names hold kSlotNotSeen, and the first place noted for a slot wins. Slots
// outside 0-65535 are skipped, so the vector stays bounded. Example: places (slot 2, drive 7) and
// (slot 0, drive 3) give {3, kSlotNotSeen, 7}.
std::vector<int64_t> drivesBySlot(const ControllerModel& model, int64_t port) {
    std::vector<int64_t> bySlot;
    for (const ControllerModel::DrivePlace& d : model.drivePlaces()) {
        if (d.enclosure != port || d.slot < 0 || d.slot >= kSlotsMapped)
            continue;
        const auto at = static_cast<size_t>(d.slot);
        if (bySlot.size() <= at)
            bySlot.resize(at + 1, kSlotNotSeen);
        if (bySlot[at] == kSlotNotSeen)
            bySlot[at] = d.port;
    }
    return bySlot;
}

// The sub-enclosure of an SES enclosure that `lun` addresses, and the
// running number of its first slot.
void findSubEnclosure(json& encl, uint8_t lun, Device* d) {
    // Without sub-enclosures, only LUN 0 answers, as the whole enclosure. Any other LUN leaves the
    // sub-enclosure unset, so the device has no SES sub-enclosure there.
    if (!hasSubEnclosures(encl)) {
        if (lun == 0) {
            d->sub = kWholeEnclosure;
            d->subEnclosure = &encl;
        }
        return;
    }
    // Outside mode 1, LUN 0 still reaches the first sub-enclosure.
    if (modeOf(encl) != 1 && lun > 0)
        return;
    json& subs = encl.at("sub_enclosures");
    for (size_t s = 0; s < subs.size(); ++s) {
        if (s == lun) {
            d->sub = static_cast<int64_t>(s);
            d->subEnclosure = &subs[s];
            return;
        }
        // Slots run on across sub-enclosures: with 4 and 6 slots before it, LUN 2 gets slotBase
        // 10.
        d->place.slotBase += countOf(subs[s], "slots");
    }
}

// The entries of the "fail" list of `owner` (null: none) that name a
// command.
void readFailList(const json* owner, std::vector<FailEntry>* entries) {
    const json* fail = owner != nullptr ? member(*owner, "fail") : nullptr;
    // A missing or non-array "fail" adds nothing. Entries that are not strings, or that
    // readFailEntry rejects, are skipped without notice.
    if (fail == nullptr || !fail->is_array())
        return;
    for (const json& text : *fail) {
        FailEntry entry;
        if (text.is_string() && readFailEntry(text.get<std::string>(), &entry))
            entries->push_back(entry);
    }
}

// Where the device at `target` and `lun` is described in `ctl`, the
// controller of `model`; not found when no enclosure answers there.
Device locate(json& ctl, const ControllerModel& model, uint8_t target, uint8_t lun) {
    Device d;
    d.ses = protocolOf(ctl) == kSes;
    // For SES the target selects the port (0x42 gives port 2). For SAF-TE the LUN does.
    const int64_t port = d.ses ? int64_t{target} - kTargetBase : lun;
    json* list = enclosureList(ctl);
    // This check runs before the port is used. A target below 0x40 would give SES a negative port,
    // and SAF-TE answers only at 0x40. Returning here leaves d not found.
    if (list == nullptr || target < kTargetBase || (!d.ses && target != kTargetBase))
        return d;
    json* encl = enclosureBehind(*list, port);
    if (encl == nullptr)
        return d;
    d.found = true;
    d.enclosure = encl;
    // slotBase starts at 0; findSubEnclosure adds the slots of the sub-enclosures that come before
    // the addressed one.
    d.place = {port, 0, drivesBySlot(model, port)};
    if (d.ses) {
        findSubEnclosure(*encl, lun, &d);
    } else {
        d.sub = kWholeEnclosure;
        d.subEnclosure = encl;
    }
    // The enclosure's and the sub-enclosure's fail lists both apply. The second read is skipped
    // when both are the same object, so entries are not doubled. A null sub-enclosure adds
    // nothing.
    readFailList(d.enclosure, &d.fails);
    if (d.subEnclosure != d.enclosure)
        readFailList(d.subEnclosure, &d.fails);
    return d;
}

// The description of a device that was found.
Target targetOf(Device& d) {
    return Target{d.enclosure, d.subEnclosure, &d};
}

// ---------------------------------------------------------------------------
// The commands.

struct CommandName {
    uint8_t opcode;
    const char* name;
};
// The words a fail entry may begin with, and the opcode each one stands for.
constexpr CommandName kCommandNames[] = {{kInquiry, "inquiry"},
                                         {kReceiveDiagnostic, "receive_diagnostic"},
                                         {kSendDiagnostic, "send_diagnostic"},
                                         {kReadBuffer, "read_buffer"},
                                         {kWriteBuffer, "write_buffer"}};

// The page, buffer or command a CDB concerns; -1 for INQUIRY.
int64_t argumentOf(const uint8_t* cdb, ConstByteSpan data) {
    // RECEIVE DIAGNOSTIC and READ BUFFER carry their page or buffer in CDB byte 2. SEND DIAGNOSTIC
    // and WRITE BUFFER carry theirs in the first data byte: the page code, or the SAF-TE command
    // code.
    switch (cdb[0]) {
        case kReceiveDiagnostic:
        case kReadBuffer:
            return cdb[2];
        case kSendDiagnostic:
        case kWriteBuffer:
            return get8(data, 0);
        default:
            return -1;
    }
}

// True when the enclosure's (or the sub-enclosure's) "fail" list names the
// command: "read_buffer" fails every READ BUFFER, "read_buffer 5" only that
// of buffer 5.
bool refuses(const Device& d, const uint8_t* cdb, ConstByteSpan data) {
    return std::any_of(d.fails.begin(), d.fails.end(), [&](const FailEntry& entry) {
        // An entry with argument -1 matches every command of its opcode. An entry with an argument
        // matches only the one whose argumentOf equals it.
        return entry.opcode == cdb[0] &&
               (entry.argument < 0 || entry.argument == argumentOf(cdb, data));
    });
}

// The pass-through command's fields in the packet.
constexpr size_t kTarget = kCmdHeaderSize + 1;
// The LUN sits in the top 4 bits of a 16-bit field, so 0x2000 means LUN 2. The target is the byte
// just after the header, and a 16-byte CDB follows 8 bytes after the header.
constexpr size_t kLunField = kCmdHeaderSize + 2;
constexpr size_t kCdb = kCmdHeaderSize + 8;
constexpr size_t kCdbSize = 16;

void cdbOf(ConstByteSpan command, uint8_t* cdb) {
    // All 16 bytes are copied, whatever length the opcode's CDB has.
    for (size_t i = 0; i < kCdbSize; ++i)
        cdb[i] = get8(command, kCdb + i);
}

// The device a pass-through command to `ctl`, the controller of `model`,
// addresses.
Device& addressed(json& ctl, const ControllerModel& model, ConstByteSpan command) {
    // The shift by 12 keeps the LUN within 0-15, which the cache key in EnclosureAnswers::device
    // relies on.
    return model.enclosureAnswers().device(ctl, model, get8(command, kTarget),
                                           static_cast<uint8_t>(get16(command, kLunField) >> 12));
}

}  // namespace

bool readFailEntry(const std::string& text, FailEntry* entry) {
    // Only the first blank splits the word from the number. Without a blank, the whole text is the
    // word.
    const size_t blank = text.find(' ');
    const std::string word = text.substr(0, blank);
    const auto named = std::find_if(std::begin(kCommandNames), std::end(kCommandNames),
                                    [&](const CommandName& c) { return word == c.name; });
    if (named == std::end(kCommandNames))
        return false;
    // The opcode is written before the number is checked, so after false the entry may be partly
    // filled.
    entry->opcode = named->opcode;
    entry->argument = -1;
    if (blank == std::string::npos)
        return true;
    const std::string number = text.substr(blank + 1);
    char* end = nullptr;
    // Base 0 reads decimal, "0x" hexadecimal and a leading 0 as octal.
    const long long value = std::strtoll(number.c_str(), &end, 0);
    // The first character must be a digit and strtoll must consume everything. So "-1", " 5", "5x"
    // and an empty number are rejected, while "0x1F" gives 31.
    const bool whole = !number.empty() && number[0] >= '0' && number[0] <= '9' && *end == '\0';
    // Values above 255 are rejected, and so is any number after "inquiry".
    if (!whole || value > 0xFF || named->opcode == kInquiry)
        return false;
    entry->argument = value;
    return true;
}

FirmwareResult executeScsiPassThrough(json& ctl, const ControllerModel& model, ByteSpan command,
                                      ByteSpan data, IndicatorChanges* indicators) {
    uint8_t cdb[kCdbSize];
    cdbOf(command, cdb);
    Device& device = addressed(ctl, model, command);
    // The order matters: a missing device fails first, then a fail-list refusal, both before any
    // handler runs. A refused command therefore never touches the JSON.
    if (!device.found) {
        FirmwareResult r;
        r.code = kFwNoDevice;
        return r;
    }
    if (refuses(device, cdb, data)) {
        FirmwareResult r;
        r.code = kFwDeviceFailed;
        return r;
    }
    const Target t = targetOf(device);
    return t.ses() ? sesCommand(t, cdb, data, indicators) : safteCommandOf(t, cdb, data);
}

MachineChange scsiPassThroughReach(json& ctl, const ControllerModel& model, ConstByteSpan command,
                                   ConstByteSpan data) {
    uint8_t cdb[kCdbSize];
    cdbOf(command, cdb);
    Device& device = addressed(ctl, model, command);
    // A command that reads, finds no device or is refused changes nothing.
    if (scsiCommandReads(cdb[0]) || !device.found || refuses(device, cdb, data))
        return MachineChange::None;
    const Target t = targetOf(device);
    if (t.ses())
        return sesCommandReach(t, cdb, data);
    // For SAF-TE, any WRITE BUFFER counts as a change to enclosure elements, as safteCommandOf
    // reports whatever its result. Other opcodes get refused there.
    return cdb[0] == kWriteBuffer ? MachineChange::EnclosureElements : MachineChange::None;
}

EnclosureAnswers::EnclosureAnswers() = default;
EnclosureAnswers::~EnclosureAnswers() = default;

EnclosureAnswers::Device& EnclosureAnswers::device(json& ctl, const ControllerModel& model,
                                                   uint8_t target, uint8_t lun) {
    // The key packs the target above the 4-bit LUN: target 0x41 with LUN 2 gives 0x412. The Device
    // is located once per key and then reused. unique_ptr keeps its address fixed across rehashes,
    // so the returned reference stays valid.
    std::unique_ptr<Device>& d = devices_[static_cast<uint16_t>(target << 4 | lun)];
    if (!d)
        d = std::make_unique<Device>(locate(ctl, model, target, lun));
    return *d;
}

bool scsiCommandReads(uint8_t cdbOpcode) {
    return cdbOpcode == kInquiry || cdbOpcode == kReceiveDiagnostic || cdbOpcode == kReadBuffer;
}

void describeScsiPassThrough(ConstByteSpan command, ConstByteSpan data, json& record) {
    uint8_t cdb[kCdbSize];
    cdbOf(command, cdb);
    // INQUIRY and unknown opcodes get only these three fields.
    record["scsi"] = cdb[0];
    record["target"] = get8(command, kTarget);
    record["lun"] = get16(command, kLunField) >> 12;
    switch (cdb[0]) {
        case kReceiveDiagnostic:
        case kSendDiagnostic:
            record["page"] = argumentOf(cdb, data);
            // The diagnostic commands keep their 2-byte big-endian length in CDB bytes 3-4. The
            // buffer commands keep a 3-byte length in bytes 6-8.
            record["length"] = getBe(cdb + 3, 2);
            break;
        case kReadBuffer:
        case kWriteBuffer:
            record["buffer"] = argumentOf(cdb, data);
            record["length"] = getBe(cdb + 6, 3);
            break;
        default:
            break;
    }
}

void deriveEnclosureProtocol(const ControllerModel& model, const json*, Bytes& out) {
    const json& ctl = model.json();
    put8(out, 0, protocolOf(ctl));
}

void deriveEnclosureModes(const ControllerModel& model, const json*, Bytes& out) {
    const json& ctl = model.json();
    const json* encl = member(ctl, "enclosures");
    const json* modes = encl != nullptr ? member(*encl, "ses_modes") : nullptr;
    // An explicit "ses_modes" array wins. It gives one byte per port index, with non-numbers
    // written as 0, and any entries beyond `out` are ignored.
    if (modes != nullptr && modes->is_array()) {
        for (size_t i = 0; i < modes->size() && i < out.size(); ++i)
            out[i] = (*modes)[i].is_number() ? clampByte((*modes)[i].get<int64_t>()) : 0;
        return;
    }
    const json* list = encl != nullptr ? member(*encl, "list") : nullptr;
    // Without "ses_modes", modes come from the list only for SES, and bytes of unlisted ports keep
    // what they held.
    if (protocolOf(ctl) != kSes || list == nullptr || !list->is_array())
        return;
    for (const json& e : *list) {
        // Each listed enclosure with a port inside `out` gets its modeOf. Example: port 2 with
        // sub-enclosures and no "mode" writes out[2] = 1.
        const int64_t port = num(e, "port", -1);
        if (port >= 0 && static_cast<size_t>(port) < out.size())
            out[static_cast<size_t>(port)] = clampByte(modeOf(e));
    }
}

}  // namespace emulator
