// A port's drive performance statistics: the views of "show dpmstat"
// (instantaneous, running average, histogram, long commands, extended
// counters), their clears ("set dpmstat=clear") and the pending-I/O view
// of "show iostat". The controller's own statistics and iostat views print
// their headers and then one of these rows per port.
#include <cstdio>
#include <ctime>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "api/api.h"
#include "api/dpm_records.h"
#include "base/api_call.h"
#include "base/help.h"
#include "base/report_line.h"
#include "base/shell_services.h"
#include "base/shell_words.h"
#include "devices/port.h"

namespace {

// Shows a port's drive performance statistics in several views, clears them, and prints the port's
// pending-I/O row. showDpmstatCommand turns "type=" words into view names, and showDpmstat sends
// each name to its view. withHeader is true when the port prints its own table; without it, only
// the data rows are printed. Each view puts the port columns into a ReportLine with
// addDpmstatPortColumns, then reads the library record and appends the numbers, so a failed read
// reaches RequireApi before the row is printed. setDpmstatCommand checks the family and hands
// "ra", "lct" or "ext" to clearDpmstat, which clears the live data of that kind.
std::string rule(std::size_t count) {
    return std::string(count, '-');
}

void showStatisticsHeader() {
    std::cout << "\n"
              << "                               Queue           Xfer         Resp\n"
              << "Port   Status           Unit   Depth   IOPs    Rate(MB/s)   Time(ms)\n"
              << rule(69) << std::endl;
}

// The first line is 30 spaces, the same width as the rule below it.
void showPortLineHeader() {
    std::cout << "\n"
              << std::string(30, ' ') << "\n"
              << "Port   Status           Unit   \n"
              << rule(30) << std::endl;
}

// The long-command and histogram headers follow the port line, whose
// line end is its own: they begin with the empty line below it.
void showLongCommandHeader() {
    std::cout << std::endl
              << "                     Resp\n"
              << "Date       Time      Time(ms) --------- CDB / ATA Task File (hex) -----------\n"
              << rule(78) << "\n";
}

void showHistogramHeader() {
    std::cout << std::endl << "Bin     Response Time(ms)      IO Count\n" << rule(47) << "\n";
}

void showExtendedHeader() {
    std::cout << "\n"
              << "                  Sectors                            Commands           \n"
              << "       -----------------------------  ----------------------------------------\n"
              << "Port   Read      Write     Write-FUA  Read      Write     Write-FUA  Flush\n"
              << rule(78) << "\n";
}

// The upper bounds in ms of histogram bins 1 to 37; bin 38 holds the rest.
constexpr uint32_t kBinBounds[] = {1,    2,    3,    4,    5,    6,    7,    8,    9,    10,
                                   20,   30,   40,   50,   60,   70,   80,   90,   100,  200,
                                   300,  400,  500,  600,  700,  800,  900,  1000, 2000, 3000,
                                   4000, 5000, 6000, 7000, 8000, 9000, 10000};
// The build fails unless there is exactly one bound for each bin except the last, open-ended one.
static_assert(std::size(kBinBounds) + 1 == DpmHistogram::kBins, "37 bounded bins");

// An extended counter in its column; values too wide for it read "########".
std::string counterText(uint32_t value, int width) {
    // Eight nines is the widest value with eight digits, so 100000000 and above print the hash
    // marks.
    constexpr uint32_t kWidest = 99999999;
    return value > kWidest ? ShellServices::padText("########", width)
                           : ShellServices::padNumber(value, width);
}

// The controller's firmware compatibility level 36 (a failed query counts
// as below it).
bool hasLevel36(ControllerView* controller) {
    // The query uses the controller's own object id, not the port's.
    ObjectId id{};
    controller->getObjectId(&id);
    uint32_t answer = 0;
    return Api::HasFirmwareCompatLevel36(id, &answer) == 0 && answer != 0;
}

// A long command's time stamp, in UTC.
std::string timeStampText(uint32_t seconds) {
    // Zero prints as all zeros rather than going through gmtime, which would give 1970-01-01
    // 00:00:00.
    if (seconds == 0)
        return "0000-00-00 00:00:00";
    const std::time_t when = static_cast<std::time_t>(seconds);
    const std::tm* broken = std::gmtime(&when);
    char text[64] = {};
    // gmtime returns shared static storage, so the result is formatted at once. A null result or
    // an empty formatting falls back to zeros.
    if (broken == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", broken) == 0)
        return "0000-00-00 00:00:00";
    return text;
}

// The response time of a long command, in ms, from its controller ticks
// (the tick counter may have wrapped).
std::string responseTimeText(uint32_t start, uint32_t end) {
    // Example of a wrap: start 0xFFFFFF00 and end 0x100 give 0xFFFFFFFF minus 0xFFFFFE00, which is
    // 511 ticks. Divided by 1000 and padded to six characters, this prints "00.511".
    const float ticks = end >= start ? static_cast<float>(end) - static_cast<float>(start)
                                     : static_cast<float>(0xFFFFFFFFu - (start - end));
    char text[32] = {};
    std::snprintf(text, sizeof text, "%06.3f", ticks / 1000.0);
    return text;
}

}  // namespace

void Port::showDpmstatCommand(std::istream& words) {
    // With no words, the instantaneous view is shown with its header.
    if (!shell_words::hasMoreWords(words)) {
        showDpmstat("inst", true);
        return;
    }
    static const char* const kTypes[] = {"inst", "ra",       "lct",       "histdata",
                                         "ext",  "raondisk", "lctondisk", "histdataondisk"};
    std::string word;
    while (words >> word) {
        // A help word prints the help and parsing goes on with the remaining words.
        if (shell_words::isHelpWord(word)) {
            theShell->getHelp()->showPortShowHelp("dpmstat");
            continue;
        }
        bool known = false;
        for (const char* type : kTypes) {
            // Only exact "type=" words match. Each match shows its view with a header, in the
            // order given, and the first unknown word throws after the earlier views have printed.
            if (word == std::string("type=") + type) {
                showDpmstat(type, true);
                known = true;
                break;
            }
        }
        if (!known)
            throwError(kInvalidStatisticsType);
    }
}

void Port::showDpmstat(const std::string& type, bool withHeader) {
    // A name outside the eight handled here prints nothing.
    if (type == "inst")
        showDpmstatInst(withHeader);
    else if (type == "ra")
        showDpmstatRa(withHeader, kDpmLive);
    else if (type == "raondisk")
        showDpmstatRa(withHeader, kDpmOnDisk);
    else if (type == "lct")
        showDpmstatLongCommands(withHeader, kDpmLive);
    else if (type == "lctondisk")
        showDpmstatLongCommands(withHeader, kDpmOnDisk);
    else if (type == "histdata")
        showDpmstatHistogram(withHeader, kDpmLive);
    else if (type == "histdataondisk")
        showDpmstatHistogram(withHeader, kDpmOnDisk);
    else if (type == "ext")
        showDpmstatExt(withHeader);
}

// Returns whether the drive counts as belonging to a unit. With full false, only the name column
// is added and the result is always true. With full true, a drive that is not present gets its
// name, its status text and "-", and returns false without looking up the unit.
bool Port::addDpmstatPortColumns(ReportLine& row, bool full) {
    uint8_t driveStatus = kDriveNone;
    RequireApi(Api::GetDriveStatus(id, &driveStatus));
    const std::string driveText = controller->getDriveStatusText(driveStatus);
    if (full && !IsDrivePresent(driveStatus)) {
        row << ShellServices::padText(name, 7) << ShellServices::padText(driveText, 17)
            << ShellServices::padText("-", 7);
        return false;
    }
    std::string unitName;
    std::string unitStatus;
    getUnitInfo(unitName, unitStatus);
    row << ShellServices::padText(name, 7);
    if (!full)
        return true;
    // The unit status replaces the drive text only for an OK drive whose unit name is longer than
    // one character, so a "-" name shows the drive status.
    const bool showUnitStatus = driveStatus == kDriveOk && unitName.size() > 1;
    row << ShellServices::padText(showUnitStatus ? unitStatus : driveText, 17)
        << ShellServices::padText(unitName, 7);
    // A unit name of "-" is the only name that returns false here.
    return unitName != "-";
}

bool Port::showDpmstatPortLine() {
    ReportLine line;
    const bool inUnit = addDpmstatPortColumns(line, true);
    line.print();
    return inUnit;
}

// The instantaneous and running-average rows share their layout: the
// port columns, then the statistics that `read` fills. The row is printed
// once the statistics are read: a failed read ends the table after the
// rows before it.
void Port::showStatisticsRow(bool withHeader, const std::function<int(DpmStats*)>& read) {
    if (withHeader)
        showStatisticsHeader();
    ReportLine row;
    // In headerless rows on families at or above kFamilyVantor, ports without a present drive
    // print no row at all. Otherwise, a port with no drive or no unit still gets a row, with
    // dashes for the statistics.
    if (controller->getFamily() >= kFamilyVantor && !withHeader) {
        uint8_t driveStatus = kDriveNone;
        (void)Api::GetDriveStatus(id, &driveStatus);
        if (!IsDrivePresent(driveStatus))
            return;
        (void)addDpmstatPortColumns(row, true);
    } else if (!addDpmstatPortColumns(row, true)) {
        (row << ShellServices::padText("-", 8) << ShellServices::padText("-", 8)
             << ShellServices::padText("-", 13) << ShellServices::padText("-", 10))
            .print();
        return;
    }
    DpmStats stats{};
    RequireApi(read(&stats));
    char rate[32] = {};
    // The rate comes as KB/s, and dividing by 1024 gives MB/s. For example, 2048 prints as 2.000.
    const float megabytes = static_cast<float>(stats.kbPerSecond) / 1024.0f;
    std::snprintf(rate, sizeof rate, "%.3f", megabytes);
    (row << ShellServices::padNumber(stats.queueDepth, 8) << ShellServices::padNumber(stats.iops, 8)
         << ShellServices::padText(rate, 13) << ShellServices::padNumber(stats.responseMs, 10))
        .print();
}

void Port::showDpmstatInst(bool withHeader) {
    showStatisticsRow(withHeader,
                      [&](DpmStats* stats) { return Api::GetDriveInstantStats(id, stats); });
}

void Port::showDpmstatRa(bool withHeader, uint32_t onDisk) {
    showStatisticsRow(withHeader, [&](DpmStats* stats) {
        return Api::GetDriveRunningAverage(id, stats, onDisk);
    });
}

void Port::showDpmstatHistogram(bool withHeader, uint32_t onDisk) {
    if (withHeader) {
        // The port line and headers appear only with withHeader; a headerless call prints just the
        // 38 bin rows.
        showPortLineHeader();
        (void)showDpmstatPortLine();
        showHistogramHeader();
    }
    DpmHistogram histogram{};
    RequireApi(Api::GetDriveHistogram(id, &histogram, onDisk));
    for (std::size_t bin = 0; bin < DpmHistogram::kBins; ++bin) {
        // Bins 1 to 37 show their upper bound, and the last bin shows "10000+".
        const std::string bound =
            bin < std::size(kBinBounds) ? std::to_string(kBinBounds[bin]) : "10000+";
        std::cout << ShellServices::padNumber(static_cast<unsigned>(bin + 1), 8)
                  << ShellServices::padText(bound, 23)
                  << ShellServices::padNumber(histogram.counts[bin], 13) << std::endl;
    }
}

void Port::showDpmstatLongCommands(bool withHeader, uint32_t onDisk) {
    // Without a configuration (the older family) the count is not known:
    // the read below is left to refuse.
    DpmConfig config{};
    const bool configured = controller->getPmstatConfig(&config) == 0;
    const uint32_t count = configured ? config.longCommandCount() : 0;
    // A configuration with zero long commands prints nothing, not even the header.
    if (configured && count == 0)
        return;
    // The read gets room for kDpmMaxRecords records whatever the configured count is.
    std::vector<DpmLongCommand> records(kDpmMaxRecords, DpmLongCommand{});
    RequireApi(Api::GetDriveLongCommandTimes(id, records.data(), onDisk));
    bool detailed = false;
    if (withHeader) {
        showPortLineHeader();
        // The detail columns appear only when the port line reports the drive in a unit.
        // Headerless calls therefore always print time stamps followed by dashes.
        detailed = showDpmstatPortLine();
        showLongCommandHeader();
    }
    // The count is clamped to the buffer size. With no configuration the count is 0, so the header
    // prints but no rows follow.
    const uint32_t shown = count < kDpmMaxRecords ? count : kDpmMaxRecords;
    for (uint32_t i = 0; i < shown; ++i) {
        const DpmLongCommand& record = records[i];
        std::cout << ShellServices::padText(timeStampText(record.timeStamp()), 21);
        if (!detailed) {
            std::cout << ShellServices::padText("-", 9) << ShellServices::padText("-", 47)
                      << std::endl;
            continue;
        }
        std::cout << ShellServices::padText(responseTimeText(record.startTick(), record.endTick()),
                                            9);
        char hex[4] = {};
        // Each CDB byte takes two hex digits padded to a three-character cell.
        for (std::size_t b = 0; b < DpmLongCommand::kCdbSize; ++b) {
            std::snprintf(hex, sizeof hex, "%02x", record.cdb()[b]);
            std::cout << ShellServices::padText(hex, 3);
        }
        std::cout << std::endl;
    }
}

void Port::showDpmstatExt(bool withHeader) {
    // The support check runs before everything else, so an unsupported controller prints its
    // message even in a headerless call.
    if (!hasLevel36(controller)) {
        std::cout << "Extended drive statistics is not supported for this"
                  << " controller type/model.\n";
        return;
    }
    uint8_t driveStatus = kDriveNone;
    (void)Api::GetDriveStatus(id, &driveStatus);
    if (withHeader)
        showExtendedHeader();
    else if (controller->getFamily() >= kFamilyVantor && !IsDrivePresent(driveStatus))
        return;
    ReportLine row;
    (void)addDpmstatPortColumns(row, false);
    DpmExtendedStats stats{};
    RequireApi(Api::GetDriveExtendedStats(id, &stats));
    (row << counterText(stats.sectorsRead, 10) << counterText(stats.sectorsWritten, 10)
         << counterText(stats.sectorsWrittenFua, 11) << counterText(stats.readCommands, 10)
         << counterText(stats.writeCommands, 10) << counterText(stats.writeCommandsFua, 11)
         << counterText(stats.flushCommands, 10))
        .print();
}

void Port::setDpmstatCommand(std::istream& words) {
    // The family check comes before any word is read, so a refused controller throws even on a
    // help word.
    const bool more = shell_words::hasMoreWords(words);
    if (controller->getFamily() < kFamilySolvane)
        throwError(kFeatureNotSupported);
    if (!more) {
        clearDpmstat("ra");
        return;
    }
    std::string word;
    while (words >> word) {
        if (shell_words::isHelpWord(word))
            theShell->getHelp()->showPortSetHelp("dpmstat");
        else if (word == "type=ra" || word == "type=lct" || word == "type=ext")
            clearDpmstat(word.substr(5));
        else
            throwError(kInvalidPortSet);
    }
}

void Port::clearDpmstat(const std::string& type) {
    // Any type other than "lct" or "ra" is treated as extended statistics and needs level 36.
    uint32_t kind = kDpmClearExtended;
    if (type == "lct") {
        kind = kDpmClearLongCommands;
        std::cout << "Clearing Drive Performance Monitor long command times data on ";
    } else if (type == "ra") {
        kind = kDpmClearRunningAverage;
        std::cout << "Clearing Drive Performance Monitor running average data on";
    } else {
        if (!hasLevel36(controller)) {
            std::cout << " ... \nExtended drive statistics is not supported for"
                      << " this controller type/model.\n";
            return;
        }
        std::cout << "Clearing Performance Monitor extended drive statistics on ";
    }
    std::cout << path << " ... " << std::flush;
    // Only live data is cleared. A failure closes the line with "Failed." and then throws.
    if (Api::ClearDriveStats(id, kind, kDpmLive) != 0) {
        std::cout << "Failed.\n";
        throwApiError();
    }
    std::cout << "Done.\n";
    // Clearing the running average also clears the histogram, so the note follows a successful
    // "ra" clear only.
    if (kind == kDpmClearRunningAverage)
        std::cout << "Please note this clears the Running Average and Histogram data.\n";
}

void Port::showIostat() {
    // Families ranked below this one refuse iostat.
    constexpr int32_t kFamilyIostat = 5;
    if (controller->getFamily() < kFamilyIostat)
        throwError(kInvalidPortCommandOfController);
    if (isEmpty())
        throwError(kInvalidForPortState);
    controller->showIostatHeader();
    // The table has 256 entries and is indexed by the port number; a number of 256 or more reads
    // entry 0 instead.
    uint16_t counts[256] = {};
    if (Api::GetPortIoStat(id, counts) != 0) {
        std::cout << "Failed." << std::endl;
        throwApiError();
    }
    showIostatRow(counts[number < 256 ? number : 0]);
}
