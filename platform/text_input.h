// Text that comes into the program: its arguments, its environment, the
// lines typed at a console, and the texts of the files it is given.
//
// The program keeps command words in one form, its command text: the
// system's ANSI code page on Windows (the form in which a controller keeps
// a unit name), the bytes as they come elsewhere. A text the user typed as
// characters (a wide argument, a line read from a console, a command file
// saved as UTF-8 or UTF-16 with its byte order mark) arrives as UTF-8 and
// is turned into command text word by word; a text of bytes (a pipe, a
// file without a mark) already is command text. Paths are UTF-8 on every
// system: the file calls take them so (see SystemPath on Windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How a line of input came: as characters, which the program holds in
// UTF-8 until it makes command text of them, or as bytes.
enum class TextForm { Bytes, Unicode };

// The program's arguments after its name. On Windows they are read from
// the wide command line, split as the C runtime splits the narrow one, in
// UTF-8 (Unicode); elsewhere they are argv's bytes.
struct Arguments {
    std::vector<std::string> words;
    TextForm form = TextForm::Bytes;
};
Arguments ProgramArguments(int argc, char** argv);

// The environment variable `name`, read from the wide environment on
// Windows and given in UTF-8; false when it is unset.
bool EnvironmentValue(const char* name, std::string* value);

// Why a UTF-8 text could not be made command text.
enum class TextFault { None, Broken, NotHeld };

// The command text of a UTF-8 text in *text: on Windows in the ANSI code
// page, with no character replaced by a look-alike or a default; elsewhere
// the UTF-8 itself. Broken when the text is no whole UTF-8 (a byte of a
// half character), NotHeld when the code page lacks one of its characters.
TextFault CommandTextOf(const std::string& utf8, std::string* text);

// The UTF-8 of command text read as bytes (a path typed into a pipe or a
// file without a mark): from the ANSI code page on Windows, unchanged
// elsewhere.
std::string Utf8OfCommandText(const std::string& text);

// Names the form of command text for a message: "code page 1252", "UTF-8".
std::string CommandTextName();

// The UTF-8 of UTF-16 text (`bigEndian` or little-endian code units, no
// byte order mark). A unit that is no whole character (an unpaired
// surrogate, a last odd byte) becomes the byte 0xFF, which no UTF-8 text
// holds, so that the line that holds it is refused as Broken.
std::string Utf8OfUtf16(const std::string& bytes, bool bigEndian);

// Whether a text is whole UTF-8.
bool IsUtf8(std::string_view text);

// How many characters a path holds: on Windows the letters of its UTF-8
// (each of one to four bytes), elsewhere its bytes, which are the path.
std::size_t PathLength(const std::string& path);

// The text of a command file, given its bytes piece by piece as they come.
// Its first bytes tell its form: after a UTF-8 byte order mark the text is
// UTF-8, after a UTF-16 one (either byte order) it is decoded into UTF-8
// by whole code units, so that a character whose units are split between
// pieces comes whole; a file without a mark is its bytes. A mark split
// between pieces is waited for; no more than a mark, a unit or a pair of
// surrogates is held back.
class FileTextDecoder {
  public:
    // Appends the text of `piece`, the next bytes of the file, to *text;
    // `last` when the file ends with them.
    void decode(std::string_view piece, bool last, std::string* text);
    // Whether the file began with a byte order mark; false until its
    // first bytes have come.
    [[nodiscard]] bool marked() const {
        return coding_ != Coding::Unknown && coding_ != Coding::Bytes;
    }

  private:
    enum class Coding { Unknown, Bytes, Utf8, Utf16LE, Utf16BE };
    void takeMark(bool last);
    void decodeUtf16(bool last, std::string* text);

    Coding coding_ = Coding::Unknown;
    std::string held_;  // bytes that wait for the rest of their mark or character
};

// Lines of bytes that may be UTF-8 (as Windows' editors and PowerShell 7
// write text) judged by the lines read so far: they are characters until
// one of them is no UTF-8, and that one and all after it bytes. (A line
// of ASCII reads alike either way, and where command text is UTF-8 so
// does every line of UTF-8.)
class Utf8SoFar {
  public:
    // The form of `line`, the next line read.
    TextForm formOf(const std::string& line);

  private:
    bool utf8_ = true;
};

// A command file read as it comes: in pieces, each line handed on as soon
// as its line end (or the end of the file) has come, so that a pipe or a
// FIFO runs line by line as its writer writes it, and a file that never
// ends (a device) is never held whole. Its text is that of
// FileTextDecoder.
//
// A line of a file without a mark whose bytes are whole UTF-8 is read as
// characters: Windows' editors save a file so. A file on a disk is judged
// whole, before its first line is read: it is characters when all of it is
// UTF-8, bytes otherwise. A pipe, a FIFO or a device is judged by the lines
// read so far (Utf8SoFar).
class CommandFile {
  public:
    explicit CommandFile(const char* path);
    ~CommandFile();
    CommandFile(const CommandFile&) = delete;
    CommandFile& operator=(const CommandFile&) = delete;

    // kErrorSuccess, or why the file could not be opened.
    [[nodiscard]] uint32_t openError() const;
    // The file's text, read as it is taken. It ends where a read fails.
    std::istream& text();
    // kErrorSuccess, or the Windows error of the read that ended the text.
    [[nodiscard]] uint32_t readError() const;
    // The form of `line`, the line just taken from text().
    TextForm formOf(const std::string& line);

  private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
    std::istream text_;
    Utf8SoFar linesSoFar_;  // a pipe's judgement
};

// Standard input as the program reads it: from the making of this object
// to its end, std::cin reads through it. A console is read as the
// characters typed (ReadConsoleW on Windows), in UTF-8. Anything else (a
// pipe, a file, a device) is read as a command file from a pipe is: byte
// for byte from the system (past the C runtime's text mode, so that no
// byte of a UTF-16 unit ends a line or the input), a byte order mark
// skipped and UTF-16 decoded (FileTextDecoder), each line judged by the
// lines read so far when there is no mark. Made once, before anything
// reads standard input.
class StandardInput {
  public:
    StandardInput();
    // Gives std::cin back the buffer it had.
    ~StandardInput();
    StandardInput(const StandardInput&) = delete;
    StandardInput& operator=(const StandardInput&) = delete;

    // The form of `line`, the line just taken from std::cin: characters
    // when typed at a console or after a byte order mark, otherwise as the
    // lines so far were (Utf8SoFar).
    TextForm formOf(const std::string& line);

  private:
    class Buffer;
    std::unique_ptr<std::streambuf> console_;  // null unless a console is read
    std::unique_ptr<Buffer> bytes_;            // null when a console is read
    std::streambuf* replaced_;                 // std::cin's buffer before
    Utf8SoFar linesSoFar_;
};

// The system's part of StandardInput. A buffer that reads standard input
// as the characters typed at a console, in UTF-8; null when standard input
// is no console, or the system's console gives bytes.
std::unique_ptr<std::streambuf> ConsoleInput();
// Reads what standard input has now, up to `size` bytes, as the system
// gives them, waiting only while it has nothing: the count in *got, 0 at
// its end; false when the read fails, which ends it too.
bool ReadStandardInput(char* data, std::size_t size, std::size_t* got);

}  // namespace platform
