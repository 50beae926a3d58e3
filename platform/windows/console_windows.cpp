// The console writer of the Windows build. The program keeps names and
// messages in the ANSI code page and paths in UTF-8; a console reads its
// own code page. WriteConsoleW takes the letters themselves, so the writer
// turns the collected bytes into UTF-16 and the console shows them right
// whatever its code page is. A pipe or a file gets no writer: its bytes
// stay the program's own, as on Linux.
#include "platform/console.h"

// clang-format off
#include <windows.h>
// clang-format on

#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

namespace platform {

namespace {

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts `text`, or 0 when none does; *cut tells that `text` ends inside
// what its next bytes may still complete.
size_t utf8SequenceLength(const unsigned char* text, size_t size, bool* cut) {
    const unsigned char lead = text[0];
    size_t length = 0;
    unsigned char low = 0x80;  // the second byte's range
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;    // no overlong forms
        high = lead == 0xED ? 0x9F : high;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= size) {
            *cut = true;
            return 0;
        }
        const unsigned char next = text[i];
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

// Appends the UTF-16 of `size` bytes read in `codePage`.
void appendLetters(std::wstring& letters, UINT codePage, const char* bytes, size_t size) {
    if (size == 0)
        return;
    const int length = static_cast<int>(size);
    const int count = MultiByteToWideChar(codePage, 0, bytes, length, nullptr, 0);
    if (count <= 0)
        return;
    const size_t start = letters.size();
    letters.resize(start + static_cast<size_t>(count));
    (void)MultiByteToWideChar(codePage, 0, bytes, length, &letters[start], count);
}

// The letters of the program's text: a well-formed UTF-8 sequence (a
// path's) as UTF-8, every other byte, or pair of a double-byte code page,
// as the ANSI code page reads it. A name in the ANSI code page is seldom
// also well-formed UTF-8 (it takes two or more letters such as "Ã©" in a
// row), and a path is never in the ANSI code page. Unless `whole`, bytes
// that end inside a sequence stay for the next call: *used counts the
// bytes taken.
std::wstring lettersOf(const char* text, size_t size, bool whole, size_t* used) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::wstring letters;
    letters.reserve(size);
    size_t ansiStart = 0;
    size_t i = 0;
    while (i < size) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        bool cut = false;
        const size_t sequence = utf8SequenceLength(bytes + i, size - i, &cut);
        const bool ansiPair = sequence == 0 && IsDBCSLeadByte(bytes[i]) != 0;
        if (!whole && (cut || (ansiPair && i + 1 == size)))
            break;
        if (sequence == 0) {
            i += ansiPair && i + 1 < size ? 2 : 1;
            continue;
        }
        appendLetters(letters, CP_ACP, text + ansiStart, i - ansiStart);
        appendLetters(letters, CP_UTF8, text + i, sequence);
        i += sequence;
        ansiStart = i;
    }
    appendLetters(letters, CP_ACP, text + ansiStart, i - ansiStart);
    *used = i;
    return letters;
}

// Hands the console all of `letters`; false when it takes them no more.
bool writeConsole(HANDLE console, const std::wstring& letters) {
    const wchar_t* next = letters.data();
    size_t left = letters.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, next, static_cast<DWORD>(left), &written, nullptr) ||
            written == 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

// The console behind a standard handle; null when it is a pipe, a file
// or closed.
HANDLE consoleOf(DWORD standardHandle) {
    HANDLE handle = GetStdHandle(standardHandle);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}

}  // namespace

// Collects a stream's bytes and writes them to the console as letters when
// the buffer fills or the stream is flushed.
class ConsoleStreams::Writer : public std::streambuf {
  public:
    Writer(std::ostream& stream, HANDLE console)
        : stream_(stream), console_(console), replaced_(stream.rdbuf()) {
        stream_.flush();
        setp(buffer_, buffer_ + sizeof buffer_);
        stream_.rdbuf(this);
    }
    ~Writer() override {
        (void)writeOut(true);
        stream_.rdbuf(replaced_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

  protected:
    int_type overflow(int_type c) override {
        if (!writeOut(false))
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return writeOut(true) ? 0 : -1; }

  private:
    // Writes out the collected bytes; unless `all`, the start of a sequence
    // that the next bytes complete stays in the buffer.
    bool writeOut(bool all) {
        const size_t size = static_cast<size_t>(pptr() - pbase());
        size_t used = 0;
        const bool written = writeConsole(console_, lettersOf(pbase(), size, all, &used));
        std::memmove(buffer_, buffer_ + used, size - used);
        setp(buffer_, buffer_ + sizeof buffer_);
        pbump(static_cast<int>(size - used));
        return written;
    }

    std::ostream& stream_;
    HANDLE console_;
    std::streambuf* replaced_;
    char buffer_[4096];
};

ConsoleStreams::ConsoleStreams() {
    if (HANDLE console = consoleOf(STD_OUTPUT_HANDLE))
        output_ = std::make_unique<Writer>(std::cout, console);
    if (HANDLE console = consoleOf(STD_ERROR_HANDLE))
        error_ = std::make_unique<Writer>(std::cerr, console);
}

ConsoleStreams::~ConsoleStreams() = default;

}  // namespace platform
