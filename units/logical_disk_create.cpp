// The creation of a new unit: the options every unit type shares (drive
// list, stripe, scan and cache flags, volume sizes, rapid recovery), the
// check that the controller can use the drives, and the creation flow
// that creates the unit and then brings it to its settings one by one.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "api/api.h"
#include "base/api_call.h"
#include "base/audited_call.h"
#include "base/kv_exception.h"
#include "base/shell_services.h"
#include "base/shell_words.h"
#include "units/logical_disk.h"

namespace {

// Caps the span of one range in parseDriveList: "0-127" (end minus start 127) is accepted, "0-128"
// is refused with CLI 8.
constexpr std::size_t kMaxDriveIds = 128;
// Bounds how many pieces of one drive list are read; pieces past the 128th are not read.
constexpr std::size_t kMaxListPieces = 128;
// A vol= list takes at most four sizes; a fifth entry raises kTooManyVolumes before it is read.
constexpr std::size_t kMaxListedVolumes = 4;
constexpr uint64_t kMaxVolumeGb = 32768;
// A size in GB is stored as that number times 2^20: v0=10 stores 10 × 1048576 = 10485760.
constexpr uint64_t kGbUnit = 1ull << 20;

// The decimal number at the start of `text` (0 without digits); the
// conversion stops at the first non-digit and saturates instead of
// overflowing.
uint64_t leadingNumber(const std::string& text) {
    return static_cast<uint64_t>(shell_words::leadingDigits(text));
}

// Empty text passes, since find_first_not_of finds nothing; callers that need a value check for it
// separately.
bool onlyOf(const std::string& text, const char* allowed) {
    return text.find_first_not_of(allowed) == std::string::npos;
}

// One line of standard input, at most `limit` characters kept.
std::string readAnswer(std::size_t limit) {
    // A failed read gives an empty answer, so end of input never counts as "y".
    std::string line;
    if (!ShellServices::readLine(std::cin, line))
        return std::string();
    if (line.size() > limit)
        line.resize(limit);
    return line;
}

// An on/off policy of a new unit: set to the request, with its progress
// line, when the controller's value differs.
template <typename Set>
void applyOnOff(const char* label, bool wanted, bool current, Set set) {
    // An unchanged policy prints nothing and calls no setter.
    if (current == wanted)
        return;
    std::cout << "Setting " << label << "=" << (wanted ? "ON" : "OFF") << " for the new unit ..."
              << std::flush;
    set(wanted);
    std::cout << " Done."
              << "\n";
}

}  // namespace

// --- Option parsers ---

bool LogicalDisk::parseNoScan(const std::string& word) {
    // Any non-empty word clears the flag; which word means "noscan" is the caller's decision, and
    // an empty word leaves the flag as it was.
    if (!word.empty())
        makeOsAware = 0;
    return true;
}

bool LogicalDisk::parseNoCache(const std::string& word) {
    if (!word.empty())
        writeCache = false;
    return true;
}

bool LogicalDisk::parseReadCacheOption(const std::string& word) {
    // Request 1 becomes read cache "OFF" and 0 becomes "basic" in applyNewUnitSettings; any other
    // word leaves the request untouched and still succeeds.
    if (word == "nordcache")
        readCacheRequest = 1;
    else if (word == "rdcachebasic")
        readCacheRequest = 0;
    return true;
}

bool LogicalDisk::parseStripe(const std::string& word) {
    static constexpr struct {
        uint64_t kb;
        uint32_t code;
    } kStripes[] = {{8, kStripe8K},     {16, kStripe16K},    {32, kStripe32K},
                    {64, kStripe64K},   {128, kStripe128K},  {256, kStripe256K},
                    {512, kStripe512K}, {1024, kStripe1024K}};
    // The first character (the "k") is skipped: "k64" gives 64 and kStripe64K, and "k64x" also
    // gives 64 because the conversion stops at the 'x'; a bare "k" gives 0, which matches no row.
    const uint64_t kb = leadingNumber(word.size() > 1 ? word.substr(1) : std::string());
    for (const auto& row : kStripes) {
        if (row.kb == kb) {
            stripeCode = row.code;
            return true;
        }
    }
    throwError(kInvalidStripeSize);
}

bool LogicalDisk::parseDriveList(const std::string& word) {
    // The character after the prefix must be a digit, so "p" alone and "p:1" are refused here.
    if (word.size() < 2 || word[1] < '0' || word[1] > '9')
        throwError(kInvalidDrives);
    const std::string list = word.substr(1);
    if (!onlyOf(list, "0123456789:-"))
        throwError(kInvalidDrives);
    // Together with the pair check below, this makes every piece between separators a non-empty
    // run of digits, which the loop relies on.
    const char first = list.front();
    const char last = list.back();
    if (first == ':' || first == '-' || last == ':' || last == '-')
        throwError(kInvalidDrives);
    for (const char* pair : {"::", "--", ":-", "-:"}) {
        if (list.find(pair) != std::string::npos)
            throwError(kInvalidDrives);
    }
    std::vector<int32_t> added;
    std::size_t at = 0;
    // Trace of "p0:2-4:7": piece 0 pushes 0; piece 1 reads range 2-4 and pushes 2, 3, 4; piece 2
    // has no separator and pushes 7, giving 0, 2, 3, 4, 7.
    for (std::size_t piece = 0; piece < kMaxListPieces && at < list.size(); ++piece) {
        const std::size_t separator = list.find_first_of(":-", at);
        if (separator == std::string::npos) {
            added.push_back(static_cast<int32_t>(leadingNumber(list.substr(at))));
            break;
        }
        const uint64_t start = leadingNumber(list.substr(at));
        if (list[separator] == ':') {
            added.push_back(static_cast<int32_t>(start));
            at = separator + 1;
            continue;
        }
        const std::size_t colon = list.find(':', separator + 1);
        // The end is read from just past the '-' and stops at the next ':' because the conversion
        // stops at the first non-digit.
        const uint64_t end = leadingNumber(list.substr(separator + 1));
        // A one-drive range such as "3-3" is refused too, not only a descending one.
        if (start >= end) {
            std::cout << "Disks specified in a range must be in ascending order.\n";
            throwError(kInvalidDrives);
        }
        // No request holds more drives than one drive id list; a range
        // longer than that names no drives a unit could take.
        if (end - start >= kMaxDriveIds)
            throwError(kInvalidDrives);
        for (uint64_t drive = start; drive <= end; ++drive)
            added.push_back(static_cast<int32_t>(drive));
        if (colon == std::string::npos)
            break;
        at = colon + 1;
    }
    // The new drives join any gathered from earlier words, so duplicates are found across all the
    // lists of one command.
    drives.insert(drives.end(), added.begin(), added.end());
    std::sort(drives.begin(), drives.end());
    const auto unique = std::unique(drives.begin(), drives.end());
    // The duplicates are erased before the error, so drives is left sorted and free of repeats:
    // "p1:1" leaves {1} and raises kIdInUse.
    if (unique != drives.end()) {
        drives.erase(unique, drives.end());
        throwError(kIdInUse);
    }
    return true;
}

bool LogicalDisk::checkDrivesUsable() {
    const ObjectId ctl = controllerId();
    const int32_t fam = family();
    // Families from Vantor on check the library's per-unit drive limit (kTooManyDrives); older
    // ones check the port count and refuse with kInvalidDrives.
    if (fam >= kFamilyVantor) {
        uint32_t limit = 0;
        RequireApi(Api::GetMaxDrivesPerUnit(ctl, &limit));
        if (drives.size() > limit)
            throwError(kTooManyDrives);
    } else {
        uint32_t ports = 0;
        RequireApi(Api::GetNumPorts(ctl, &ports));
        if (drives.size() > ports)
            throwError(kInvalidDrives);
    }
    // Every number must fit a drive id before any drive is asked about.
    requireDriveIdNumbers(drives);
    std::vector<int32_t> unusable;
    // The kind of the first drive with a known interface fixes the unit's kind; every later drive
    // with a known kind must match it.
    enum class Kind { None, Sata, Sas } unitKind = Kind::None;
    for (int32_t drive : drives) {
        const ObjectId driveId = driveIdOf(drive);
        uint8_t status = 0;
        RequireApi(Api::GetDriveStatus(driveId, &status));
        if ((status & 0x80) == 0) {
            // An empty port is unusable already; it has no drive to ask more of.
            unusable.push_back(drive);
            continue;
        }
        // Families after Rhosk also read the drive's unit flags; bit 0x01 set puts the drive on
        // the unusable list.
        if (fam > kFamilyRhosk) {
            uint8_t flags = 0;
            RequireApi(Api::GetDriveUnitFlags(driveId, &flags));
            if ((flags & 0x01) != 0)
                unusable.push_back(drive);
        }
        if (fam >= kFamilyVantor) {
            uint8_t interface = 0;
            RequireApi(Api::GetDriveInterface(driveId, &interface));
            // Interface codes 1 and 5 count as SATA and 3 and 7 as SAS; any other code has no kind
            // and takes no part in the mix check.
            const Kind kind = interface == 1 || interface == 5   ? Kind::Sata
                              : interface == 3 || interface == 7 ? Kind::Sas
                                                                 : Kind::None;
            if (kind != Kind::None) {
                if (unitKind == Kind::None)
                    unitKind = kind;
                else if (kind != unitKind)
                    throwError(kMixedSataSas);
            }
            // A SAS drive in a JBOD request is refused at once, before the unusable drives are
            // reported.
            if (typeCode == kUnitJbod && kind == Kind::Sas)
                throwError(kJbodWithSas);
        }
    }
    // Unusable drives are gathered first so that one line names them all, e.g. "[2, 5]", before
    // kInvalidDrives is raised.
    if (!unusable.empty()) {
        std::string text = "The following drive(s) cannot be used [";
        for (std::size_t i = 0; i < unusable.size(); ++i)
            text += (i == 0 ? "" : ", ") + std::to_string(unusable[i]);
        std::cout << text << "].\n";
        throwError(kInvalidDrives);
    }
    return true;
}

bool LogicalDisk::parseVolumeSizes(const std::string& word, bool list) {
    if (!list) {
        const std::string::size_type equals = word.find('=');
        // Without '=' the value is empty; it passes the digit check but converts to 0, so it is
        // refused as a LUN size. Only slot 0 is set in this form.
        const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        if (!onlyOf(value, "0123456789"))
            throwError(kSyntaxError);
        const uint64_t size = leadingNumber(value);
        if (size == 0 || size > kMaxVolumeGb)
            throwError(kInvalidLunSize);
        volumeSizes[0] = size * kGbUnit;
        return true;
    }
    // Skips the four-character "vol=" prefix: "vol=10:20" leaves "10:20", which fills slots 0 and
    // 1.
    const std::string value = word.size() > 4 ? word.substr(4) : std::string();
    if (value.empty())
        throwError(kInvalidCommand);
    if (!onlyOf(value, "0123456789:") || value.front() == ':' || value.back() == ':')
        throwError(kSyntaxError);
    std::size_t at = 0;
    for (std::size_t entry = 0;; ++entry) {
        if (entry == kMaxListedVolumes)
            throwError(kTooManyVolumes);
        const std::size_t colon = value.find(':', at);
        const std::string piece =
            value.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        const uint64_t size = leadingNumber(piece);
        // The empty-piece test catches two adjacent colons such as "10::20", which the front and
        // back checks do not.
        if (piece.empty() || size == 0 || size > kMaxVolumeGb)
            throwError(kInvalidLunSize);
        volumeSizes[entry] = size * kGbUnit;
        if (colon == std::string::npos)
            break;
        at = colon + 1;
    }
    return true;
}

bool LogicalDisk::askVolumeSizes(std::istream& question) {
    // The whole prompt is written from the stream's buffer and flushed before the answer is read.
    std::cout << question.rdbuf() << std::flush;
    const std::string answer = readAnswer(254);
    // Any answer but y or Y prints the message yet returns true, so creation goes on with the
    // sizes left as they were.
    if (answer != "y" && answer != "Y") {
        std::cout << "Invalid input!\n";
        return true;
    }
    for (;;) {
        std::cout << "Enter 'q' or 'quit' to stop input...\n";
        // Each round starts from all-zero slots, so starting over drops every size entered before.
        volumeSizes.fill(0);
        std::size_t i = 0;
        bool startOver = false;
        while (i < kVolumeSlots) {
            std::cout << "v" << i << "=" << std::flush;
            const std::string line = readAnswer(254);
            if (line != "q" && line != "quit") {
                // An empty line passes this check and stores 0; createOnController counts volumes
                // only up to the first zero slot.
                if (!onlyOf(line, "0123456789"))
                    throwError(kSyntaxError);
                volumeSizes[i] = leadingNumber(line) * kGbUnit;
                ++i;
                continue;
            }
            std::cout << "calculating estimated remaining capacity... \n"
                      << "Do you wish to create the unit? Y|N [N]: " << std::flush;
            const std::string create = readAnswer(254);
            if (create == "y" || create == "Y")
                return true;
            if (create == "n" || create == "N")
                break;
            ++i;
        }
        // Reached after an "n" answer or once all 64 slots are filled; anything but y or Y ends
        // the dialogue with the sizes entered.
        std::cout << "Do you wish to start over? Y|N [N]: " << std::flush;
        const std::string again = readAnswer(254);
        startOver = again == "y" || again == "Y";
        if (!startOver)
            return true;
    }
}

bool LogicalDisk::parseRapidRecovery(const std::string& value) {
    uint32_t level36 = 0;
    // A failed query and a level other than 1 are both refused as unsupported.
    if (Api::HasFirmwareCompatLevel36(controllerId(), &level36) != 0 || level36 != 1)
        throwError(kFeatureNotSupported);
    // Only the words rapidRecoveryRequestOf knows give a non-zero request; any other word is
    // refused.
    rapidRecoveryRequest = rapidRecoveryRequestOf(value);
    if (rapidRecoveryRequest == 0)
        throwError(kInvalidCommand);
    return true;
}

void LogicalDisk::requireDriveIdNumber(int64_t port) {
    // A drive id holds one byte, so 0 through 255 pass and 256 is refused.
    constexpr int64_t kDriveIdNumbers = 256;
    if (port < 0 || port >= kDriveIdNumbers)
        throwError(kInvalidDrives);
}

ObjectId LogicalDisk::driveIdOf(int64_t port) {
    requireDriveIdNumber(port);
    ObjectId driveId = ObjectId::Blank();
    // Both numbers are narrowed to one byte; the port range was checked just above.
    RequireApi(Api::MakeDriveId(static_cast<uint8_t>(controller->getNumber()),
                                static_cast<uint8_t>(port), &driveId));
    return driveId;
}

void LogicalDisk::addDriveId(ObjectIdList128* list, int64_t port) {
    // A list that is already full refuses the add, and the whole request fails with
    // kInvalidDrives.
    if (!list->add(driveIdOf(port)))
        throwError(kInvalidDrives);
}

std::vector<int32_t> LogicalDisk::getAddedDrives() {
    std::vector<int32_t> added;
    for (int32_t drive : targetDrives) {
        // The result keeps the order of targetDrives: source {0, 1} and target {0, 1, 2, 3} give
        // {2, 3}.
        if (std::find(sourceDrives.begin(), sourceDrives.end(), drive) == sourceDrives.end())
            added.push_back(drive);
    }
    return added;
}

// --- The creation flow ---

int LogicalDisk::create(std::istream& options, const std::string& style) {
    // Parsing and every check finish before anything is sent to the controller; creation, naming
    // and the settings follow in that order.
    parseAndCheckCreate(options, style);
    createOnController();
    // The naming line reports its own failure ("Failed." and the error).
    if (family() != kFamilyPrane && !requestedName.empty())
        setNameCommand(requestedName);
    // The lock case is handled before the general one, so it passes on without "Failed."; any
    // other error ends the open progress line with "Failed." before it propagates.
    try {
        applyNewUnitSettings();
    } catch (const KV_LockNotReleased&) {
        throw;  // the change itself was reported as done
    } catch (const KV_Exception&) {
        std::cout << "Failed." << std::endl;
        throw;
    }
    return 0;
}

void LogicalDisk::parseAndCheckCreate(std::istream& options, const std::string& style) {
    // Only the exact style word "old" selects the old parser; any other word uses the new one.
    if (style == "old")
        parseOldCreateOptions(options);
    else
        parseCreateOptions(options);
    validateCreate();
    // RAID-6 is refused on families below Tevrin, after the type's own checks have passed.
    if (typeCode == kUnitRaid6 && family() < kFamilyTevrin)
        throwError(kInvalidRaidType);
}

void LogicalDisk::createOnController() {
    // A number no drive id holds (a type without a drive check lets one
    // through) is refused before the progress line; the ids of the others
    // are made after it, where the library's refusal of a number ends the
    // line.
    requireDriveIdNumbers(drives);
    const std::string n = std::to_string(controller->getNumber());
    std::cout << "Creating new unit on controller /c" << n << " ... " << std::flush;
    // The drive ids are built after the progress line is printed, so a refusal from the library's
    // id builder ends that line.
    ObjectIdList128 list = driveIdList(drives);

    uint32_t volumeCount = 0;
    // The volume count is the run of non-zero slots from slot 0: sizes {10 GB, 20 GB, 0, ...} give
    // 2.
    while (volumeCount < kVolumeSlots && volumeSizes[volumeCount] != 0)
        ++volumeCount;
    ObjectId created = ObjectId::Blank();
    const uint8_t announce = makeOsAware != 0 ? 1 : 0;
    int result = 0;
    // RAID-50 also passes its group size; without volumes, the plain create goes through the
    // audited call.
    if (typeCode == kUnitRaid50) {
        result = volumeCount == 0
                     ? AuditedCall(&AuditLog::CreateUnitWithGroup, &Api::CreateUnitWithGroup, &list,
                                   typeCode, stripeCode, announce, &created, group)
                     : Api::CreateUnitWithGroupAndVolumes(&list, typeCode, stripeCode, announce,
                                                          &created, group, volumeSizes.data(),
                                                          volumeCount);
    } else {
        result = volumeCount == 0
                     ? AuditedCall(&AuditLog::CreateUnit, &Api::CreateUnit, &list, typeCode,
                                   stripeCode, announce, &created)
                     : Api::CreateUnitWithVolumes(&list, typeCode, stripeCode, announce, &created,
                                                  volumeSizes.data(), volumeCount);
    }
    RequireApi(result);
    id = created;
    uint8_t ctl = 0, level4 = 0, unit = 0, level2 = 0, level3 = 0;
    // Only the unit part of the new id is kept: unit 3 gives number 3 and name "u3".
    RequireApi(Api::ParseUnitId(id, &ctl, &level4, &unit, &level2, &level3));
    number = unit;
    name = "u" + std::to_string(number);
    std::cout << "Done. "
              << "The new unit is /c" << n << "/" << name << ".\n";
}

// --- The settings of the new unit, one by one ---

void LogicalDisk::applyNewUnitSettings() {
    // A spare gets this warning and none of the settings below.
    if (typeCode == kUnitSpare) {
        std::cout << "WARNING: This Spare unit may replace failed drive of "
                  << "same interface type only." << std::endl;
        return;
    }
    const int32_t fam = family();
    if (fam != kFamilyPrane)
        applyNewAutoverify();
    if (fam != kFamilyPrane && redundant)
        applyNewIgnoreEcc();
    if (fam > kFamilyRhosk)
        applyNewKeepwell();
    // Requests 0 and 1 are skipped; the other requests ("all", "rebuild", "disable") are applied
    // quietly.
    if (rapidRecoveryRequest != 0 && rapidRecoveryRequest != 1)
        setRapidRecovery(rapidRecoveryRequest, "quiet");
    if (fam > kFamilyRhosk)
        applyNewQueuePolicy();
    applyNewWriteCache();
    // With the field's default of 0, read cache "basic" is applied unless "nordcache" asked for 1.
    if (readCacheRequest == 1)
        setReadCache("OFF", true);
    else if (readCacheRequest == 0)
        setReadCache("basic", true);
}

std::string LogicalDisk::newUnitPath() const {
    return "/c" + std::to_string(controller->getNumber()) + "/u" + std::to_string(number);
}

void LogicalDisk::applyNewAutoverify() {
    // The request is saved first and written back afterwards, so the field holds the requested
    // value whatever the query or setter stored in it.
    const bool wanted = autoverify;
    applyOnOff("AutoVerify", wanted, getAutoverify(false), [this](bool on) { setAutoverify(on); });
    autoverify = wanted;
}

void LogicalDisk::applyNewIgnoreEcc() {
    const bool wanted = ignoreEcc;
    applyOnOff("IgnoreECC", wanted, getIgnoreEcc(false), [this](bool on) { setIgnoreEcc(on); });
    ignoreEcc = wanted;
}

void LogicalDisk::applyNewKeepwell() {
    // A request of more than one character is applied as given; an empty or one-character request
    // falls back to "balance".
    if (keepwellRequest.size() > 1) {
        std::cout << "Setting Keepwell policy to [" << keepwellRequest << "] for the new unit ..."
                  << std::flush;
        setKeepwell(keepwellRequest);
    } else {
        std::cout << "Setting default Keepwell policy to [balance]"
                  << " for the new unit ..." << std::flush;
        setKeepwell("balance");
    }
    std::cout << " Done.\n";
    // The warning follows only an explicit "perform" request, never the default.
    if (keepwellRequest == "perform") {
        std::cout << "Warning: New unit " << newUnitPath()
                  << " keepwell policy is set to Performance which "
                  << "may\ncause data loss in the event of power failure." << std::endl;
    }
}

void LogicalDisk::applyNewQueuePolicy() {
    // Queuing stays on unless the request turned it off.
    const std::string value = queuingOff ? "off" : "on";
    std::cout << (queuingOff ? "Setting Command Queuing policy for unit /"
                             : "Setting default Command Queuing policy for unit /")
              << controller->getName() << "/" << name << " to [" << value << "] ... " << std::flush;
    setQueuePolicy(value);
    std::cout << "Done." << std::endl;
}

// The battery backup unit's presence asked afresh for the warning after the
// write cache changed; a query that fails leaves the answer known before
// (the change is made, and the warning only tells of it).
bool LogicalDisk::batteryPresentNow() {
    try {
        return controller->isBatteryPresent(false);
    } catch (const KV_Exception&) {
        return controller->isBatteryPresent(true);
    }
}

// The write cache of the new unit when it differs from the request, unless
// a BBU that is there and on line is not ready yet (and the Keepwell policy
// does not allow it).
void LogicalDisk::applyNewWriteCache() {
    const bool wantCache = writeCache;
    // A cache that already matches the request prints nothing, and no battery warning follows.
    if (getWriteCache(false) == wantCache)
        return;
    const std::string t = wantCache ? "ON" : "OFF";
    const std::string unitPath = newUnitPath();
    // The Keepwell exception applies only to families above Rhosk; on older families an unready
    // BBU always blocks the change.
    const bool refused = controller->isBatteryPresent(true) &&
                         controller->getBatteryOnlineState() == "On" &&
                         controller->getBatteryReady() != "Yes" &&
                         (family() <= kFamilyRhosk || getKeepwellText() != "performance");
    if (refused) {
        std::cout << "Setting write cache=" << t << " for the new unit ...Failed\n."
                  << "  BBU is not ready. "
                  << "Use " << unitPath << " set cache=" << t << " command " << std::endl
                  << "  to change the write cache policy when the BBU is ready." << std::endl;
        return;
    }
    std::cout << "Setting write cache = " << t << " for the new unit ..." << std::flush;
    // The library's result is held until the "Done." line and the warning are printed;
    // requireLockReleased then raises on a held lock.
    const int cache = setWriteCache(wantCache, "quiet_no_message");
    std::cout << " Done."
              << "\n"
              << std::flush;
    writeCache = wantCache;
    const std::string online = controller->getBatteryOnlineState();
    // Because of short-circuiting, presence is asked afresh only when the online state is neither
    // "Off" nor "-".
    const bool noBattery = online == "Off" || online == "-" || !batteryPresentNow();
    // The warning is printed only when the cache was turned on.
    if (noBattery && wantCache) {
        std::cout << "Warning: You do not have a battery backup unit for " << unitPath
                  << " and the enabled" << std::endl
                  << "write cache (default) may cause data loss in the event of "
                     "power failure."
                  << std::endl;
    }
    requireLockReleased(cache);
}
