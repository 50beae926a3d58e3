/*
 * Builds and writes the audit log's lines. One process-wide logger is owned here and exposed
 * through theAuditLog. Write stamps each message with the local time and the tag, then hands the
 * whole line to the host to append. The static helpers turn unit types, stripe codes, drive lists,
 * policies and task starts into words. The message builders combine those words into the texts the
 * wrappers pass to record(). Numbers in those texts come straight from identifier bytes, so
 * building a line never touches the error record.
 */
#include "api/audit_log.h"

#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <utility>

#include "api/api_codes.h"
#include "api/api_error.h"
#include "api/bytes.h"
#include "platform/console.h"
#include "platform/host_files.h"
#include "platform/host_system.h"

// A non-owning pointer to gAuditLog's logger. It is null until MakeAuditLog runs and null again
// after ResetAuditLog.
AuditLog* theAuditLog = nullptr;

namespace {

// Owns the logger; replacing it destroys the previous one.
std::unique_ptr<AuditLog> gAuditLog;

using ApiUtil::FormatText;

// Indexed by a task start's minutes divided by 1440. Starts below 10066 give 0-6 (10065 / 1440 is
// 6), so the index stays in range.
const char* const kDayWords[] = {"Sun.", "Mon.", "Tue.", "Wed.", "Thu.", "Fri.", "Sat."};
constexpr int kMinutesPerDay = 1440;

// The numbers a line prints, read from the identifier's bytes: a parser
// would record an error of its own over the operation's for an identifier
// of an unexpected kind.
int Ctl(const ObjectId& id) {
    return id[ObjectId::kController];
}
int UnitNumber(const ObjectId& id) {
    return id[ObjectId::kUnit];
}
int PortNumber(const ObjectId& id) {
    return id[ObjectId::kNumber];
}

// The controller of a drive list: that of its first drive, 255 when empty.
int ListController(const ObjectIdList128& drives) {
    return drives.size() == 0 ? 255 : Ctl(drives.ids[0]);
}

// Only these types show a stripe size; every other type prints "n/a".
bool IsStripedType(uint32_t type) {
    return type == kUnitRaid0 || type == kUnitRaid5 || type == kUnitRaid10 || type == kUnitRaid6 ||
           type == kUnitRaid50;
}

}  // namespace

AuditLog& MakeAuditLog(std::string tag, std::string path, bool enabled) {
    // This assignment destroys any earlier logger, so references from an earlier call must not be
    // used afterwards.
    gAuditLog = std::make_unique<AuditLog>(std::move(tag), std::move(path), enabled);
    theAuditLog = gAuditLog.get();
    return *gAuditLog;
}

void ResetAuditLog() {
    // The pointer is cleared before the logger is destroyed, so it never points at a destroyed
    // object.
    theAuditLog = nullptr;
    gAuditLog.reset();
}

AuditLog::AuditLog(std::string tag, std::string path, bool enabled)
    : tag_(std::move(tag)), path_(std::move(path)), enabled_(enabled) {}

int AuditLog::Write(const char* message) {
    // With no path nothing is opened. The failure is reported only on stderr, and record() does
    // not look at the returned 1.
    if (path_.empty()) {
        // The machine named no folder that could hold the log.
        std::cerr << "Error: Could not open the audit log: the machine has no folder for it"
                  << std::endl;
        return 1;
    }
    const std::time_t now = std::time(nullptr);
    const char* stamp = std::ctime(&now);
    // ctime's text ends with a line feed, which the line does not keep.
    std::string timeText = stamp != nullptr ? stamp : "";
    if (!timeText.empty())
        timeText.pop_back();
    // For example, tag "CLI" and message "Flush(controller=0): Success" give "<time> CLI
    // [Flush(controller=0): Success]". A null message gives "[]".
    const std::string line =
        timeText + " " + tag_ + " [" + (message != nullptr ? message : "") + "]\n";

    // The host that named the log's folder appends to it, reading the path
    // as it spells it: the whole line in one write, so that runs logging
    // at once keep every line whole.
    const platform::AppendOutcome outcome =
        platform::Host().appendToFile(path_.c_str(), platform::TextFileBytes(line));
    // Open and write failures differ only in their stderr text; both return 1.
    if (outcome.openError != platform::kErrorSuccess) {
        std::cerr << "Error: Could not open file ";
        platform::PutUtf8(std::cerr, path_);
        std::cerr << std::endl;
        return 1;
    }
    if (outcome.writeError != platform::kErrorSuccess) {
        std::cerr << "Error: Could not write to file ";
        platform::PutUtf8(std::cerr, path_);
        std::cerr << std::endl;
        return 1;
    }
    return 0;
}

std::string AuditLog::UnitTypeWords(uint32_t type) {
    switch (type) {
        case kUnitRaid0:
            return "RAID 0";
        case kUnitRaid1:
        // Two type codes share "RAID 1", and two others share "DISK".
        case kUnitRaid1Mirror:
            return "RAID 1";
        case kUnitRaid5:
            return "RAID 5";
        case kUnitRaid10:
            return "RAID 10";
        case kUnitRaid6:
            return "RAID 6";
        case kUnitRaid50:
            return "RAID 50";
        case kUnitSingle:
            return "SINGLE DISK";
        case kUnitCbod:
        case kUnitSubunit:
            return "DISK";
        case kUnitSpare:
            return "SPARE";
        case kUnitJbod:
            return "JBOD";
        default:
            return "UNKNOWN";
    }
}

std::string AuditLog::StripeText(uint32_t type, uint32_t stripeCode) {
    // A type that is not striped gives "n/a" whatever the code. A striped type prints the KB
    // number only when StripeSizeKb gives nonzero.
    const uint32_t kb = StripeSizeKb(stripeCode);
    return IsStripedType(type) && kb != 0 ? FormatText("%d", static_cast<int>(kb)) : "n/a";
}

std::string AuditLog::DriveListText(const ObjectIdList128& drives) {
    std::string text;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        // Drives on ports 0, 3 and 12 give "0 3 12"; a blank goes before every number but the
        // first.
        text += FormatText("%s%d", i == 0 ? "" : " ", PortNumber(drives.ids[i]));
    }
    return text;
}

// The buffer forms: the caller's buffer must hold the text (type words 16
// bytes, stripe 16, drive list 512: 128 ports of up to 3 digits and a blank).
int AuditLog::FormatUnitType(uint32_t type, char* text) {
    if (text == nullptr)
        return 1;
    bytes::CopyText(text, 16, UnitTypeWords(type).c_str());
    return 0;
}

int AuditLog::FormatStripeSize(uint32_t type, uint32_t stripeCode, char* text) {
    if (text == nullptr)
        return 1;
    bytes::CopyText(text, 16, StripeText(type, stripeCode).c_str());
    return 0;
}

int AuditLog::FormatDriveList(const ObjectIdList128& drives, char* text) {
    if (text == nullptr)
        return 1;
    bytes::CopyText(text, 512, DriveListText(drives).c_str());
    return 0;
}

const char* AuditLog::KeepwellWord(uint8_t mode) {
    // Any mode outside the three known values prints "illegal".
    switch (mode) {
        case kKeepwellProtect:
            return "protect";
        case kKeepwellBalance:
            return "balance";
        case kKeepwellPerform:
            return "perform";
        default:
            return "illegal";
    }
}

const char* AuditLog::RapidRecoveryWord(uint8_t policy) {
    // Any policy outside the three known values prints "illegal".
    switch (policy) {
        case kRapidRecoveryDisable:
            return "Disable";
        case kRapidRecoveryRebuild:
            return "Rebuild";
        case kRapidRecoveryAll:
            return "All";
        default:
            return "illegal";
    }
}

std::string AuditLog::AutoRebuildWords(uint8_t policy) {
    // 0 and 255 are whole-policy values checked before the bits. Otherwise bits 1, 2 and 4 are
    // named in that order: 5 gives "CBOD, FAILED DISK", and 8, with no known bit, gives "UNKNOWN".
    if (policy == 0)
        return "OFF";
    if (policy == 255)
        return "ALL";
    static const struct {
        uint8_t bit;
        const char* word;
    } kWords[] = {{0x1, "CBOD"}, {0x2, "JBOD"}, {0x4, "FAILED DISK"}};
    std::string words;
    for (const auto& w : kWords) {
        if (policy & w.bit) {
            if (!words.empty())
                words += ", ";
            words += w.word;
        }
    }
    return words.empty() ? "UNKNOWN" : words;
}

const char* AuditLog::SelftestFlagsWord(uint16_t flags) {
    // 1 is DMA and 2 is SMART, 3 names both, and any other value is "UNKNOWN".
    switch (flags) {
        case 0:
            return "DISABLED";
        case 1:
            return "DMA";
        case 2:
            return "SMART";
        case 3:
            return "DMA|SMART";
        default:
            return "UNKNOWN";
    }
}

std::string AuditLog::TaskStartText(int32_t start) {
    // The operations take the start as a 16-bit value; the line shows what
    // they are given.
    const uint16_t minutes = static_cast<uint16_t>(start);
    if (minutes >= kTaskDeleteStart)
        return "delete: ";
    // For 1530 minutes, 1530 / 1440 = 1 picks "Mon.", and (1530 % 1440) / 60 = 1 gives
    // "Mon.01:00"; minutes within the hour are dropped.
    return FormatText("%s%02d:00", kDayWords[minutes / kMinutesPerDay],
                      (minutes % kMinutesPerDay) / 60);
}

std::string AuditLog::TaskMessage(const char* kind, const ObjectId& controller, uint32_t slot,
                                  int32_t start, int64_t duration, int result) {
    const std::string head = FormatText("Set %s Task(controller=%d, slot=%d, start=", kind,
                                        Ctl(controller), static_cast<int>(slot));
    // Deletion is tested on the same 16-bit value TaskStartText uses, so the two agree. The line
    // then ends with "delete: " and the result word, with no duration.
    if (IsTaskDeletion(static_cast<uint16_t>(start))) {
        return head + "delete: " + ResultWord(result);
    }
    // A negative duration selects the form without a duration.
    if (duration < 0) {
        return head + FormatText("%s): %s", TaskStartText(start).c_str(), ResultWord(result));
    }
    return head + FormatText("%s, duration=%d): %s", TaskStartText(start).c_str(),
                             static_cast<int>(duration), ResultWord(result));
}

std::string AuditLog::ControllerMessage(const char* name, const ObjectId& controller, int result) {
    // For example, name "Flush" and controller byte 2 give "Flush(controller=2): Success".
    return FormatText("%s(controller=%d): %s", name, Ctl(controller), ResultWord(result));
}

std::string AuditLog::UnitMessage(const char* name, const ObjectId& unit, int result) {
    return FormatText("%s(controller=%d, unit=%d): %s", name, Ctl(unit), UnitNumber(unit),
                      ResultWord(result));
}

std::string AuditLog::PortMessage(const char* name, const char* label, const ObjectId& port,
                                  int result) {
    // For example, label "port" with controller byte 1 and number byte 5 gives
    // "<name>(controller=1, port=5): Failed".
    return FormatText("%s(controller=%d, %s=%d): %s", name, Ctl(port), label, PortNumber(port),
                      ResultWord(result));
}

std::string AuditLog::CreateUnitMessage(const ObjectIdList128& drives, uint32_t type,
                                        uint32_t stripeCode, uint8_t makeOsAware,
                                        const ObjectId& unit, int result) {
    const std::string list = DriveListText(drives);
    const std::string words = UnitTypeWords(type);
    const std::string stripe = StripeText(type, stripeCode);
    // On success the operation wrote the unit identifier, so the controller and the created unit
    // number come from it.
    if (result == 0) {
        return FormatText(
            "Create Unit(controller=%d drives=%s, type=%s, stripe=%s, make os aware=%s, "
            "unit created=%d): Success",
            Ctl(unit), list.c_str(), words.c_str(), stripe.c_str(), YesNo(makeOsAware),
            UnitNumber(unit));
    }
    // On failure the unit identifier may be unwritten, so the controller comes from the first
    // drive, or is 255 for an empty list.
    return FormatText(
        "Create Unit(controller=%d drives=%s, type=%s, stripe=%s, make os aware=%s): Failed",
        ListController(drives), list.c_str(), words.c_str(), stripe.c_str(), YesNo(makeOsAware));
}

std::string AuditLog::CreateUnitWithGroupMessage(const ObjectIdList128& drives, uint32_t type,
                                                 uint32_t stripeCode, uint8_t makeOsAware,
                                                 const ObjectId& unit, uint32_t drivesPerSubunit,
                                                 int result) {
    const std::string list = DriveListText(drives);
    const std::string words = UnitTypeWords(type);
    const std::string stripe = StripeText(type, stripeCode);
    const int group = static_cast<int>(drivesPerSubunit);
    if (result == 0) {
        return FormatText(
            "Create Unit(controller=%d drives=%s, type=%s, stripe=%s, drives/subunit=%d, make os "
            "aware=%s, unit created=%d): SUCCESS",
            Ctl(unit), list.c_str(), words.c_str(), stripe.c_str(), group, YesNo(makeOsAware),
            UnitNumber(unit));
    }
    return FormatText(
        "Create Unit(controller=%d drives=%s, type=%s, stripe=%s, drives/subunit=%d, make os "
        "aware=%s): FAILED",
        ListController(drives), list.c_str(), words.c_str(), stripe.c_str(), group,
        YesNo(makeOsAware));
}

std::string AuditLog::StartMigrateMessage(const ObjectId& unit, const ObjectIdList128& drives,
                                          uint32_t type, uint32_t stripeCode, uint8_t makeOsAware,
                                          uint32_t drivesPerSubunit, int result) {
    const std::string list = DriveListText(drives);
    const std::string words = UnitTypeWords(type);
    const std::string stripe = StripeText(type, stripeCode);
    const std::size_t n = drives.size();
    // Only a RAID 50 of 12, 15 or 16 drives with a nonzero group shows the group. Twelve drives
    // with 4 per subunit show "drives/subunit=4", while 8 drives or a group of 0 use the shorter
    // form.
    if (type == kUnitRaid50 && (n == 12 || n == 15 || n == 16) && drivesPerSubunit != 0) {
        return FormatText(
            "Start Migrate Unit(controller=%d unit=%d, drives=%s, type=%s, stripe=%s, "
            "drives/subunit=%d, make os aware=%s): %s",
            Ctl(unit), UnitNumber(unit), list.c_str(), words.c_str(), stripe.c_str(),
            static_cast<int>(drivesPerSubunit), YesNo(makeOsAware), ResultWord(result));
    }
    return FormatText(
        "Start Migrate Unit(controller=%d, unit=%d, drives=%s, type=%s, stripe=%s, make os "
        "aware=%s): %s",
        Ctl(unit), UnitNumber(unit), list.c_str(), words.c_str(), stripe.c_str(),
        YesNo(makeOsAware), ResultWord(result));
}

std::string AuditLog::RescanMessage(const ObjectId& controller, uint8_t makeOsAware,
                                    const ObjectIdList128& units, const ObjectIdList128& drives,
                                    int result) {
    // When both lists are empty the note follows the result word, as in "...: Success (nothing
    // found)".
    const bool nothing = units.size() + drives.size() == 0;
    return FormatText("Rescan Controller(controller=%d, make os aware=%s): %s%s", Ctl(controller),
                      YesNo(makeOsAware), ResultWord(result), nothing ? " (nothing found)" : "");
}

std::string AuditLog::RescanUnitLine(const ObjectId& unit, uint32_t unitType) {
    // Indented four blanks under the rescan's line, e.g. "    Rescan found unit 2 (RAID 5)".
    return FormatText("    Rescan found unit %d (%s)", UnitNumber(unit),
                      UnitTypeWords(unitType).c_str());
}

std::string AuditLog::RescanDriveLine(const ObjectId& drive) {
    // Port 7 gives "    Rescan found drive on port7", with no blank before the number.
    return FormatText("    Rescan found drive on port%d", PortNumber(drive));
}

std::string AuditLog::RebuildMessage(const ObjectId& unit, const ObjectIdList128& drives,
                                     uint8_t ignoreEcc, int result) {
    // The drives appear as DriveListText writes them, e.g. "drives=1 4".
    return FormatText("Rebuild Unit(controller=%d, unit=%d, drives=%s, ignore ecc=%s): %s",
                      Ctl(unit), UnitNumber(unit), DriveListText(drives).c_str(), YesNo(ignoreEcc),
                      ResultWord(result));
}
