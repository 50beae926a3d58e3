/*
 * Parses the words of a help command and prints the matching help text. showHelp reads words from
 * the stream one at a time and hands each to showTopic. showTopic tries, in order, the fixed
 * command topics, the old-layout alarms topic, the shell commands, the controller path and then
 * the object-path topics. A word that matches none of them throws a KV_Exception through
 * rejectWord. A path topic takes every remaining word as one of its own words, so it ends the
 * loop; the layout is fixed when the object is built, from KV_CLI_STYLE.
 */
#include "base/help.h"

#include <cctype>
#include <iostream>

#include "base/help_text.h"
#include "base/kv_exception.h"
#include "base/message_catalog.h"
#include "base/version.h"
#include "platform/text_input.h"

namespace help_text {

// Prints each of the count_ lines, each ending with a newline.
void Piece::print() const {
    for (std::size_t i = 0; i < count_; ++i) {
        std::cout << lines_[i] << '\n';
    }
}

// When the word is not in the topic, returns false without printing. Otherwise prints every piece
// stored under the word, in stored order.
bool printKnownWord(const Topic& topic, const std::string& word) {
    auto found = topic.find(word);
    if (found == topic.end()) {
        return false;
    }
    for (const Piece& piece : found->second) {
        piece.print();
    }
    return true;
}

// An unknown word never returns normally: rejectWord throws.
void printWord(const Topic& topic, const std::string& word) {
    if (!printKnownWord(topic, word)) {
        rejectWord();
    }
}

void rejectWord() {
    throw KV_Exception(kInvalidHelpArgument);
}

}  // namespace help_text

namespace {

using help_text::Piece;

// General help: the banner and the command list.
constexpr const char* kGeneralHead[] = {
    "",
    "kv_cli: command line interface for Kivra RAID controllers",
    "Management program version (" KV_CLI_VERSION ")",
    "",
    "",
    "Commands  Description",
    "-------------------------------------------------------------------",
};
// Printed only in focus mode, between the head and the body.
constexpr const char* kGeneralFocus[] = {
    "focus     Changes from one object to another.  For Interactive Mode Only!",
};
constexpr const char* kGeneralBody[] = {
    "show      Displays information about controller(s), unit(s) and port(s).",
    "flush     Flush write cache data to units in the system.",
    "rescan    Rescan all empty ports for new unit(s) and disk(s).",
    "update    Update controller firmware from an image file.",
    "commit    Commit dirty DCB to storage on controller(s).     (Windows only)",
    "/cx       Controller specific commands.",
    "/cx/ux    Unit specific commands.",
    "/cx/px    Port specific commands.",
    "/cx/phyx  Phy specific commands.",
    "/cx/bbu   BBU specific commands.                               (Rhosk only)",
    "/cx/ex    Enclosure specific commands.                       (Uthmar only)",
    "/ex       Enclosure specific commands.                      (Solvane/Tevrin only)",
    "",
    "Certain commands are qualified with constraints of controller type/model",
    "support.  Please consult the kv_cli documentation for explanation of the",
    "controller-qualifiers.",
    "",
    "Type help <command> to get more details about a particular command.",
    "For more detail information see kv_cli's documentation. ",
    "",
};

// Topics of the "help" command that take no word.
struct CommandTopic {
    // Matched against the typed word exactly and case-sensitively; "q" and "exit" share the quit
    // topic.
    const char* word;
    void (Help::*show)();
};
constexpr CommandTopic kCommandTopics[] = {
    {"info", &Help::showInfoCommandHelp},   {"set", &Help::showSetCommandHelp},
    {"maint", &Help::showMaintCommandHelp}, {"sched", &Help::showSchedCommandHelp},
    {"quit", &Help::showQuitCommandHelp},   {"q", &Help::showQuitCommandHelp},
    {"exit", &Help::showQuitCommandHelp},   {"error", &Help::showErrorHelp},
};

// Root commands whose help is a piece of the shell topic, named by the
// same word.
constexpr const char* kShellTopics[] = {"show", "flush", "update", "rescan", "commit", "focus"};

// Object path topics; every word after the path is a word of the topic.
// "/cx" is not here: it takes one word only.
struct PathTopic {
    const char* path;
    void (Help::*show)(const std::string&);
};
// Paths match only as literal text, so "/c0/u0" finds no entry here and is rejected; the user
// types the pattern itself, such as "/cx/ux".
constexpr PathTopic kPathTopics[] = {
    {"/cx/ex", &Help::showControllerEnclosureHelp},
    {"/ex", &Help::showEnclosureHelp},
    {"/cx/bbu", &Help::showBbuHelp},
    {"/cx/ux", &Help::showUnitHelp},
    {"/cx/px", &Help::showPortHelp},
    {"/cx/phyx", &Help::showPhyHelp},
    {"/cx/ex/slotx", &Help::showControllerEnclosureSlotHelp},
    {"/ex/slotx", &Help::showEnclosureSlotHelp},
    {"/cx/ex/fanx", &Help::showControllerEnclosureFanHelp},
    {"/ex/fanx", &Help::showEnclosureFanHelp},
    {"/cx/ex/tempx", &Help::showControllerEnclosureTempSensorHelp},
    {"/ex/tempx", &Help::showEnclosureTempSensorHelp},
    {"/cx/ex/pwrsx", &Help::showEnclosurePowerSupplyHelp},
    {"/cx/ex/almx", &Help::showEnclosureAlarmHelp},
    {"/ex/phyx", &Help::showPhyHelp},
};

bool nextWord(std::istream& words, std::string& word) {
    return static_cast<bool>(words >> word);
}

// True when KV_CLI_STYLE asks for the old layout: "OLD" in any case.
bool oldStyleRequested() {
    // An unset variable means the new layout. The value must have exactly three characters,
    // compared after uppercasing: "old" and "Old" match, but "OLD " (four characters) does not.
    std::string value;
    if (!platform::EnvironmentValue("KV_CLI_STYLE", &value)) {
        return false;
    }
    const std::string old = "OLD";
    if (value.size() != old.size()) {
        return false;
    }
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(value[i])) != old[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Read once here, so a change to the variable later in the process has no effect on this object.
Help::Help() : newStyle_(!oldStyleRequested()) {}

void Help::showHelp(std::istream& words, const std::string& mode) {
    std::string word;
    // A bare "help" prints the general list, with the focus line only in focus mode.
    if (!nextWord(words, word)) {
        showGeneralHelp(mode);
        return;
    }
    // Topics are printed as they are met, so in "help set bogus" the set help is already printed
    // before the exception for "bogus".
    do {
        if (!showTopic(words, word)) {
            help_text::rejectWord();
        }
    } while (nextWord(words, word));
}

bool Help::showTopic(std::istream& words, const std::string& word) {
    for (const CommandTopic& topic : kCommandTopics) {
        if (word == topic.word) {
            (this->*topic.show)();
            return true;
        }
    }
    if (word == "alarms") {
        // The alarms topic exists only in the old layout.
        if (newStyle_) {
            return false;
        }
        showAlarmsCommandHelp();
        return true;
    }
    for (const char* shellWord : kShellTopics) {
        if (word == shellWord) {
            showShellHelp(word);
            return true;
        }
    }
    if (word == "/cx") {
        // The controller topic takes one word; the words after it are
        // topics again.
        std::string sub;
        // The next word is consumed even when it is a topic itself: "help /cx show" passes "show"
        // to showControllerHelp. With no next word, "all" is used.
        showControllerHelp(nextWord(words, sub) ? sub : "all");
        return true;
    }
    for (const PathTopic& topic : kPathTopics) {
        if (word == topic.path) {
            showPathTopic(words, topic.show);
            return true;
        }
    }
    return false;
}

// Consumes every remaining word, so showHelp's loop ends after a path topic. With no words, the
// whole topic is shown as "all".
void Help::showPathTopic(std::istream& words, void (Help::*topic)(const std::string&)) {
    std::string sub;
    if (!nextWord(words, sub)) {
        (this->*topic)("all");
        return;
    }
    do {
        (this->*topic)(sub);
    } while (nextWord(words, sub));
}

void Help::showGeneralHelp(const std::string& mode) {
    Piece(kGeneralHead).print();
    if (mode == "focus") {
        Piece(kGeneralFocus).print();
    }
    Piece(kGeneralBody).print();
}

void Help::showErrorHelp() {
    // The error topic prints the whole message catalog; no word selects a single message.
    MessageCatalog::getInstance()->printAll();
}
