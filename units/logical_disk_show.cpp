// What a unit shows: the attribute lines of its show command, the show
// words of the old-style info command and the old-style detail report.
#include <cstdio>
#include <functional>
#include <iostream>
#include <iterator>

#include "api/api.h"
#include "base/api_call.h"
#include "base/kv_exception.h"
#include "base/report_line.h"
#include "base/shell_services.h"
#include "units/logical_disk.h"
#include "units/unit_texts.h"

namespace {

// Preset port for a unit or subunit with no drives, which detailPort prints as "N/A"; a port the
// library itself reports as 255 prints the same way.
constexpr uint8_t kNoPort = 255;

// Unit and serial texts of the library: 20 characters and the zero.
constexpr std::size_t kUnitTextSize = 21;

// "on", "off" or "unknown" of a policy byte, padded to 10.
std::string policyText(uint8_t value) {
    // Any byte other than 0 or 1, including the 0xFF that callers preload before asking the
    // library, gives "unknown".
    return ShellServices::padText(value == 1 ? "on" : value == 0 ? "off" : "unknown", 10);
}

// Old-style unit texts through the shell's buffers.
std::string statusName(uint8_t status) {
    // The zeroed buffer keeps the text terminated even if the shell writes nothing; the result is
    // built as a std::string before the buffer leaves scope.
    char text[31] = {};
    ShellServices::unitStatusName(status, text);
    return text;
}

std::string typeName(uint32_t type) {
    char text[63] = {};
    ShellServices::unitTypeName(type, text);
    return text;
}

std::string capacityName(uint64_t blocks) {
    char text[15] = {};
    ShellServices::capacityText(blocks, text);
    return text;
}

// The words of the rebuild and verify status lines: the unit status of the
// running task, the markers of the task in a RAID-6 unit's compound status,
// and the two lines' texts after the unit's path.
struct TaskStatusWords {
    // Unit status of the running task, compared against the numeric status of any unit that is not
    // RAID-6.
    uint8_t status;
    // Long and short markers; either one found in a RAID-6 unit's compound status text counts as
    // the task running.
    const char* marker;
    const char* shortMarker;
    // Text after the unit's path when the task runs, followed by the percentage; idle is followed
    // by the unit's status text.
    const char* running;
    const char* idle;
};
constexpr TaskStatusWords kRebuildStatusWords = {
    kUnitStatusRebuilding, "REBUILD", "RBLD",
    " is rebuilding with percent completion = ", " is not rebuilding, its current state is "};
constexpr TaskStatusWords kVerifyStatusWords = {
    kUnitStatusVerifying, "VERIFY", "VRFY",
    " is verifying with percent completion = ", " is not verifying, its current state is "};

// " (n%)" of a unit whose status carries a percentage, else empty.
std::string detailPercent(ObjectId unit, uint8_t status) {
    // The percentage is fetched from the library only for statuses that carry one, so other
    // statuses add nothing to the line.
    if (!UnitTexts::hasPercent(status))
        return "";
    uint32_t percent = 0;
    RequireApi(Api::GetUnitPercentComplete(unit, &percent));
    char text[32];
    // For example, a percent of 42 gives " (42%)"; the %% writes a literal percent sign.
    std::snprintf(text, sizeof text, " (%u%%)", percent);
    return text;
}

// The port of the first drive of a unit or subunit, and its text.
std::string detailPort(ObjectId unit) {
    ObjectIdList128 list;
    list.clear();
    RequireApi(Api::GetUnitDriveList(unit, &list));
    uint8_t ctl = 0;
    // Left at kNoPort when the unit has no drives, so the text becomes "N/A" without calling
    // ParseDriveId.
    uint8_t port = kNoPort;
    if (list.size() > 0)
        RequireApi(Api::ParseDriveId(list.ids[0], &ctl, &port));
    return port == kNoPort ? "N/A" : std::to_string(port);
}

// The type and status of a subunit as the detail report prints them.
void subunitTexts(ObjectId unit, uint32_t* type, uint8_t* status) {
    // The type and then the status are written through the caller's pointers; a failing call
    // throws out of RequireApi before the later values are set.
    RequireApi(Api::GetUnitType(unit, type));
    uint8_t flags = 0;
    RequireApi(Api::GetUnitFlags(unit, &flags));
    RequireApi(Api::GetUnitStatus(unit, status));
}

// A line whose label is printed before the library is asked: an error
// after the label goes to standard error and the show goes on. The label's
// line is ended first, so that the next attribute does not run on into it
// when standard output goes elsewhere than standard error.
void printCaughtLine(const std::string& label, const std::function<std::string()>& value) {
    // The label is flushed before value() runs, so it is already on screen if the library call is
    // slow or fails.
    std::cout << label << std::flush;
    try {
        // The whole value is built before anything more is written, so a throw inside value()
        // leaves no half-printed text after the label.
        const std::string text = value();
        std::cout << text << "\n";
    } catch (KV_Exception& error) {
        // On a library error the label's line is ended here, and the message goes to standard
        // error instead of the value; the caller's show then moves on.
        std::cout << std::endl;
        std::cerr << error.getMessage() << "\n";
    }
}

}  // namespace

// With no words, the whole unit is reported: as a table when there is no shell or the shell uses
// the new output style, otherwise as the old detail report.
void LogicalDisk::show(std::istream& words) {
    std::string word;
    if (!(words >> word)) {
        const bool newStyle = theShell == nullptr || theShell->isNewOutputStyle();
        if (newStyle)
            showTable(true);
        else
            showDetail(id);
        return;
    }
    // Each word is shown in the order given; an unknown word prints a message and the loop goes on
    // to the next word.
    do {
        showAttribute(word);
    } while (words >> word);
}

void LogicalDisk::showAttribute(const std::string& word) {
    using Printer = std::function<void(LogicalDisk&)>;
    // The table is built once, on the first call. "cache" and "wrcache" both show the write cache,
    // "rdcache" shows the read cache, and "rrr" is another word for rapidrecovery.
    static const struct {
        const char* word;
        Printer print;
    } kAttributes[] = {
        {"status", &LogicalDisk::showStatus},
        {"rebuildstatus", &LogicalDisk::showRebuildStatus},
        {"verifystatus", &LogicalDisk::showVerifyStatus},
        {"initializestatus", &LogicalDisk::showInitializeStatus},
        {"volumes", &LogicalDisk::showVolumeCount},
        {"name", &LogicalDisk::showName},
        {"serial", &LogicalDisk::showSerial},
        {"qpolicy", &LogicalDisk::showQueuePolicy},
        {"keepwell", &LogicalDisk::showKeepwell},
        {"identify", &LogicalDisk::showIdentify},
        {"parity", &LogicalDisk::showParity},
        {"ignoreecc", &LogicalDisk::showIgnoreEcc},
        {"autoverify", &LogicalDisk::showAutoverify},
        {"rdcache", [](LogicalDisk& unit) { unit.showCache(true); }},
        {"cache", [](LogicalDisk& unit) { unit.showCache(false); }},
        {"wrcache", [](LogicalDisk& unit) { unit.showCache(false); }},
        {"writedpo", &LogicalDisk::showWriteDpo},
        {"rapidrecovery", &LogicalDisk::showRapidRecovery},
        {"rrr", &LogicalDisk::showRapidRecovery},
    };
    // The first entry whose word matches is printed. A word with no match prints a message on
    // standard output rather than throwing.
    for (const auto& attribute : kAttributes) {
        if (word == attribute.word) {
            attribute.print(*this);
            return;
        }
    }
    std::cout << "'" << word << "'"
              << " is not a valid unit parameter of the show command.\n";
}

void LogicalDisk::showStatus() {
    (ReportLine() << getPath() << " status = " << getStatus()).print();
}

void LogicalDisk::showRebuildStatus() {
    showTaskStatus(true);
}

void LogicalDisk::showVerifyStatus() {
    showTaskStatus(false);
}

// A RAID-6 unit is judged by its compound status text. Any other unit is judged by its numeric
// status: for example, a RAID-5 unit whose status equals kUnitStatusVerifying prints " is
// verifying with percent completion = " followed by its percent text.
void LogicalDisk::showTaskStatus(bool rebuild) {
    const TaskStatusWords& words = rebuild ? kRebuildStatusWords : kVerifyStatusWords;
    ReportLine line;
    line << getPath();
    if (typeCode == kUnitRaid6) {
        const std::string compound = getRaid6Status();
        if (compound.find(words.marker) != std::string::npos ||
            compound.find(words.shortMarker) != std::string::npos) {
            std::string rebuildText = "-";
            std::string otherText = "-";
            // Both texts are preset to "-", so a text the call does not fill in prints as "-".
            getRaid6PercentTexts(rebuildText, otherText);
            line << words.running << (rebuild ? rebuildText : otherText);
        } else {
            line << words.idle << getStatus();
        }
    } else {
        uint8_t status = 0;
        RequireApi(Api::GetUnitStatus(id, &status));
        if (status == words.status)
            line << words.running << getPercentTextOf(id);
        else
            line << words.idle << getStatus();
    }
    line.print();
}

void LogicalDisk::showInitializeStatus() {
    uint8_t status = 0;
    RequireApi(Api::GetUnitStatus(id, &status));
    if (status == kUnitStatusInitializing) {
        (ReportLine() << getPath()
                      << " is initializing with Percent Completion = " << getPercentTextOf(id))
            .print();
        return;
    }
    // Families are ordered; those below Rhosk cannot be asked whether the unit is initialized and
    // only get the not-initializing line.
    if (family() < kFamilyRhosk) {
        (ReportLine() << getPath() << " is not initializing. Its current state is " << getStatus())
            .print();
        return;
    }
    // If the library leaves a value other than 0 or 1, nothing is printed.
    uint8_t initialized = 0xFF;
    RequireApi(Api::IsUnitInitialized(id, &initialized));
    if (initialized == 0)
        std::cout << getPath() << " is not initialized.\n";
    else if (initialized == 1)
        std::cout << getPath() << " is initialized.\n";
}

void LogicalDisk::showVolumeCount() {
    // Prane units are refused before anything is printed; the same holds for the name and serial
    // lines below.
    if (family() == kFamilyPrane)
        throwError(kInvalidUnitShowVolume);
    printCaughtLine(getPath() + " volume(s) = ", [this] {
        uint32_t count = 0;
        RequireApi(Api::GetUnitVolumeCount(id, &count));
        return std::to_string(count);
    });
}

void LogicalDisk::showName() {
    if (family() == kFamilyPrane)
        throwError(kInvalidUnitShowName);
    printCaughtLine(getPath() + " name = ", [this] {
        // The name is read into a buffer of kUnitTextSize (20 characters and the zero) and padded
        // to 21 columns.
        return ShellServices::padText(RequireApiText<kUnitTextSize>(Api::GetUnitName, id, ""), 21);
    });
}

void LogicalDisk::showSerial() {
    if (family() == kFamilyPrane)
        throwError(kInvalidUnitShowSerial);
    printCaughtLine(getPath() + " serial number = ", [this] {
        return ShellServices::padText(RequireApiText<kUnitTextSize>(Api::GetUnitSerial, id, ""),
                                      21);
    });
}

void LogicalDisk::showQueuePolicy() {
    // Queuing policy is shown only from the Solvane family up.
    if (family() < kFamilySolvane)
        throwError(kInvalidUnitShowQueuing);
    printCaughtLine(getPath() + " Command Queuing Policy = ", [this] {
        // Spares print "N/A" without asking the library.
        if (typeCode == kUnitSpare)
            return ShellServices::padText("N/A", 10);
        uint8_t value = 0xFF;
        RequireApi(Api::GetUnitQueuing(id, &value));
        return policyText(value);
    });
}

void LogicalDisk::showKeepwell() {
    printCaughtLine(getPath() + " Keepwell Policy = ",
                    [this] { return ShellServices::padText(getKeepwellText(), 12); });
}

void LogicalDisk::showIdentify() {
    // getIdentifyText returns "-" when the library call fails, so a failure prints "off" here.
    std::cout << getPath() << " Identify status = " << (getIdentifyText() == "On" ? "on" : "off")
              << "\n";
}

void LogicalDisk::showParity() {
    printCaughtLine(getPath() + " Parity Number = ", [this] {
        // A unit that is not RAID-6 prints "Not Supported" as the value, not as an error.
        if (typeCode != kUnitRaid6)
            return std::string("Not Supported");
        return ShellServices::padNumber(getParity(), 10);
    });
}

void LogicalDisk::showIgnoreEcc() {
    if (family() < kFamilyRhosk)
        throwError(kFeatureNotSupported);
    // Unlike the printCaughtLine attributes, a library error in this method is not caught here and
    // leaves the method.
    ReportLine line;
    line << getPath() << " Ignore ECC policy = ";
    uint8_t value = 0xFF;
    RequireApi(Api::GetEccPolicy(id, &value));
    (line << policyText(value)).print();
}

void LogicalDisk::showAutoverify() {
    if (family() < kFamilyRhosk)
        throwError(kFeatureNotSupported);
    ReportLine line;
    line << getPath() << " Auto Verify Policy = ";
    uint8_t value = 0xFF;
    RequireApi(Api::GetAutoVerify(id, &value));
    (line << policyText(value)).print();
}

void LogicalDisk::showCache(bool readCache) {
    // The write cache needs no feature check; a value other than 0 or 1 prints the "state =
    // unknown" line.
    if (!readCache) {
        uint8_t on = 0xFF;
        RequireApi(Api::GetUnitWriteCache(id, &on));
        if (on == 0)
            std::cout << getPath() << " Write Cache = off\n";
        else if (on == 1)
            std::cout << getPath() << " Write Cache = on\n";
        else
            std::cout << getPath() << " Write Cache state = unknown\n";
        return;
    }
    if (!hasLevel37())
        throwError(kFeatureNotSupported);
    uint8_t mode = 0xFF;
    RequireApi(Api::GetReadCacheMode(id, &mode));
    // The mode indexes this table: 0 is off, 1 is Basic and 2 is Intelligent; 3 or the preset 0xFF
    // prints "unknown".
    static const char* const kModes[] = {" Read Cache = off\n", " Read Cache = Basic\n",
                                         " Read Cache = Intelligent\n"};
    std::cout << getPath()
              << (mode < std::size(kModes) ? kModes[mode] : " Read Cache state = unknown\n");
}

void LogicalDisk::showWriteDpo() {
    if (!hasLevel36())
        throwError(kFeatureNotSupported);
    uint8_t policy = 0xFF;
    RequireApi(Api::GetWriteDpoPolicy(id, &policy));
    // Policy 0 is ignore, 1 is force and 2 is honor; anything from 3 up prints "unknown".
    static const char* const kPolicies[] = {"ignore", "force", "honor"};
    std::cout << getPath() << " Write DPO policy setting = "
              << (policy < std::size(kPolicies) ? kPolicies[policy] : "unknown") << "\n";
}

void LogicalDisk::showRapidRecovery() {
    if (!hasLevel36())
        throwError(kFeatureNotSupported);
    uint8_t policy = 0xFF;
    // A failure of this call is reported as an unsupported feature rather than through RequireApi.
    if (Api::GetRapidRecovery(id, &policy) != 0)
        throwError(kFeatureNotSupported);
    const char* text = "unknown";
    // 0 means disable, or "N/A" for a migrating unit; 1 means rebuild and 3 means all; 2 and any
    // other value print "unknown".
    if (policy == 0)
        text = typeCode == kUnitMigrating ? "N/A" : "disable";
    else if (policy == 1)
        text = "rebuild";
    else if (policy == 3)
        text = "all";
    std::cout << getPath() << " Rapid RAID Recovery setting = " << text << "\n";
}

std::string LogicalDisk::getIdentifyText() {
    uint8_t on = 0;
    if (Api::GetUnitIdentify(id, &on) != 0)
        return "-";
    return on == 1 ? "On" : "Off";
}

// --- The old-style detail report ---

int LogicalDisk::showDetail(ObjectId unit) {
    // Flags of 0 mean the unit does not exist; a CBOD unit is also refused as no such unit.
    uint8_t flags = 0;
    RequireApi(Api::GetUnitFlags(unit, &flags));
    if (flags == 0)
        throwError(kNoSuchUnit);
    uint32_t type = 0;
    RequireApi(Api::GetUnitType(unit, &type));
    if (type == kUnitCbod)
        throwError(kNoSuchUnit);
    uint8_t status = 0;
    RequireApi(Api::GetUnitStatus(unit, &status));
    uint64_t blocks = 0;
    RequireApi(Api::GetUnitCapacity(unit, &blocks));
    ObjectIdList128 subunits;
    subunits.clear();
    RequireApi(Api::GetSubunitIdList(unit, &subunits));

    uint32_t stripeKb = 0;
    // The stripe size is read only for striped types; the others keep 0 and print "N/A". For
    // example, a RAID-5 unit with 64 prints "64k".
    const bool striped = type == kUnitRaid0 || type == kUnitRaid5 || type == kUnitRaid10 ||
                         type == kUnitRaid6 || type == kUnitRaid50;
    if (striped)
        RequireApi(Api::GetUnitStripeSize(unit, &stripeKb));
    const std::string stripe = stripeKb != 0 ? std::to_string(stripeKb) + "k" : "N/A";
    // A nested unit shows its progress on the subunit that carries it.
    const bool nested = type == kUnitRaid10 || type == kUnitRaid50;
    // RAID-10 and RAID-50 print no percentage on their top Status line.
    const std::string percent = nested ? "" : detailPercent(unit, status);

    std::cout << "Unit /c" << controller->getNumber() << "/u" << number << "\n";
    std::cout << "---------------------"
              << "\n";
    std::cout << "Status:        " << statusName(status) << percent << "\n";
    std::cout << "Unit Type:     " << typeName(type) << "\n";
    std::cout << "Stripe Size:   " << stripe << "\n";
    std::cout << "Size:          " << capacityName(blocks) << " (" << blocks << " blocks)"
              << "\n";
    std::cout << "# of subunits: " << subunits.size() << "\n";

    // A unit without subunits prints only the physical port of its own first drive.
    if (subunits.size() == 0) {
        (ReportLine() << "\tPhysical Port: " << detailPort(unit)).print();
        return 0;
    }
    for (std::size_t i = 0; i < subunits.size(); ++i) {
        const ObjectId sub = subunits.ids[i];
        std::cout << "\n";
        uint32_t subType = 0;
        uint8_t subStatus = 0;
        subunitTexts(sub, &subType, &subStatus);
        (ReportLine() << "\tSubunit " << i << ":    " << typeName(subType) << ": "
                      << statusName(subStatus) << detailPercent(sub, subStatus))
            .print();
        // Single-drive subunits print their drive's port, and their logical port is simply their
        // index i in the subunit list.
        if (subType == kUnitCbod || subType == kUnitSubunit || subType == kUnitSingle) {
            (ReportLine() << "\tPhysical Port: " << detailPort(sub)).print();
            std::cout << "\tLogical  Port: " << i << "\n";
        } else if (subType == kUnitRaid1 || subType == kUnitRaid1Mirror || subType == kUnitRaid5 ||
                   subType == kUnitRaid6) {
            ObjectIdList128 members;
            members.clear();
            RequireApi(Api::GetSubunitIdList(sub, &members));
            for (std::size_t j = 0; j < members.size(); ++j) {
                const ObjectId member = members.ids[j];
                // The member's port is read before its blank line and header are printed.
                const std::string port = detailPort(member);
                std::cout << "\n";
                uint32_t memberType = 0;
                uint8_t memberStatus = 0;
                subunitTexts(member, &memberType, &memberStatus);
                std::cout << "\t\tSubunit " << j << ":    " << typeName(memberType) << ": "
                          << statusName(memberStatus) << "\n";
                std::cout << "\t\tPhysical Port: " << port << "\n";
                std::cout << "\t\tLogical  Port: " << j << "\n";
            }
        }
    }
    return 0;
}
