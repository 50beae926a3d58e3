// The console writer of the Windows build. The program keeps names and
// messages in the ANSI code page and paths in UTF-8 (which PutUtf8 writes);
// a console reads its own code page. WriteConsoleW takes the letters
// themselves, so the writer turns the collected bytes into UTF-16 and the
// console shows them right whatever its code page is. A pipe or a file gets
// the program's bytes, as on Linux, through the C runtime's descriptor.
#include "platform/console.h"

// clang-format off
#include <windows.h>
// clang-format on
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/stream_writer.h"
#include "platform/windows/system_message.h"
#include "platform/windows/wide_text.h"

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

// The system's text for the last error: "The handle is invalid.", or its
// number when the system has none.
std::string lastErrorText() {
    const DWORD code = GetLastError();
    const std::string message = SystemMessage(code);
    return message.empty() ? "Windows error " + std::to_string(code) : message;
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

// Collects a stream's bytes and writes them to the console as letters when
// the buffer fills or the stream is flushed.
class ConsoleWriter : public ConsoleStreams::Writer {
  public:
    ConsoleWriter(std::ostream& stream, HANDLE console) : Writer(stream), console_(console) {}

    // Writes out what is collected, then `text` (UTF-8) as its letters.
    void putUtf8(std::string_view text) {
        if (writeOut(true) && !writeConsole(console_, lettersOfUtf8(text)))
            noteFault(OutputEnd::Failed, lastErrorText());
    }

  protected:
    OutputEnd put(const char* bytes, size_t size, bool all, size_t* used,
                  std::string* reason) override {
        if (writeConsole(console_, lettersOf(bytes, size, all, used)))
            return OutputEnd::Written;
        *reason = lastErrorText();
        return OutputEnd::Failed;
    }

  private:
    HANDLE console_;
};

}  // namespace

void PutUtf8(std::ostream& stream, std::string_view text) {
    auto* writer = dynamic_cast<ConsoleWriter*>(WriterOf(stream));
    if (writer == nullptr) {
        stream.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    // What the stream holds goes first, through whatever stands in front
    // of the writer.
    stream.flush();
    writer->putUtf8(text);
}

OutputEnd WriteToDescriptor(int fd, const char* bytes, std::size_t size, std::string* reason) {
    // The C runtime's own write: against the real calls it turns each line
    // feed into CR LF (text mode).
    while (size > 0) {
        const auto chunk = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
        const int written = _write(fd, bytes, chunk);
        if (written <= 0) {
            // A pipe whose reader has gone answers with one of three
            // system errors, which the runtime does not all take for one.
            const unsigned long system = written < 0 ? _doserrno : ERROR_SUCCESS;
            if (system == ERROR_BROKEN_PIPE || system == ERROR_NO_DATA ||
                system == ERROR_PIPE_NOT_CONNECTED)
                return OutputEnd::ReaderGone;
            *reason = std::strerror(written < 0 ? errno : EIO);
            return OutputEnd::Failed;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return OutputEnd::Written;
}

std::unique_ptr<ConsoleStreams::Writer> WriterFor(std::ostream& stream, int fd) {
    if (HANDLE console = consoleOf(fd == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE))
        return std::make_unique<ConsoleWriter>(stream, console);
    return std::make_unique<DescriptorWriter>(stream, fd);
}

}  // namespace platform
