// Message lookups for every source and the per-language message files.
#include "api/api_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <system_error>

#include "api_test_host.h"
#include "test_folder.h"

namespace api_messages_test {
namespace {

// Each test gets a fresh folder for message files and a SystemMessagesHost as the platform host.
// TearDown removes the folder, resets the shared theApiMessages so no test sees another's lookups,
// and clears the host.
class ApiMessagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetHost(std::make_unique<SystemMessagesHost>());
        dir_ = FreshTestFolder("kv_api_messages").string();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        theApiMessages.reset();
        platform::SetHost(nullptr);
    }
    void writeFile(const char* name, const std::string& content) {
        // Each call overwrites the file. The stream is a temporary, so it is flushed and closed at
        // the end of this statement, before any lookup reads the file.
        std::ofstream(dir_ + "/" + name) << content;
    }
    // LookupMessage hands back a char pointer into a ring of reused slots, as the ring test below
    // shows. Copying it into a std::string keeps the text valid past later lookups.
    std::string lookup(uint32_t source, uint32_t code, uint8_t language = 0) {
        return theApiMessages.LookupMessage(source, code, dir_.c_str(), language);
    }
    std::string dir_;
};

// Built-in texts read "(0xSS:0xCCCC): text", with source and code in hex. For example, source 11
// code 69 gives "(0x0B:0x0045): …". An unknown source, an unknown code, a source without a table,
// or a row with empty text all give "". Source 15's texts begin with "1" before the parenthesis.
TEST_F(ApiMessagesTest, BuiltinLookupsOfEverySource) {
    struct Case {
        uint32_t source, code;
        const char* expected;
    } cases[] = {
        {0, 1, ""},   // no source 0
        {27, 1, ""},  // past the last source
        {1, 11, "(0x01:0x000B): API"},
        {1, 25, "(0x01:0x0019): No SunOS Prane driver"},
        {1, 19, ""},  // a source without a name
        {2, 0, ""},
        {2, 2, "(0x02:0x0002): WARNING"},
        {2, 4, "(0x02:0x0004): DEBUG"},
        {2, 5, ""},
        {3, 0x0100, "(0x03:0x0100): SGL entry contains zero data"},
        {3, 0x3110, "(0x03:0x3110): Error manufacturing diagnostic test-Invalid Request failed"},
        {4, 0x0000, "(0x04:0x0000): AEN queue empty"},
        {4, 0x804B, "(0x04:0x804B): Enclosure audio alarm status unknown"},
        {5, 0, ""},  // sources without a table
        {7, 0x1001, "(0x07:0x1001): Not locked"},
        {7, 0x8007, "(0x07:0x8007): cannot execute command"},
        {10, 5, "(0x0A:0x0005): Access is denied.\r\n"},
        {10, 6, ""},
        {11, 1, "(0x0B:0x0001): No controller"},
        {11, 4, ""},  // its row text is empty
        {11, 69, "(0x0B:0x0045): Failed to remove device node; Are all filesystems unmounted?"},
        {11, 133, "(0x0B:0x0085): JBOD configuration not supported for SAS drive."},
        {11, 134, ""},
        {12, 0, ""},
        {13, 0, ""},
        {14, 0x00C4, "(0x0E:0x00C4): Invalid port map"},
        {14, 0x51C7, "(0x0E:0x51C7): Unclassified disk error"},
        {15, 2, "1(0x0F:0x0002): Unit degraded: Unit #"},
        {15, 0x30, "1(0x0F:0x0030): Drive not supported: Port #"},
        {15, 0x0E, ""},
        {18, 0, ""},
        {18, 2, ""},
        {19, 0, ""},
    };
    // No file is written in this test, so every text comes from the built-in tables.
    for (const auto& c : cases) {
        EXPECT_EQ(lookup(c.source, c.code), c.expected)
            << "source " << c.source << " code " << c.code;
    }
}

// Walks each table up to its end row, whose code is kMessageEndCode. n counts the rows before it,
// and the set holding n codes proves that no code repeats. Source 18 has a table but no rows,
// which is why its lookups above give "".
TEST_F(ApiMessagesTest, TablesHoldEveryRowAndUniqueCodes) {
    struct Case {
        uint32_t source;
        std::size_t rows;
    } cases[] = {{1, 25}, {3, 271}, {4, 154}, {7, 11}, {11, 134}, {14, 77}, {15, 31}, {18, 0}};
    for (const auto& c : cases) {
        const MessageRow* table = BuiltinMessageTable(c.source);
        ASSERT_NE(table, nullptr) << c.source;
        std::size_t n = 0;
        std::set<uint32_t> codes;
        for (; table[n].code != kMessageEndCode; ++n)
            codes.insert(table[n].code);
        EXPECT_EQ(n, c.rows) << "source " << c.source;
        EXPECT_EQ(codes.size(), c.rows) << "source " << c.source;
        // The end row itself carries an empty text.
        EXPECT_STREQ(table[n].text, "");
    }
}

// Ten slots in the ring: the first lookup takes slot 0 and the nine further ones take slots 1 to
// 9. So the first text is still intact, and only a tenth lookup would overwrite it.
TEST_F(ApiMessagesTest, ATextStaysValidThroughNineFurtherLookups) {
    // Ten ring slots: the tenth further lookup reuses the first one's slot.
    const char* first = theApiMessages.LookupMessage(11, 1, "", 0);
    // The copy is taken at once, before any other lookup can write into a slot.
    const std::string copy = first;
    for (int i = 0; i < 9; ++i)
        theApiMessages.LookupMessage(11, 2, "", 0);
    EXPECT_EQ(std::string(first), copy);
    // An empty lookup frees its slot but does not advance: the next
    // successful lookup fills the same slot.
    for (int i = 0; i < 9; ++i)
        theApiMessages.LookupMessage(11, 2, "", 0);
    // Source 11 code 4 has an empty row text, so the lookup gives "".
    EXPECT_STREQ(theApiMessages.LookupMessage(11, 4, "", 0), "");
    const char* after = theApiMessages.LookupMessage(11, 8, "", 0);
    for (int i = 0; i < 9; ++i)
        theApiMessages.LookupMessage(11, 2, "", 0);
    // The nine lookups after `after` must leave its slot untouched.
    EXPECT_STREQ(after, "(0x0B:0x0008): Invalid controller ID");
}

// Language 1 reads kv_msg_de. A header "#0xSS:N" names a source and counts its N rows. The section
// for source 3 is skipped by that count, then only the first source-11 section is searched. In row
// 0x0003 the text runs from the first quote to the last, keeping the inner quotes and dropping the
// trailing word.
TEST_F(ApiMessagesTest, MessageFileRowsAndFallbacks) {
    writeFile("kv_msg_de",
              "#0x03:3\n"
              "0x0100:\"skipped 1\"\n"
              "0x0101:\"skipped 2\"\n"
              "0x0102:\"skipped 3\"\n"
              "#0x0B:5\n"
              "0x0001:\"Kein Controller\"\n"
              "0x0002:\"\"\n"
              "0x0003:\"mit \"Zitat\" drin\" trailing\n"
              "0x0005:\"no closing quote\n"
              "0x0007:\"Speicher\"\n"
              "#0x0B:1\n"
              "0x0008:\"second section is never read\"\n");
    // `what` labels each case in the failure output.
    struct Case {
        const char* what;
        uint32_t source, code;
        const char* expected;
    } cases[] = {
        {"row of the wanted section after a skipped one", 11, 1, "(0x0B:0x0001): Kein Controller"},
        {"empty row text falls back to the built-in text", 11, 2,
         "(0x0B:0x0002): Feature not supported"},
        {"text runs to the last quote", 11, 3, "(0x0B:0x0003): mit \"Zitat\" drin"},
        {"no closing quote: empty, built-in text", 11, 5,
         "(0x0B:0x0005): Invalid driver control code"},
        {"last row", 11, 7, "(0x0B:0x0007): Speicher"},
        {"only the first section is searched", 11, 8, "(0x0B:0x0008): Invalid controller ID"},
        {"the skipped section's own rows", 3, 0x0100, "(0x03:0x0100): skipped 1"},
        {"source without a section", 7, 0x1001, "(0x07:0x1001): Not locked"},
    };
    // File texts replace only the words; the "(0xSS:0xCCCC): " prefix stays the same as for
    // built-in texts.
    for (const auto& c : cases) {
        EXPECT_EQ(lookup(c.source, c.code, 1), c.expected) << c.what;
    }
    // Another language has no file: built-in texts.
    EXPECT_EQ(lookup(11, 1, 5), "(0x0B:0x0001): No controller");
}

// Each malformed file makes FindFileText give "" and the full lookup fall back to the built-in "No
// controller". For example, "#0x03:5" promises five rows but the file holds one, so skipping runs
// off the end of the file.
TEST_F(ApiMessagesTest, MalformedMessageFilesEndTheSearch) {
    struct Case {
        const char* what;
        const char* content;
    } cases[] = {
        {"text before the first header", "hello\n#0x0B:1\n0x0001:\"x\"\n"},
        {"header with one field", "#0x0B\n0x0001:\"x\"\n"},
        {"file ends while skipping", "#0x03:5\n0x0100:\"a\"\n"},
        {"a line that is no row inside the section", "#0x0B:2\nnot a row\n0x0001:\"x\"\n"},
        {"row without its opening quote", "#0x0B:1\n0x0001:x\"\n"},
        {"short row", "#0x0B:1\n0x1:\"\n"},
    };
    for (const auto& c : cases) {
        // Same file name every time, so each case overwrites the one before.
        writeFile("kv_msg_de", c.content);
        // FindFileText fills this buffer of kMessageTextSize and returns a char pointer, which is
        // compared with "".
        char buffer[kMessageTextSize];
        EXPECT_STREQ(theApiMessages.FindFileText(buffer, 11, 1, dir_.c_str(), 1), "") << c.what;
        EXPECT_EQ(lookup(11, 1, 1), "(0x0B:0x0001): No controller") << c.what;
    }
}

// The file name's prefix depends on the source: kv_msg_ for 11, ost_msg_ for 12, and none for 10.
// Only ost_msg_de exists here, so its #0x0B section is never read for source 11.
TEST_F(ApiMessagesTest, FilePrefixFollowsTheSource) {
    writeFile("ost_msg_de", "#0x0B:1\n0x0001:\"wrong prefix\"\n#0x0C:1\n0x0001:\"ost\"\n");
    char buffer[kMessageTextSize];
    // Source 11 reads kv_msg_de only; source 12 reads ost_msg_de; source 10 none.
    EXPECT_STREQ(theApiMessages.FindFileText(buffer, 11, 1, dir_.c_str(), 1), "");
    EXPECT_STREQ(theApiMessages.FindFileText(buffer, 12, 1, dir_.c_str(), 1), "ost");
    EXPECT_STREQ(theApiMessages.FindFileText(buffer, 10, 1, dir_.c_str(), 1), "");
    // Past the language table: no file name.
    EXPECT_STREQ(theApiMessages.FindFileText(buffer, 12, 1, dir_.c_str(), 8), "");
}

}  // namespace
}  // namespace api_messages_test
