// The console writer of the Windows build. The program keeps names and
// messages in the ANSI code page and paths in UTF-8 (which PutUtf8 writes);
// a console reads its own code page. WriteConsoleW takes the letters
// themselves, so the writer turns the collected bytes into UTF-16 and the
// console shows them right whatever its code page is. A pipe or a file gets no writer: its bytes
// stay the program's own, as on Linux.
#include "platform/console.h"

// clang-format off
#include <windows.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace platform {

namespace {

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

// The letters of the program's text, in the ANSI code page: each byte, or
// pair of a double-byte code page. Unless `whole`, a lead byte that ends
// the text stays for the next call: *used counts the bytes taken.
std::wstring lettersOf(const char* text, size_t size, bool whole, size_t* used) {
    size_t end = size;
    if (!whole) {
        // Whether the last byte leads a pair: count the lead bytes before
        // it, which each take the byte after them.
        for (size_t i = 0; i < size; ++i) {
            if (IsDBCSLeadByte(static_cast<BYTE>(text[i])) != 0) {
                if (i + 1 == size)
                    end = i;
                ++i;
            }
        }
    }
    std::wstring letters;
    appendLetters(letters, CP_ACP, text, end);
    *used = end;
    return letters;
}

// The letters of a UTF-8 text. A byte that belongs to no UTF-8 letter (a
// name a path or message quotes as a controller keeps it) is read in the
// ANSI code page, not shown as a letter that stands for none.
std::wstring lettersOfUtf8(std::string_view text) {
    std::wstring letters;
    size_t run = 0;  // the start of the bytes read alike so far
    UINT runPage = CP_UTF8;
    for (size_t i = 0; i < text.size();) {
        const int length = static_cast<int>(std::min<size_t>(4, text.size() - i));
        size_t taken = 1;
        UINT page = CP_UTF8;
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            // The shortest whole UTF-8 letter that starts here, if any.
            page = CP_ACP;
            for (int n = 2; n <= length; ++n) {
                if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data() + i, n, nullptr,
                                        0) > 0) {
                    page = CP_UTF8;
                    taken = static_cast<size_t>(n);
                    break;
                }
            }
        }
        if (page != runPage) {
            appendLetters(letters, runPage, text.data() + run, i - run);
            run = i;
            runPage = page;
        }
        i += taken;
    }
    appendLetters(letters, runPage, text.data() + run, text.size() - run);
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

  public:
    // Writes out what is collected, then `text` (UTF-8) as its letters.
    void putUtf8(std::string_view text) {
        (void)writeOut(true);
        (void)writeConsole(console_, lettersOfUtf8(text));
    }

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

namespace {

// The console writers of std::cout and std::cerr while they are in place.
// A stream may have a filter of its own in front of its writer (the
// progress line's watch on std::cout).
ConsoleStreams::Writer* outputWriter = nullptr;
ConsoleStreams::Writer* errorWriter = nullptr;

}  // namespace

void PutUtf8(std::ostream& stream, std::string_view text) {
    ConsoleStreams::Writer* writer = &stream == &std::cout   ? outputWriter
                                     : &stream == &std::cerr ? errorWriter
                                                             : nullptr;
    if (writer == nullptr) {
        stream.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    // What the stream holds goes first, through whatever stands in front
    // of the writer.
    stream.flush();
    writer->putUtf8(text);
}

ConsoleStreams::ConsoleStreams() {
    if (HANDLE console = consoleOf(STD_OUTPUT_HANDLE)) {
        output_ = std::make_unique<Writer>(std::cout, console);
        outputWriter = output_.get();
    }
    if (HANDLE console = consoleOf(STD_ERROR_HANDLE)) {
        error_ = std::make_unique<Writer>(std::cerr, console);
        errorWriter = error_.get();
    }
}

ConsoleStreams::~ConsoleStreams() {
    outputWriter = nullptr;
    errorWriter = nullptr;
}

}  // namespace platform
