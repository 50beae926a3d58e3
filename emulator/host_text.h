#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace emulator {

// Texts of any bytes. A controller keeps the bytes it is given (a unit name
// typed in the ANSI code page, a firmware image's version text), while JSON
// texts are UTF-8. In the host file and the request log a text's UTF-8
// characters are written as they are, and every other byte b (0x80 to 0xFF)
// as its stand-in, the character U+10FF00 + b, escaped "\udbff\udfXX" (XX
// the byte in hex); so is each byte of a stand-in that the text itself
// holds. Reading turns every stand-in back into its byte: a text reads as
// the bytes written, and one of UTF-8 without stand-ins reads as it is.

// The text of a host file holding `state`: the JSON indented by two spaces
// and a closing line end, exactly as nlohmann::json::dump(2) + "\n" spells
// it where dump can spell it (texts of UTF-8 without stand-ins), written
// without the library's general serializer, whose cost counts when every
// change of the machine writes the whole file. The text is written in the
// storage of `room` (its contents are dropped): given the text the state
// last had, it mostly needs no more. A file stays in proportion to the
// text it was read from, `room`: when the indented text would take more
// than twice that and 64 KB, the state is written on one line instead
// (as dump() spells it), whatever nests deep or lists long in it.
std::string hostFileText(const nlohmann::json& state, std::string room = {});

// A value on one line, as nlohmann::json::dump() spells it, texts of any
// bytes written as in the host file (a request-log line).
std::string jsonLine(const nlohmann::json& value);

// Turns the stand-ins of every text and member name of `state`, which the
// JSON library read from `text`, back into their bytes.
void restoreTextBytes(nlohmann::json& state, std::string_view text);

// The state a host file's text holds, read without the library's general
// parser, whose cost counts when every run reads the whole file: the same
// value the library would read, for a text that keeps to plain JSON (whole
// numbers within 64 bits, ASCII texts without \u escapes, at most
// kPlainDepth levels deep). Any other text, and every faulty one, gives
// nullopt: the library reads it, and names the place of a fault.
std::optional<nlohmann::json> readPlainHostText(std::string_view text);

constexpr size_t kPlainDepth = 128;

// Reads a host file's text into `state`: plain JSON by readPlainHostText,
// any other text by the library's parser, which builds into `state` too, so
// that what was read so far is there to be emptied when reading fails.
// Throws the library's parse_error or out_of_range for a faulty text.
void readHostText(const std::string& text, nlohmann::json& state);

// Reads any JSON text into `state` with the library's parser, building
// into it as it goes (host_text_library.cpp: the parser is instantiated
// there alone, apart from the code that runs on every read and write). A
// NUL byte anywhere is a fault, as in the plain reader: the library alone
// would take it for the end of the text.
void readWithLibrary(const std::string& text, nlohmann::json& state);

// Empties `value` deepest first without asking for memory, so that it can
// go when memory has run out: the library's destructor gathers a list's
// items in a list as long, and a failed allocation in a destructor ends the
// program. Levels below kPlainDepth are left to that destructor.
void emptyWithoutMemory(nlohmann::json& value) noexcept;

// A value that may grow as large as a host file, emptied without asking
// for memory when it goes (however it goes: returned without it, or
// unwound by a failed allocation). Moved out, it leaves nothing to empty.
struct SafelyFreedJson {
    nlohmann::json value;

    SafelyFreedJson() = default;
    SafelyFreedJson(const SafelyFreedJson&) = delete;
    SafelyFreedJson& operator=(const SafelyFreedJson&) = delete;
    ~SafelyFreedJson() { emptyWithoutMemory(value); }
};

}  // namespace emulator
