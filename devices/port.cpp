/*
 * Implements the command object of one drive port. execute routes the first word to the show, set
 * or remove/export grammar, and these lead on to attribute lines, the identify setter, the
 * statistics views and drive removal. Every answer is read from the library through the port's id
 * when it is needed. The controller view supplies the name, number, family and the drive-status,
 * unit-status and capacity texts. A failure ends the command by throwing, either a CLI code via
 * throwError or the library's error via throwApiError or RequireApi. One unit lookup chain
 * (driveUnit, then hasUnit, then the unit status) serves the table row, the I/O row, the unit name
 * and the removal check.
 */
#include "devices/port.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "api/api.h"
#include "api/api_error.h"
#include "api/audit_log.h"
#include "api/dpm_records.h"
#include "base/api_call.h"
#include "base/help.h"
#include "base/kv_exception.h"
#include "base/report_line.h"
#include "base/shell_services.h"
#include "base/shell_words.h"

namespace {

// The library's "No unit" answer.
constexpr uint32_t kApiNoUnit = 63;
// 255 is used both as "no unit" for a unit number and as the filler for the unused levels passed
// to MakeUnitId.
constexpr uint8_t kNoUnit = 255;
// getPhyNumber returns this when the library reports that the drive sits in no drive slot.
constexpr uint8_t kNoPhy = 255;

// The last failure was the library saying the drive has no unit.
bool lastErrorMeansNoUnit() {
    // Either code counts as "no unit", so a strict hasUnit treats both as an answer rather than a
    // failure.
    const uint32_t code = LastApiCode();
    return code == kApiInvalidUnitId || code == kApiNoUnit;
}

// The attachment text of a drive behind an enclosure: it has no phy.
constexpr const char* kAttachmentEnclosure = "Enclosure";

// A drive link code with its drive-type and attachment texts. SAS drives use codes 3 and 7, the
// same constants showSmart refuses. Any code not listed, such as 2, gives empty text.
struct LinkTexts {
    uint8_t code;
    const char* driveType;
    const char* attachment;
};
constexpr LinkTexts kLinkTexts[] = {
    {0, "None", "N/A"},       {1, "SATA", "Direct"},   {3, "SAS", "Direct"},
    {5, "SATA", "Enclosure"}, {7, "SAS", "Enclosure"},
};

}  // namespace

Port::Port(ControllerView* owner, const std::string& portName, uint32_t portNumber, ObjectId portId)
    : controller(owner),
      name(portName),
      number(portNumber),
      id(portId),
      path("/" + owner->getName() + "/" + portName) {}

Port::~Port() = default;

int Port::execute(std::istream& words) {
    // An empty command and an unreadable word both give the syntax error. An unknown first word
    // gives kInvalidPortCommand instead.
    if (!shell_words::hasMoreWords(words))
        throwError(kInvalidPortCommandSyntax);
    std::string word;
    if (!(words >> word))
        throwError(kInvalidPortCommandSyntax);
    if (shell_words::isHelpWord(word)) {
        theShell->getHelp()->showPortHelp("all");
        return 0;
    }
    if (word == "show") {
        show(words);
    } else if (word == "set") {
        setCommand(words);
    } else if (word == "remove" || word == "export") {
        removeCommand(words);
    } else {
        throwError(kInvalidPortCommand);
    }
    return 0;
}

void Port::show(std::istream& words) {
    // A bare "show" prints the port's own table, header included.
    if (!shell_words::hasMoreWords(words)) {
        showRow(true);
        return;
    }
    std::string word;
    words >> word;
    if (word == "all") {
        if (shell_words::hasMoreWords(words))
            throwError(kInvalidPortShow);
        // "show all" expands to the attribute words from getShowAllWords and shows each in turn.
        // Any word after "all" is refused first.
        std::stringstream all;
        getShowAllWords(all);
        std::string attribute;
        while (all >> attribute)
            showAttribute(attribute);
    } else if (shell_words::isHelpWord(word)) {
        if (shell_words::hasMoreWords(words))
            throwError(kInvalidHelpArgument);
        theShell->getHelp()->showPortHelp("show");
    } else if (word == "pmstat" || word == "dpmstat") {
        showDpmstatCommand(words);
    } else {
        // Each remaining word is an attribute of its own, so "show model serial" prints two lines.
        showAttribute(word);
        while (words >> word)
            showAttribute(word);
    }
}

void Port::setCommand(std::istream& words) {
    // An empty set reports the controller's syntax code, not a port one.
    if (!shell_words::hasMoreWords(words))
        throwError(kInvalidControllerCommandSyntax);
    std::string word;
    words >> word;
    // Only the first word is examined here. setIdentify and setDpmstatCommand check what follows.
    if (word.find("identify=") != std::string::npos) {
        setIdentify(word, words);
    } else if (word == "pmstat=clear" || word == "dpmstat=clear") {
        setDpmstatCommand(words);
    } else if (shell_words::isHelpWord(word)) {
        theShell->getHelp()->showPortHelp("set");
    } else {
        throwError(kInvalidPortSet);
    }
}

void Port::setIdentify(const std::string& word, std::istream& words) {
    const std::string value = shell_words::valueAfterEquals(word);
    // The family is checked before the value, so an older controller reports the controller error
    // even for a bad value.
    if (controller->getFamily() < kFamilySolvane)
        throwError(kInvalidPortCommandOfController);
    if (value != "on" && value != "off")
        throwError(kInvalidPortSetIdentify);
    if (shell_words::hasMoreWords(words))
        throwError(kInvalidPortSetIdentify);
    // The progress line opens before the slot check. A drive in no enclosure slot closes it with
    // "N/A" and makes no library call.
    std::cout << "Setting port Identify on " << path << " to [" << value << std::flush;
    if (!isInEnclosureSlot()) {
        std::cout << "] ... N/A" << std::endl;
        return;
    }
    const int result = theAuditLog->IdentifyPort(id, value == "on" ? 1 : 0);
    // Only a negative result is a failure. A non-negative one goes to requireLockReleased after
    // "Done." is printed.
    if (result < 0)
        throwApiError();
    std::cout << "] ... Done." << std::endl;
    requireLockReleased(result);
}

void Port::removeCommand(std::istream& words) {
    bool quiet = false;
    std::string word;
    // Any number of "quiet"/"q" words may be given. A help word anywhere shows help and removes
    // nothing, and any other word throws before anything is removed.
    while (words >> word) {
        if (shell_words::isHelpWord(word)) {
            theShell->getHelp()->showPortHelp("remove");
            return;
        }
        if (word == "quiet" || word == "q")
            quiet = true;
        else
            throwError(kInvalidPortRemove);
    }
    remove(quiet);
}

int Port::remove(bool quiet) {
    if (!quiet) {
        std::stringstream warning;
        warning << "Removing " << path << " will take the disk offline.";
        // Declining the confirmation returns 0 with nothing printed.
        if (!ShellServices::confirm(warning))
            return 0;
    }
    std::cout << "Removing port " << path << " ... " << std::flush;
    // A drive of a migrating unit stays: the migration needs every drive.
    uint8_t unit = kNoUnit;
    ObjectId unitId = ObjectId::Blank();
    // The migration check runs only when the unit lookup succeeded and gave a number. If building
    // the top-level id or reading its type fails, the check is skipped and removal goes ahead.
    if (driveUnit(&unit, &unitId) && unit != kNoUnit) {
        ObjectId top = ObjectId::Blank();
        uint32_t type = 0;
        if (Api::MakeUnitId(static_cast<uint8_t>(controller->getNumber()), kNoUnit, unit, kNoUnit,
                            kNoUnit, &top) == 0 &&
            Api::GetUnitType(top, &type) == 0 && type == kUnitMigrating) {
            // "Failed." closes the open progress line before the error is thrown.
            std::cout << "Failed." << std::endl;
            throwError(kExportMigratingDrive);
        }
    }
    if (theAuditLog->RemoveDrive(id) != 0) {
        std::cout << "Failed." << std::endl;
        throwApiError();
    }
    std::cout << "Done.\n" << std::endl;
    return 0;
}

// which 0 selects the drive type and any other value the attachment. For example, code 5 gives
// "SATA" or "Enclosure".
std::string Port::interfaceText(uint8_t code, int which) {
    for (const auto& t : kLinkTexts) {
        if (t.code == code)
            return which == 0 ? t.driveType : t.attachment;
    }
    return "";
}

std::string Port::getDriveInterfaceText(int which) {
    uint8_t code = 0;
    RequireApi(Api::GetDriveInterface(id, &code));
    return interfaceText(code, which);
}

bool Port::isEmpty() {
    uint8_t status = kDriveNone;
    // A status that cannot be read counts as an empty port.
    if (Api::GetDriveStatus(id, &status) != 0)
        return true;
    return status == kDriveNone;
}

bool Port::driveUnit(uint8_t* unitNumber, ObjectId* unitId) {
    *unitId = ObjectId::Blank();
    *unitNumber = kNoUnit;
    // The result reports only whether GetDriveUnitId succeeded. The number comes from parsing
    // whatever id is left, and it stays 255 when the parse fails.
    const bool found = Api::GetDriveUnitId(id, unitId) == 0;
    uint8_t ctl = 0, level4 = 0, level2 = 0, level3 = 0;
    if (Api::ParseUnitId(*unitId, &ctl, &level4, unitNumber, &level2, &level3) != 0)
        *unitNumber = kNoUnit;
    return found;
}

bool Port::hasUnit(uint8_t unitNumber, bool strict) {
    if (unitNumber == kNoUnit)
        return false;
    ObjectId top = ObjectId::Blank();
    // The top-level unit id is built from the controller number and unit number, with 255 for the
    // other levels.
    if (Api::MakeUnitId(static_cast<uint8_t>(controller->getNumber()), kNoUnit, unitNumber, kNoUnit,
                        kNoUnit, &top) != 0) {
        if (strict)
            throwApiError();
        return false;
    }
    uint32_t type = 0;
    if (Api::GetUnitType(top, &type) != 0) {
        // In strict mode, a failure that only means "no unit" still returns false. Every other
        // failure throws.
        if (strict && !lastErrorMeansNoUnit())
            throwApiError();
        return false;
    }
    // A CBOD unit counts as no unit.
    return type != kUnitCbod;
}

void Port::getUnitInfo(std::string& unitName, std::string& unitStatus) {
    unitName = "-";
    unitStatus = "Unknown";
    uint8_t unit = kNoUnit;
    ObjectId unitId = ObjectId::Blank();
    // Without a unit, the defaults "-" and "Unknown" stay.
    if (!driveUnit(&unit, &unitId) || !hasUnit(unit, false))
        return;
    unitName = "u" + std::to_string(unit);
    uint8_t status = 0;
    // The status is read from the drive's own (sub)unit id, while the name uses the top-level
    // number.
    if (Api::GetUnitStatus(unitId, &status) == 0)
        unitStatus = controller->getUnitStatusText(status);
}

std::string Port::getUnitName() {
    // An empty port is refused before any unit lookup.
    if (isEmpty())
        throwError(kInvalidForPortState);
    std::string unitName;
    std::string unitStatus;
    getUnitInfo(unitName, unitStatus);
    return unitName == "-" ? "N/A" : unitName;
}

uint8_t Port::getPhyNumber() {
    ObjectId phyId = ObjectId::Blank();
    if (Api::GetPortPhyId(id, &phyId) != 0) {
        // The controller attaches the drive through no phy.
        if (LastApiCode() == kApiNoDriveSlot)
            return kNoPhy;
        throwApiError();
    }
    uint8_t controllerNumber = 0;
    uint8_t phy = 0;
    // A phy id that cannot be parsed ends the command.
    RequireApi(Api::ParsePhyId(phyId, &controllerNumber, &phy));
    return phy;
}

std::string Port::getEnclosureSlotText() {
    constexpr uint8_t kNoSlot = 255;
    ObjectId slotId = ObjectId::Blank();
    if (Api::GetPortSlotId(id, &slotId) != 0)
        return "-";
    uint8_t enclosureIndex = 0;
    uint8_t slot = kNoSlot;
    // A parse failure, or slot 255, gives "-".
    if (Api::ParseSlotId(slotId, &enclosureIndex, &slot) != 0 || slot == kNoSlot)
        return "-";
    const std::string slotText = "/slt" + std::to_string(slot);
    // Below the Vantor family the path comes from the slot id alone, for example "/e1/slt5".
    if (controller->getFamily() < kFamilyVantor)
        return "/e" + std::to_string(enclosureIndex) + slotText;
    ObjectId enclosureId = ObjectId::Blank();
    (void)Api::GetEnclosureIdOfElement(slotId, &enclosureId);
    uint8_t controllerNumber = 0;
    uint8_t enclosure = 0;
    if (Api::ParseEnclosureId(enclosureId, &controllerNumber, &enclosure) != 0)
        return "-";
    return "/c" + std::to_string(controllerNumber) + "/e" + std::to_string(enclosure) + slotText;
}

void Port::showRow(bool withHeader) {
    // From Vantor on, the table has type, phy, slot and model columns. Older families show blocks
    // and serial instead.
    const bool vantor = controller->getFamily() >= kFamilyVantor;
    if (withHeader) {
        if (vantor)
            std::cout << "\nVPort Status         Unit Size      Type  Phy Encl-Slot    Model\n"
                      << std::string(78, '-') << "\n";
        else
            std::cout << "\nPort   Status           Unit   Size        Blocks        Serial\n"
                      << std::string(63, '-') << "\n";
    }
    uint8_t driveStatus = kDriveNone;
    (void)Api::GetDriveStatus(id, &driveStatus);
    const std::string driveText = controller->getDriveStatusText(driveStatus);

    if (!IsDrivePresent(driveStatus)) {
        // A Vantor listing without its own header skips empty ports. Asked alone, an empty port
        // prints a row of dashes.
        if (vantor && !withHeader)
            return;
        if (vantor)
            std::cout << ShellServices::padText(name, 6) << ShellServices::padText(driveText, 15)
                      << ShellServices::padText("-", 5) << ShellServices::padText("-", 10)
                      << ShellServices::padText("-", 6) << ShellServices::padText("-", 4)
                      << ShellServices::padText("-", 13) << "-\n";
        else
            std::cout << ShellServices::padText(name, 7) << ShellServices::padText(driveText, 17)
                      << ShellServices::padText("-", 7) << ShellServices::padText("-", 12)
                      << ShellServices::padText("-", 14) << "-\n";
        return;
    }

    // A lookup that fails on its way through the drive's unit still names
    // that unit here.
    uint8_t unit = kNoUnit;
    ObjectId unitId = ObjectId::Blank();
    (void)driveUnit(&unit, &unitId);
    uint8_t unitFlags = 0;
    // Families newer than Rhosk read the drive's unit flags when no unit number was found. Bit 0
    // makes the unit cell "u?".
    if (unit == kNoUnit && controller->getFamily() > kFamilyRhosk)
        RequireApi(Api::GetDriveUnitFlags(id, &unitFlags));
    // In strict mode, a failure other than "no unit" ends the command here, after the header but
    // before any of the row.
    const bool inUnit = hasUnit(unit, true);

    std::string unitText = "-";
    uint8_t unitStatus = 0;
    if (unitFlags & 1) {
        unitText = "u?";
    } else if (inUnit) {
        unitText = "u" + std::to_string(unit);
        (void)Api::GetUnitStatus(unitId, &unitStatus);
    }
    // The unit status replaces the drive status only for an OK drive with a real unit cell. "u3"
    // qualifies; "-" (length 1) and "u?" do not.
    const bool showUnitStatus = driveStatus == kDriveOk && unitText.size() > 1 && unitText != "u?";
    const std::string statusText =
        showUnitStatus ? controller->getUnitStatusText(unitStatus) : driveText;

    uint64_t blocks = 0;
    (void)Api::GetDriveCapacity(id, &blocks);
    const std::string capacity = controller->getCapacityText(blocks);

    if (!vantor) {
        FixedText<kVersionTextSize> serial;
        (void)Api::GetDriveSerial(id, serial.data());
        std::cout << ShellServices::padText(name, 7) << ShellServices::padText(statusText, 17)
                  << ShellServices::padText(unitText, 7) << ShellServices::padText(capacity, 12)
                  << ShellServices::padNumber(blocks, 14)
                  << ShellServices::padText(serial.c_str(), 20) << "\n";
        return;
    }
    FixedText<kModelTextSize> model;
    (void)Api::GetDriveModel(id, model.data());
    // A drive behind an enclosure shows "-" for the phy and fills the slot column. A direct drive
    // shows its phy and "-" for the slot.
    const bool inEnclosure = getDriveInterfaceText(1) == kAttachmentEnclosure;
    // Only the chosen branch of the conditional below is evaluated, so the phy is looked up only
    // for drives not behind an enclosure.
    const auto phyText = [this] {
        const uint8_t phy = getPhyNumber();
        return phy == kNoPhy ? std::string("-") : std::to_string(phy);
    };
    // The type, phy and slot cells are read as the row is composed; one that
    // fails ends the command with nothing of the row printed.
    ReportLine row;
    row << ShellServices::padText(name, 6) << ShellServices::padText(statusText, 15)
        << ShellServices::padText(unitText, 5) << ShellServices::padText(capacity, 10)
        << ShellServices::padText(getDriveInterfaceText(0), 6)
        << ShellServices::padText(inEnclosure ? std::string("-") : phyText(), 4)
        << ShellServices::padText(inEnclosure ? getEnclosureSlotText() : std::string("-"), 13)
        << ShellServices::padText(model.c_str(), 20);
    row.print();
}

void Port::showIostatRow(uint16_t pending) {
    uint8_t driveStatus = kDriveNone;
    // Unlike showRow, a failed status read here ends the command.
    RequireApi(Api::GetDriveStatus(id, &driveStatus));
    const std::string driveText = controller->getDriveStatusText(driveStatus);
    if (!IsDrivePresent(driveStatus)) {
        std::cout << ShellServices::padText(path, 8) << ShellServices::padText(driveText, 17)
                  << ShellServices::padText("-", 7) << ShellServices::padText("-", 8) << "\n";
        return;
    }
    std::string unitName;
    std::string unitStatus;
    getUnitInfo(unitName, unitStatus);
    // The unit status is shown only for an OK drive whose unit name is longer than "-", such as
    // "u0".
    const bool showUnitStatus = driveStatus == kDriveOk && unitName.size() > 1;
    std::cout << ShellServices::padText(path, 8)
              << ShellServices::padText(showUnitStatus ? unitStatus : driveText, 17)
              << ShellServices::padText(unitName, 7)
              << ShellServices::padNumber(static_cast<unsigned>(pending), 8) << "\n";
}

uint8_t Port::requireDriveStatus() {
    uint8_t status = kDriveNone;
    RequireApi(Api::GetDriveStatus(id, &status));
    // An empty port gives kInvalidForPortState (CLI 20).
    if (status == kDriveNone)
        throwError(kInvalidForPortState);
    return status;
}

void Port::printLine(const std::string& label, const std::string& value) const {
    std::cout << path << label << value << "\n";
}

void Port::showStatus() {
    printLine(" Status = ", controller->getDriveStatusText(requireDriveStatus()));
}

void Port::showModel() {
    requireDriveStatus();
    printLine(" Model = ", RequireApiText<kModelTextSize>(Api::GetDriveModel, id, "N/A"));
}

void Port::showSerial() {
    requireDriveStatus();
    printLine(" Serial = ", RequireApiText<kVersionTextSize>(Api::GetDriveSerial, id, "N/A"));
}

void Port::showFirmware() {
    requireDriveStatus();
    printLine(" Firmware Version = ",
              RequireApiText<kVersionTextSize>(Api::GetDriveFirmwareVersion, id, "N/A"));
}

void Port::showCapacity() {
    requireDriveStatus();
    uint64_t blocks = 0;
    RequireApi(Api::GetDriveCapacity(id, &blocks));
    // The zeroed buffer prints as empty text if capacityText leaves it unwritten. The line then
    // ends as, for example, " (2048 Blocks)".
    char size[32] = {};
    (void)ShellServices::capacityText(blocks, size);
    printLine(" Capacity = ", std::string(size) + " (" + std::to_string(blocks) + " Blocks)");
}

void Port::showSmart() {
    constexpr uint8_t kSasDirect = 3;
    constexpr uint8_t kSasEnclosure = 7;
    uint8_t link = 0;
    RequireApi(Api::GetDriveInterface(id, &link));
    // SAS drives are refused before the heading is printed. An empty port is caught only after the
    // heading.
    if (link == kSasDirect || link == kSasEnclosure)
        throwError(kSmartNotSupported);
    std::cout << "\n" << path << " Drive SMART Data:\n";
    requireDriveStatus();
    uint8_t data[kSmartDataSize] = {};
    RequireApi(theAuditLog->GetDriveSmartData(id, data));
    std::string dump;
    char hex[4];
    // Each byte takes three characters ("%02X "), and these fit in hex with its terminator. A line
    // break follows every sixteenth byte.
    for (size_t i = 0; i < kSmartDataSize; ++i) {
        std::snprintf(hex, sizeof hex, "%02X ", data[i]);
        dump += hex;
        if (i % 16 == 15)
            dump += "\n";
    }
    std::cout << dump << "\n";
}
