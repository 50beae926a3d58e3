// Line handling of the shell: normalisation and lower-casing of command
// lines, their command text, and the two line sources (the prompt and a
// command file), read with the one reader of input lines.
#include <cctype>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/kv_exception.h"
#include "base/shell_words.h"
#include "platform/console.h"
#include "platform/host_system.h"
#include "platform/text_input.h"
#include "shell/shell.h"

namespace {

// A word that names a file: the firmware image of "update fw=...", which
// takes any word that holds "fw=". A unit name is never one, whatever it
// holds.
bool isPathWord(const std::string& word) {
    return word.find("fw=") != std::string::npos && word.rfind("name=", 0) != 0;
}

// The command text of one word (see Shell::commandText).
platform::TextFault commandWord(const std::string& word, platform::TextForm form,
                                std::string* text) {
    if (!isPathWord(word)) {
        if (form == platform::TextForm::Bytes) {
            *text = word;
            return platform::TextFault::None;
        }
        return platform::CommandTextOf(word, text);
    }
    if (form == platform::TextForm::Bytes) {
        *text = platform::Utf8OfCommandText(word);
        return platform::TextFault::None;
    }
    if (!platform::IsUtf8(word))
        return platform::TextFault::Broken;
    *text = word;
    return platform::TextFault::None;
}

[[noreturn]] void refuse(platform::TextFault fault) {
    if (fault == platform::TextFault::Broken)
        throw KV_Exception("Error: The command holds a broken character; it was not run.");
    throw KV_Exception("Error: The command holds characters that " + platform::CommandTextName() +
                       " does not have; it was not run.");
}

bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Writes command text as it is kept: its words in the command text's form,
// a path word in UTF-8 (see commandWord), each as it is.
void putCommandText(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at]))
            ++at;
        const std::string word = text.substr(start, at - start);
        if (isPathWord(word))
            platform::PutUtf8(std::cout, word);
        else
            std::cout << word;
        for (; at < text.size() && isBlank(text[at]); ++at)
            std::cout << text[at];
    }
}

}  // namespace

void Shell::normalizeLine(std::string& line) {
    std::string expanded;
    expanded.reserve(line.size() * 2);
    for (char c : line) {
        if (c == '=') {
            expanded += " = ";
        } else {
            expanded += c;
        }
    }

    // An "=" takes the word after it, so "a = b" becomes "a=b".
    std::vector<std::string> words = shell_words::split(expanded);
    std::string rebuilt;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "=") {
            std::string value = (i + 1 < words.size()) ? words[++i] : std::string();
            rebuilt += "=" + value + " ";
        } else {
            rebuilt += " " + words[i];
        }
    }

    size_t first = rebuilt.find_first_not_of(" \t");
    if (first == std::string::npos) {
        line.clear();
        return;
    }
    size_t last = rebuilt.find_last_not_of(" \t");
    line = rebuilt.substr(first, last - first + 1);
}

std::string Shell::prepareWords(const std::string& line) {
    std::string prepared;
    for (const std::string& typed : shell_words::split(line)) {
        std::string lowered = typed;
        toLower(lowered);
        if (lowered.find("name=") != std::string::npos) {
            // A unit name keeps the case in which it was typed.
            prepared += "name=" + typed.substr(typed.find('=') + 1) + " ";
        } else {
            prepared += lowered + " ";
        }
    }
    normalizeLine(prepared);
    return prepared;
}

std::string Shell::commandText(const std::string& line, platform::TextForm form) {
    // A NUL would end every text made of the word that holds it (a unit
    // name, a firmware image's path) at that byte: no command holds one.
    if (line.find('\0') != std::string::npos)
        throw KV_Exception("Error: The command holds a NUL character; it was not run.");
    std::string result;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at]))
            ++at;
        if (at > start) {
            std::string text;
            const platform::TextFault fault =
                commandWord(line.substr(start, at - start), form, &text);
            if (fault != platform::TextFault::None)
                refuse(fault);
            result += text;
        }
        for (; at < line.size() && isBlank(line[at]); ++at)
            result += line[at];
    }
    return result;
}

bool Shell::isComment(const std::string& line) {
    const std::vector<std::string> words = shell_words::split(line);
    return !words.empty() && words.front() == "#";
}

int Shell::runInteractive() {
    bool goOn = true;
    for (;;) {
        std::cout << std::flush << getPrompt() << std::flush;
        platform::CheckOutput();
        // Whole lines, up to the longest the shell takes: a long line is
        // never cut and run in part.
        std::string line;
        readLine(std::cin, line);
        // Typed at a console or after a byte order mark, the line is
        // characters; otherwise it is UTF-8 while the lines so far were.
        const platform::TextForm form =
            input_ != nullptr ? input_->formOf(line) : pipedInput_.formOf(line);
        normalizeLine(line);
        line = prepareWords(line);
        if (line == "quit" || line == "exit" || line == "q") {
            break;
        }
        // A comment does nothing, whatever letters it holds.
        if (!line.empty() && !isComment(line)) {
            try {
                std::stringstream words(commandText(line, form));
                goOn = processCommand(words);
            } catch (KV_Exception& error) {
                // An answer too long to read ends the input, and the run.
                if (!interactive_ || std::cin.bad()) {
                    throw;
                }
                std::cerr << error.getMessage() << std::endl;
            }
        }
        if (!std::cin.good() || !goOn) {
            break;
        }
    }
    return 0;
}

int Shell::runCommandFile(const char* fileName) {
    const KV_Exception unreadable("Failed to open input command file");
    if (fileName == nullptr)
        throw unreadable;
    platform::CommandFile file(fileName);
    if (file.openError() != platform::kErrorSuccess)
        throw unreadable;
    std::istream& lines = file.text();
    bool goOn = true;
    while (lines.good() && goOn) {
        std::string line;
        readLine(lines, line);
        // A file that cannot be read through (a folder) is no command file,
        // and must not pass for an empty or a shorter one.
        if (file.readError() != platform::kErrorSuccess)
            throw unreadable;
        goOn = runFileLine(line, file.formOf(line));
    }
    return 0;
}

bool Shell::runFileLine(std::string& line, platform::TextForm form) {
    // Command-file lines keep their case as written. The echo shows a line
    // of bytes as it is written and a line of characters as it is run (a
    // line refused as it was written).
    normalizeLine(line);
    std::string text;
    try {
        text = commandText(line, form);
    } catch (KV_Exception&) {
        // Refused as it was written: characters, in UTF-8. A comment is
        // only echoed.
        std::cout << getPrompt();
        platform::PutUtf8(std::cout, line);
        std::cout << std::endl;
        platform::CheckOutput();
        if (isComment(line))
            return true;
        throw;
    }
    std::cout << getPrompt();
    if (form == platform::TextForm::Bytes)
        std::cout << line;
    else
        putCommandText(text);
    std::cout << std::endl;
    platform::CheckOutput();
    std::stringstream words(text);
    const bool goOn = processCommand(words);
    platform::CheckOutput();
    return goOn;
}
