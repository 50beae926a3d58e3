// The attribute words of a port's "show": one line (or two) per word, the
// words "show all" stands for, and the checks each word makes first.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "api/api.h"
#include "base/api_call.h"
#include "base/kv_exception.h"
#include "devices/port.h"

namespace {

// Prints one or a few attribute lines about a port's drive for each word of a port's show command,
// and lists the words that "show all" expands to for the controller's family. showAttribute sends
// each word to a show method. The checked words call requireFamily6 and requireNotEmpty before
// printing anything, so a refused word leaves no partial line. Simple numeric words go through
// showCountLine with a lambda that does the library read and reports success. A failed read there
// prints the library's message inline and returns instead of throwing. getShowAllWords gates the
// words by family rank thresholds and must stay in step with the words showAttribute accepts.
constexpr uint8_t kNoSlot = 255;
// A power-on-hours reading equal to this prints "N/A" instead of a number.
constexpr uint32_t kPowerOnHoursUnknown = 65535;
// A temperature reading equal to this prints "Not available" instead of degrees.
constexpr int kTemperatureUnknown = -1;

// The texts of a drive's link speeds.
std::string supportedSpeedText(uint8_t code) {
    switch (code) {
        case kLinkSpeed1_5:
            return "1.5 Gbps";
        case kLinkSpeed3_0:
            return "3.0 Gbps";
        case kLinkSpeedBoth:
            return "1.5 Gbps and 3.0 Gbps";
        default:
            return "unknown";
    }
}

std::string currentSpeedText(uint8_t code) {
    // Only the two single speeds are valid for the current link, so kLinkSpeedBoth, which is valid
    // as a supported set, reads "unknown" here.
    return code == kLinkSpeed1_5 || code == kLinkSpeed3_0 ? supportedSpeedText(code) : "unknown";
}

// The library's error text of the last failure, as a caught error prints
// it inside a line: its message and one more line end.
void printCaughtError() {
    // The last library error is raised and caught at once, so its message is printed and the
    // caller goes on instead of unwinding out of the command.
    try {
        throwApiError();
    } catch (KV_Exception& error) {
        std::cout << error.getMessage() << std::endl;
    }
}

}  // namespace

void Port::requireFamily6() {
    // Families are compared by rank, so any family below kFamilySolvane is refused.
    if (controller->getFamily() < kFamilySolvane)
        throwError(kInvalidPortCommandOfController);
}

void Port::requireNotEmpty() {
    if (isEmpty())
        throwError(kInvalidForPortState);
}

// A failure of either library call counts as not in a slot, and so does a parsed slot that equals
// kNoSlot.
bool Port::isInEnclosureSlot() {
    ObjectId slotId = ObjectId::Blank();
    if (Api::GetPortSlotId(id, &slotId) != 0)
        return false;
    uint8_t enclosureIndex = 0;
    uint8_t slot = kNoSlot;
    if (Api::ParseSlotId(slotId, &enclosureIndex, &slot) != 0)
        return false;
    return slot != kNoSlot;
}

// Both checks throw before the label is written, so a refused port prints nothing. The label is
// flushed before the read, so the line is already open when a failure message follows it. read
// returns false on a library failure; on success it fills value, including its own line end.
template <class Read>
void Port::showCountLine(const char* label, Read read) {
    requireFamily6();
    requireNotEmpty();
    std::cout << path << label << std::flush;
    std::string value;
    if (!read(&value)) {
        std::cout << "...Error! " << std::endl;
        printCaughtError();
        return;
    }
    std::cout << value;
}

void Port::showAttribute(const std::string& word) {
    if (word == "status") {
        showStatus();
    } else if (word == "model") {
        showModel();
    } else if (word == "serial") {
        showSerial();
    } else if (word == "capacity") {
        showCapacity();
    } else if (word == "firmware") {
        showFirmware();
    } else if (word == "unit") {
        // Only the empty-port check applies, so the unit name is shown on any family.
        requireNotEmpty();
        printLine(" Belongs to Unit = ", getUnitName());
    } else if (word == "smart") {
        showSmart();
    } else if (word == "drvintf") {
        showDriveInterface();
    } else if (word == "ports") {
        // Each lambda reaches id through the captured port, appends its own "\n", and returns
        // false so that showCountLine prints the error.
        showCountLine(" Drive Ports = ", [&](std::string* value) {
            uint32_t count = 0;
            if (Api::GetDrivePortCount(id, &count) != 0)
                return false;
            *value = std::to_string(count) + "\n";
            return true;
        });
    } else if (word == "connections") {
        showCountLine(" Drive Connections = ", [&](std::string* value) {
            uint32_t count = 0;
            if (Api::GetDriveConnectionCount(id, &count) != 0)
                return false;
            *value = std::to_string(count) + "\n";
            return true;
        });
    } else if (word == "driveinfo") {
        // The three words run in this order, each with its own checks, so a refusal by "drvintf"
        // throws before ports or connections print.
        showAttribute("drvintf");
        showAttribute("ports");
        showAttribute("connections");
    } else if (word == "wwn") {
        showWwn();
    } else if (word == "rasect") {
        showCountLine(" Reallocated Sectors = ", [&](std::string* value) {
            uint32_t count = 0;
            if (Api::GetDriveReallocatedSectors(id, &count) != 0)
                return false;
            *value = std::to_string(count) + "\n";
            return true;
        });
    } else if (word == "pohrs") {
        showPowerOnHours();
    } else if (word == "temperature") {
        showCountLine(" Temperature = ", [&](std::string* value) {
            int celsius = 0;
            if (Api::GetDriveTemperature(id, &celsius) != 0)
                return false;
            *value = celsius == kTemperatureUnknown ? "Not available\n"
                                                    : std::to_string(celsius) + " deg C\n";
            return true;
        });
    } else if (word == "spindlespd") {
        showCountLine(" Spindle Speed = ", [&](std::string* value) {
            uint32_t speed = 0;
            if (Api::GetDriveSpindleSpeed(id, &speed) != 0)
                return false;
            *value = std::to_string(speed) + " RPM\n";
            return true;
        });
    } else if (word == "identify") {
        showIdentifyStatus();
    } else if (word == "ncq") {
        showQueuing();
    } else if (word == "lspeed") {
        showLinkSpeed();
    } else if (word == "iostat") {
        showIostat();
    } else {
        // An unknown word prints a message and returns without throwing.
        std::cout << "'" << word << "'"
                  << " is not a valid port parameter of the show command.\n";
    }
}

// Each word is written with a trailing space. "status model firmware serial capacity" and "unit"
// are listed for every family, and the other words are added only past their family thresholds.
void Port::getShowAllWords(std::ostream& out) {
    const int32_t family = controller->getFamily();
    out << "status model firmware serial capacity ";
    if (family >= kFamilySolvane) {
        if (family >= kFamilyVantor)
            out << "wwn drvintf ports connections ";
        if (family >= kFamilyTevrin)
            out << "rasect pohrs temperature spindlespd ";
        out << "lspeed ncq identify ";
    }
    out << "unit ";
    // Below the newer generations every drive counts as SATA. The drive
    // type is read before any word is shown: a port whose type cannot be
    // read (an empty port) ends the command with the library's error.
    if (family < kFamilySolvane || getDriveInterfaceText(0) == "SATA")
        out << "smart ";
}

// Index 0 of getDriveInterfaceText gives the drive type and index 1 the interface type, matching
// the two labels.
void Port::showDriveInterface() {
    requireFamily6();
    requireNotEmpty();
    printLine(" Drive Type = ", getDriveInterfaceText(0));
    printLine(" Interface Type = ", getDriveInterfaceText(1));
}

// Only the family equal to kFamilyVantor passes; this is an exact match, not a threshold. Each WWN
// byte becomes two lowercase hex digits, so a byte 0x0a prints "0a".
void Port::showWwn() {
    if (controller->getFamily() != kFamilyVantor)
        throwError(kInvalidPortCommandOfController);
    std::cout << path << " WWN = " << std::flush;
    uint8_t wwn[kWorldWideNameSize] = {};
    // Unlike showCountLine, a failure here closes the open line and then throws, which ends the
    // command.
    if (Api::GetDriveWwn(id, wwn) != 0) {
        std::cout << "... Error." << std::endl;
        throwApiError();
    }
    char digits[2 * kWorldWideNameSize + 1] = {};
    // Each snprintf writes two digits plus a terminator at 2*i+2, and the next byte overwrites
    // that terminator. The last terminator lands in the extra slot of digits.
    for (size_t i = 0; i < kWorldWideNameSize; ++i)
        std::snprintf(digits + 2 * i, 3, "%02x", wwn[i]);
    std::cout << digits << "\n";
}

void Port::showPowerOnHours() {
    requireFamily6();
    requireNotEmpty();
    std::cout << path << " Power On Hours = " << std::flush;
    uint32_t hours = 0;
    // A failure closes the open line and then throws, as in showWwn.
    if (Api::GetDrivePowerOnHours(id, &hours) != 0) {
        std::cout << "...Error! " << std::endl;
        throwApiError();
    }
    std::cout << (hours == kPowerOnHoursUnknown ? std::string("N/A") : std::to_string(hours))
              << "\n";
}

void Port::showIdentifyStatus() {
    requireFamily6();
    requireNotEmpty();
    std::cout << path << " Identify Status = " << std::flush;
    // A port outside an enclosure slot prints N/A without querying the identify state.
    if (!isInEnclosureSlot()) {
        std::cout << "N/A" << std::endl;
        return;
    }
    uint8_t on = 0;
    if (Api::GetPortIdentify(id, &on) != 0) {
        std::cout << "Error! " << std::endl;
        printCaughtError();
        return;
    }
    // Only a value of exactly 1 reads "on"; any other value reads "off".
    std::cout << (on == 1 ? "on" : "off") << std::endl;
}

void Port::showQueuing() {
    requireFamily6();
    requireNotEmpty();
    // The family decides both the labels and the failure texts of the two lines.
    const bool vantor = controller->getFamily() >= kFamilyVantor;
    struct QueuingLine {
        int (*read)(ObjectId, uint8_t*);
        const char* label;
        const char* failed;
    };
    // Each entry pairs a library read with its success label and its failure prefix, so both lines
    // share the loop below.
    const QueuingLine lines[] = {
        {Api::GetDriveQueuingSupported, vantor ? " Queuing Supported = " : " NCQ Supported = ",
         vantor ? " Queuing Supported = Error" : " NCQ Supported = "},
        {Api::GetDriveQueuingEnabled, vantor ? " Queuing Enabled = " : " NCQ Enabled = ",
         vantor ? " Queuing Enabled = Error" : " NCQ Enabled = Error"},
    };
    for (const QueuingLine& line : lines) {
        std::stringstream text;
        uint8_t value = 0;
        // A failed read takes its text from the last error record instead of throwing, so the
        // second line still prints after the first fails. The last byte is forced to NUL so that a
        // message filling the whole array stays terminated.
        if (line.read(id, &value) == 0) {
            text << path << line.label << (value != 0 ? "Yes" : "No") << "\n";
        } else {
            ApiErrorRecord record{};
            Api::GetLastErrorRecord(&record);
            record.message[sizeof record.message - 1] = '\0';
            text << path << line.failed << record.message << "\n";
        }
        // Each line is built whole first and then written in one piece.
        std::cout << text.str();
    }
}

void Port::showLinkSpeed() {
    requireFamily6();
    requireNotEmpty();
    uint8_t speed = 0;
    // The supported-speed line is printed before the second read, so a failure there follows an
    // already printed line.
    RequireApi(Api::GetDriveLinkSpeedSupported(id, &speed));
    printLine(" Link Speed Supported = ", supportedSpeedText(speed));
    // The value is reset so that the second read starts from 0 rather than from the supported
    // code.
    speed = 0;
    RequireApi(Api::GetDriveLinkSpeed(id, &speed));
    printLine(" Link Speed = ", currentSpeedText(speed));
}
