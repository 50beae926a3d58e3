// Text that comes in: UTF-16 and UTF-8 read by their rules, and the
// command text that typed characters become on each system.
#include "platform/text_input.h"

#include <gtest/gtest.h>

#include <string>

#include "base/kv_exception.h"
#include "shell/shell.h"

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

}  // namespace
}  // namespace text_input_test
