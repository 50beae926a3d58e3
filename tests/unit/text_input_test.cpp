// Text that comes in: UTF-16 and UTF-8 read by their rules, the command
// text that typed characters become on each system, and command files
// decoded as their pieces come.
#include "platform/text_input.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/kv_exception.h"
#include "platform/host_system.h"
#include "shell/shell.h"
#include "test_folder.h"

namespace text_input_test {
namespace {

struct Utf16Case {
    const char* what;
    std::string bytes;  // little-endian; the big-endian case swaps each pair
    std::string utf8;
};

std::string swapped(const std::string& bytes) {
    std::string out = bytes;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2)
        std::swap(out[i], out[i + 1]);
    return out;
}

TEST(TextInput, Utf8OfUtf16) {
    const std::string broken = "\xFF";
    const Utf16Case cases[] = {
        {"nothing", std::string(), ""},
        {"ASCII with CR LF", std::string("a\0\r\0\n\0", 6), "a\r\n"},
        {"two and three bytes", std::string("\xFC\0\x70\x65", 4), "\xC3\xBC\xE6\x95\xB0"},
        {"a pair of surrogates", std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
        {"a high surrogate alone",
         std::string("\x3D\xD8"
                     "a\0",
                     4),
         broken + "a"},
        {"a high surrogate last", std::string("a\0\x3D\xD8", 4), "a" + broken},
        {"a low surrogate alone",
         std::string("\x00\xDE"
                     "a\0",
                     4),
         broken + "a"},
        {"an odd byte last", std::string("a\0b", 3), "a" + broken},
    };
    for (const Utf16Case& c : cases) {
        EXPECT_EQ(platform::Utf8OfUtf16(c.bytes, false), c.utf8) << c.what;
        if (c.bytes.size() % 2 == 0) {
            EXPECT_EQ(platform::Utf8OfUtf16(swapped(c.bytes), true), c.utf8) << c.what;
        }
    }
}

TEST(TextInput, IsUtf8) {
    const struct {
        std::string text;
        bool whole;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"B\xC3\xBCro \xE6\x95\xB0\xE6\x8D\xAE \xF0\x9F\x98\x80", true},
        {"B\xFCro", false},           // a byte of the ANSI code page
        {"\xC3", false},              // half a character at the end
        {"\xC3(", false},             // a lead byte without its follower
        {"\xC0\xAF", false},          // "/" spelt long
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xFF", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsUtf8(c.text), c.whole) << c.text;
}

// A line typed as characters is made command text word by word; a word
// that names a file stays UTF-8, whatever form it came in. On Windows the
// command text is the ANSI code page (1252 under wine), elsewhere UTF-8.
TEST(TextInput, CommandText) {
    const bool ansi = platform::CommandTextName() != "UTF-8";
    using platform::TextForm;
    const struct {
        const char* what;
        std::string line;
        TextForm form;
        std::string text;  // empty: refused
        std::string ansiText;
    } cases[] = {
        {"plain words", "/c0 show  ver", TextForm::Unicode, "/c0 show  ver", "/c0 show  ver"},
        {"a typed name", "/c0/u0 set name=B\xC3\xBCro", TextForm::Unicode,
         "/c0/u0 set name=B\xC3\xBCro", "/c0/u0 set name=B\xFCro"},
        {"a name the code page lacks", "/c0/u0 set name=\xE6\x95\xB0", TextForm::Unicode,
         "/c0/u0 set name=\xE6\x95\xB0", ""},
        {"a broken character", "/c0 show \xFF", TextForm::Unicode, "", ""},
        {"a path the code page lacks", "/c0 update fw=\xE6\x95\xB0/a.img", TextForm::Unicode,
         "/c0 update fw=\xE6\x95\xB0/a.img", "/c0 update fw=\xE6\x95\xB0/a.img"},
        {"a name that holds fw=", "/c0/u0 set name=fw=\xC3\xBC", TextForm::Unicode,
         "/c0/u0 set name=fw=\xC3\xBC", "/c0/u0 set name=fw=\xFC"},
        {"bytes stay", "/c0/u0 set name=B\xFCro", TextForm::Bytes, "/c0/u0 set name=B\xFCro",
         "/c0/u0 set name=B\xFCro"},
        {"a path of bytes", "update fw=B\xFCro.img", TextForm::Bytes, "update fw=B\xFCro.img",
         "update fw=B\xC3\xBCro.img"},
    };
    for (const auto& c : cases) {
        const std::string& wanted = ansi ? c.ansiText : c.text;
        if (wanted.empty()) {
            EXPECT_THROW(Shell::commandText(c.line, c.form), KV_Exception) << c.what;
        } else {
            EXPECT_EQ(Shell::commandText(c.line, c.form), wanted) << c.what;
        }
    }
}

// The text and the mark a decoder finds in `bytes` given in pieces that
// end at `cuts` (offsets into the bytes, rising).
struct Decoded {
    std::string text;
    bool marked;
};
Decoded decodedInPieces(const std::string& bytes, const std::vector<std::size_t>& cuts) {
    platform::FileTextDecoder decoder;
    Decoded out{std::string(), false};
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        decoder.decode(std::string_view(bytes).substr(from, cut - from), false, &out.text);
        from = cut;
    }
    decoder.decode(std::string_view(bytes).substr(from), true, &out.text);
    out.marked = decoder.marked();
    return out;
}

// A file's text is the same however its bytes are cut into pieces: whole,
// byte by byte, and cut in two at every place (through a mark, a UTF-16
// unit or a pair of surrogates).
TEST(TextInput, FileTextInPieces) {
    const std::string broken = "\xFF";
    const std::string face = "\xF0\x9F\x98\x80";
    const struct {
        const char* what;
        std::string bytes;
        std::string text;
        bool marked;
    } cases[] = {
        {"nothing", "", "", false},
        {"no mark", "/c0 show\r\n\xFC", "/c0 show\r\n\xFC", false},
        {"a UTF-8 mark", "\xEF\xBB\xBF/c0 B\xC3\xBCro\n", "/c0 B\xC3\xBCro\n", true},
        {"a UTF-8 mark alone", "\xEF\xBB\xBF", "", true},
        {"the start of a UTF-8 mark", "\xEF\xBBx", "\xEF\xBBx", false},
        {"its first byte alone", "\xEF", "\xEF", false},
        {"half a UTF-16 mark alone", "\xFF", "\xFF", false},
        {"UTF-16LE",
         std::string("\xFF\xFE"
                     "a\0\xFC\0\x3D\xD8\x00\xDE\r\0\n\0",
                     14),
         "a\xC3\xBC" + face + "\r\n", true},
        {"UTF-16BE", std::string("\xFE\xFF\0a\0\xFC\xD8\x3D\xDE\x00\0\n", 12),
         "a\xC3\xBC" + face + "\n", true},
        {"UTF-16 of an odd number of bytes",
         std::string("\xFF\xFE"
                     "a\0b",
                     5),
         "a" + broken, true},
        {"UTF-16 ending in a high surrogate",
         std::string("\xFF\xFE"
                     "a\0\x3D\xD8",
                     6),
         "a" + broken, true},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<std::size_t>> ways = {{}};
        std::vector<std::size_t> bytes;
        for (std::size_t at = 1; at < c.bytes.size(); ++at) {
            bytes.push_back(at);
            ways.push_back({at});
        }
        ways.push_back(bytes);
        for (const auto& cuts : ways) {
            const Decoded got = decodedInPieces(c.bytes, cuts);
            EXPECT_EQ(got.text, c.text) << c.what << ", " << cuts.size() << " cuts";
            EXPECT_EQ(got.marked, c.marked) << c.what;
        }
    }
}

// A command file on a disk without a mark is judged whole before its first
// line: characters when all of it is UTF-8, bytes otherwise, every line
// alike; a file with a mark is characters.
TEST(TextInput, CommandFileForm) {
    using platform::TextForm;
    const ScratchFolder folder("text_input");
    const std::string path = (folder.path() / "cmds.txt").string();
    const struct {
        const char* what;
        std::string bytes;
        TextForm form;
    } cases[] = {
        {"ASCII", "/c0 show\n/c1 show\n", TextForm::Unicode},
        {"UTF-8", "/c0 show\nname=B\xC3\xBCro\n", TextForm::Unicode},
        {"UTF-8 but for its last line", "name=B\xC3\xBCro\nname=B\xFCro", TextForm::Bytes},
        {"half a character last", "name=B\xC3\xBCro\nname=B\xC3", TextForm::Bytes},
        {"a mark", "\xEF\xBB\xBF/c0 show\nname=B\xFCro\n", TextForm::Unicode},
    };
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary) << c.bytes;
        platform::CommandFile file(path.c_str());
        ASSERT_EQ(file.openError(), platform::kErrorSuccess) << c.what;
        std::string line;
        std::string text;
        while (Shell::readLine(file.text(), line)) {
            EXPECT_EQ(file.formOf(line), c.form) << c.what << ": " << line;
            text += line + "\n";
        }
        // Judged whole, the file is still read from its start, all of it.
        std::string written = c.bytes.substr(c.bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0);
        if (written.back() != '\n')
            written += '\n';
        EXPECT_EQ(text, written) << c.what;
        EXPECT_EQ(file.readError(), platform::kErrorSuccess) << c.what;
    }
}

// Lines from a pipe are characters until one is no UTF-8; from then on
// every line keeps its bytes, whole UTF-8 or not.
TEST(TextInput, Utf8SoFar) {
    using platform::TextForm;
    platform::Utf8SoFar lines;
    EXPECT_EQ(lines.formOf("/c0 show"), TextForm::Unicode);
    EXPECT_EQ(lines.formOf("name=B\xC3\xBCro"), TextForm::Unicode);
    EXPECT_EQ(lines.formOf("name=B\xFCro"), TextForm::Bytes);
    EXPECT_EQ(lines.formOf("name=B\xC3\xBCro"), TextForm::Bytes);
    EXPECT_EQ(lines.formOf("/c0 show"), TextForm::Bytes);
}

}  // namespace
}  // namespace text_input_test
