// Advanced event capture on a controller: the "capture=" and
// "capturemode=" settings, the capture views, and the copy of the captured
// segments into the capture file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "api/api.h"
#include "api/audit_log.h"
#include "base/kv_exception.h"
#include "base/shell_words.h"
#include "controllers/controller.h"
#include "platform/host_files.h"
#include "platform/host_system.h"

namespace {

// setCapture, setCaptureMode, showCapture and showCaptureDebug reject controllers of a family
// below this one with kInvalidControllerOperation before they make any library call.
constexpr int32_t kFirstNewerFamily = 4;
// The accepted "numevents=" range is inclusive at both ends, so 1024 and 1000000 pass while 1023
// and 1000001 give kInvalidCaptureEvents.
constexpr uint32_t kMinCaptureEvents = 1024;
constexpr uint32_t kMaxCaptureEvents = 1000000;
constexpr uint32_t kDefaultEventsValue = 1;  // what the library takes for 1024 events

// The text after the first "=" of a word.
std::string afterEquals(const std::string& word) {
    // A word without "=" gives the empty text, which the callers then reject as an unknown value.
    const std::string::size_type equals = word.find('=');
    return equals == std::string::npos ? std::string() : word.substr(equals + 1);
}

// The pattern takes exactly one 32-bit value; any output beyond 95 characters is cut off by
// snprintf, and the text always stays terminated.
std::string hexText(const char* pattern, uint32_t value) {
    char text[96] = {};
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Takes errno from the last failed C library call, so it must be called right after that call and
// before anything else that may change errno.
[[noreturn]] void throwSystemError() {
    throw KV_Exception(std::string(std::strerror(errno)));
}

// Lets the capture file close by itself when an exception leaves saveCapture before the explicit
// close at the end.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Whether `file` is the audit log, the record of every change.
bool isAuditLog(const platform::FileIdentity& file) {
    // False when no audit log was made or its path is empty; otherwise the platform compares the
    // opened file with the log's path.
    return theAuditLog != nullptr && !theAuditLog->path().empty() &&
           platform::NamesFile(theAuditLog->path().c_str(), file);
}

}  // namespace

int Controller::setCapture(std::istream& words, const std::string& word) {
    const std::string value = afterEquals(word);
    // Checked before the family test, so an extra word after start or stop gives
    // kInvalidCaptureCommand even on an older controller.
    if ((value == "start" || value == "stop") && shell_words::hasMoreWords(words))
        throwError(kInvalidCaptureCommand);
    if (family < kFirstNewerFamily)
        throwError(kInvalidControllerOperation);
    if (value != "disable" && value != "start" && value != "stop" && value != "enable" &&
        value != "debug") {
        throwError(kInvalidCaptureCommand);
    }
    // Enable and debug print their own progress lines, because those lines need the event count or
    // mask read from the following words.
    if (value == "disable" || value == "start" || value == "stop")
        std::cout << "Setting event capture on /" << name << " to [" << value << "]" << std::flush;
    if (value == "disable")
        disableCapture();
    else if (value == "enable")
        enableCapture(words);
    else if (value == "start")
        startCapture();
    else if (value == "stop")
        stopCapture();
    else
        setCaptureDebug(words);
    return 0;
}

void Controller::disableCapture() {
    if (Api::DisableEventCapture(objectId) != 0)
        throwApiError();
    std::cout << " ... Done.\n";
}

void Controller::startCapture() {
    if (Api::StartEventCapture(objectId) != 0)
        throwApiError();
    std::cout << " ... Done.\n";
}

void Controller::stopCapture() {
    if (Api::StopEventCapture(objectId) != 0)
        throwApiError();
    std::cout << " ... Done.\n";
}

void Controller::enableCapture(std::istream& words) {
    // With no further word, the count stays at the minimum of 1024.
    int64_t events = kMinCaptureEvents;
    if (shell_words::hasMoreWords(words)) {
        const std::string word = shell_words::nextWord(words);
        // The key may stand anywhere in the word, and the count is read from the text after its
        // first "=".
        if (word.find("numevents=") == std::string::npos)
            throwError(kInvalidCaptureSet);
        // Read wide: a count beyond the 32-bit range stays beyond the
        // accepted range instead of wrapping into it.
        events = shell_words::leadingNumber(afterEquals(word));
        if (shell_words::hasMoreWords(words))
            throwError(kInvalidCaptureSet);
    }
    // For example, "numevents=500" is refused here, while "numevents=1000000" passes on to the
    // library.
    if (events < kMinCaptureEvents || events > kMaxCaptureEvents)
        throwError(kInvalidCaptureEvents);
    // Only a count of exactly 1024 is sent as the library's default code; 2048, for instance, is
    // sent as 2048.
    const uint32_t sent =
        events == kMinCaptureEvents ? kDefaultEventsValue : static_cast<uint32_t>(events);
    if (Api::EnableEventCapture(objectId, sent) != 0)
        throwApiError();
    std::cout << "Setting event capture on /" << name;
    if (sent != kDefaultEventsValue)
        std::cout << " to [enable], #events to [" << events << "] ... Done.\n";
    else
        std::cout << " to [enable], #events=1024 ... Done.\n";
}

int Controller::setCaptureMode(std::istream& words, const std::string& word) {
    const std::string value = afterEquals(word);
    if (family < kFirstNewerFamily)
        throwError(kInvalidControllerOperation);
    // Extra words are refused before the value is looked at, so "capturemode=bad more" reports
    // kInvalidSetArgument rather than kInvalidCaptureMode.
    if (shell_words::hasMoreWords(words))
        throwError(kInvalidSetArgument);
    uint32_t mode = 0;
    if (value == "full")
        mode = kCaptureUntilFull;
    else if (value == "stopped")
        mode = kCaptureUntilStopped;
    else
        throwError(kInvalidCaptureMode);
    std::cout << "Setting event capture mode on /" << name << " to [" << value << "] ..."
              << std::flush;
    if (Api::SetEventCaptureMode(objectId, mode) != 0)
        throwApiError();
    std::cout << " Done.\n";
    return 0;
}

void Controller::setCaptureDebug(std::istream& words) {
    // Only one word is read. Each key is searched for anywhere in it, in table order, so
    // "hostmask=0xff" matches the first entry.
    const std::string word = shell_words::nextWord(words);
    struct MaskWord {
        const char* key;
        const char* progress;
        int (*set)(ObjectId, uint32_t);
    };
    static const MaskWord kMasks[] = {
        {"hostmask=", "Setting event capture host mask to [0x%8.8x] ...",
         Api::SetEventCaptureHostMask},
        {"intmask=", "Setting event capture internal mask to [0x%8.8x] ...",
         Api::SetEventCaptureInternalMask},
        {"intunmask=", "Setting event capture internal unmask to [0x%8.8x] ...",
         Api::SetEventCaptureInternalUnmask},
    };
    for (const MaskWord& each : kMasks) {
        if (word.find(each.key) == std::string::npos)
            continue;
        // The mask is the text after the first "=", and parseHexMask checks its characters and
        // length before converting it.
        const uint32_t mask = parseHexMask(afterEquals(word));
        std::cout << hexText(each.progress, mask) << std::flush;
        if (each.set(objectId, mask) != 0)
            throwApiError();
        std::cout << " Done.\n";
        return;
    }
    throwError(kInvalidCaptureDebug);
}

uint32_t Controller::parseHexMask(const std::string& text) {
    const std::string::size_type equals = text.find('=');
    const std::string value = equals == std::string::npos ? text : text.substr(equals + 1);
    // Only lowercase hex digits and 'x' are allowed, so uppercase digits give kSyntaxError; an
    // empty value passes and converts to 0.
    if (value.find_first_not_of("x0123456789abcedef") != std::string::npos)
        throwError(kSyntaxError);
    const bool hasX = value.find('x') != std::string::npos;
    // A value may have up to 8 characters, or up to 10 when it contains an 'x' so that a "0x"
    // prefix fits, as in "0x0000ffff".
    if (value.size() > 10 || (value.size() > 8 && !hasX))
        throwError(kInvalidHexMask);
    return hexToInt(value.size(), value);
}

uint32_t Controller::hexToInt(std::size_t length, const std::string& text) {
    uint32_t value = 0;
    // Walks from the last character, with i as the power of 16. For "1f": 15*1 + 1*16 = 31. An 'x'
    // counts as the digit 0.
    for (std::size_t i = 0; i < length && i < text.size(); ++i) {
        const char c = text[length - 1 - i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        // The powers 16^8 and 16^9 wrap to 0 in 32 bits, so the first two characters of a
        // 10-character value add nothing, just as the "0x" prefix should not.
        value += digit * intPow(16, static_cast<uint32_t>(i));
    }
    return value;
}

// The product wraps modulo 2^32, and hexToInt relies on that for exponents of 8 and above.
uint32_t Controller::intPow(uint32_t base, uint32_t exponent) {
    uint32_t value = 1;
    for (uint32_t i = 0; i < exponent; ++i)
        value *= base;
    return value;
}

void Controller::showCapture() {
    if (family < kFirstNewerFamily)
        throwError(kInvalidControllerOperation);
    uint32_t state = 0, events = 0, control = 0, mode = 0;
    // All three reads finish before anything is printed, so a failing read throws without leaving
    // half a report.
    if (Api::GetEventCaptureState(objectId, &state, &events) != 0 ||
        Api::GetEventCaptureControl(objectId, &control) != 0 ||
        Api::GetEventCaptureMode(objectId, &mode) != 0) {
        throwApiError();
    }
    static const char* const kStates[] = {"Disabled\n", "Enabled\n"};
    static const char* const kControls[] = {"Stopped\n", "Started\n"};
    static const char* const kModes[] = {"undefined\n", "capture until full\n",
                                         "capture until stopped\n"};
    // Each table text carries its own newline. A code beyond a table prints nothing, and the next
    // field then continues on the same line.
    std::cout << "Advanced Event Capture settings:\n  State = " << (state < 2 ? kStates[state] : "")
              << "  Control = " << (control < 2 ? kControls[control] : "")
              << "  Mode = " << (mode < 3 ? kModes[mode] : "")
              << "  #events to capture = " << events << "\n";
}

void Controller::showCaptureDebug(std::istream& words) {
    if (family < kFirstNewerFamily)
        throwError(kInvalidControllerOperation);
    const std::string word = shell_words::nextWord(words);
    struct MaskView {
        const char* word;
        const char* pattern;
        int (*get)(ObjectId, uint32_t*);
    };
    static const MaskView kViews[] = {
        {"hostmask", "host mask = 0x%8.8x\n", Api::GetEventCaptureHostMask},
        {"intmask", "internal I/O mask = 0x%8.8x\n", Api::GetEventCaptureInternalMask},
        {"intunmask", "internal I/O unmask = 0x%8.8x\n", Api::GetEventCaptureInternalUnmask},
    };
    for (const MaskView& each : kViews) {
        // Unlike the setter's substring search, the view needs the exact word, such as "hostmask".
        if (word != each.word)
            continue;
        uint32_t mask = 0;
        if (each.get(objectId, &mask) != 0)
            throwApiError();
        std::cout << "/" << name << " event capture " << hexText(each.pattern, mask);
        return;
    }
    throwError(kInvalidShowArgument);
}

int Controller::saveCapture() {
    // The library reports the byte size of one segment and how many segments are held.
    uint32_t size = 0;
    uint32_t count = 0;
    if (Api::GetEventCaptureSegmentInfo(objectId, &size, &count) != 0)
        throwApiError();
    if (count == 0)
        throw KV_Exception(std::string("No events have been captured"));
    // One buffer of the segment size is reused for every segment.
    std::vector<uint8_t> segment(size);
    // For a controller named "c0", the file is "evtcapture_c0.dat".
    const std::string fileName = "evtcapture_" + name + ".dat";
    // The name may lead to one of the host system's own files (a link to
    // the emulated host file, say) or to the audit log: writing it would
    // destroy that file. The file opened is asked about before anything in
    // it is cut.
    std::unique_ptr<std::FILE, FileCloser> file(
        platform::OpenFileAnew(fileName.c_str(), [](const platform::FileIdentity& opened) {
            return platform::Host().isOwnFile(opened) || isAuditLog(opened);
        }));
    if (!file)
        throwSystemError();
    std::cout << "Saving event capture data to " << fileName << " ..." << std::flush;
    // Segments are fetched and written in index order, one after another, into the same file.
    for (uint32_t index = 0; index < count; ++index) {
        if (Api::GetEventCaptureSegment(objectId, index, segment.data(), size) != 0)
            throwApiError();
        // With a segment size of 0, nothing is written, but each segment is still fetched.
        if (size != 0 && std::fwrite(segment.data(), 1, size, file.get()) != size)
            throwSystemError();
    }
    // Done only once the file holds it all: a disk that fills up shows
    // when the last bytes are written out, at the close.
    if (std::fclose(file.release()) != 0)
        throwSystemError();
    // The extra "\n" before endl leaves a blank line after the count.
    std::cout << " Done (" << count << " segment(s)).\n" << std::endl;
    return 0;
}
