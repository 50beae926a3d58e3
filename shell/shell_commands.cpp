// The command processor: the shell's own words, the controller manager of
// each command, qualification with the focus, the root object's commands
// and the old-style command words.
#include <iostream>
#include <iterator>
#include <sstream>

#include "api/api.h"
#include "base/help.h"
#include "base/kv_exception.h"
#include "base/shell_words.h"
#include "base/version.h"
#include "controllers/controller_mgr.h"
#include "platform/host_system.h"
#include "shell/progress_line.h"
#include "shell/shell.h"
#include "shell/shell_tree.h"

using shell_tree::ControllerAction;
using shell_words::hasMoreWords;
using shell_words::isHelpWord;
using shell_words::nextWord;

// Wraps runCommand so the host hears endCommand after every command that ends normally or with a
// KV_Exception. When endCommand itself throws HostUnusable, that exception is the one that leaves,
// so the command's own message is printed first or it would be lost.
bool Shell::processCommand(std::istream& line) {
    // What the command changed is in place before the next line is read,
    // also after a command that failed part of the way.
    bool goOn = true;
    try {
        goOn = runCommand(line);
    } catch (KV_Exception& failed) {
        // A host that cannot keep what the failed command changed ends the
        // run with its own line; the command's message goes before it.
        try {
            platform::Host().endCommand();
        } catch (const platform::HostUnusable&) {
            std::cerr << failed.getMessage() << std::endl;
            throw;
        }
        // The host ended the command normally, so the command's own error goes on to the caller.
        throw;
    }
    platform::Host().endCommand();
    return goOn;
}

// Reads the rest of the stream into one string because the qualified branch needs the whole text
// again, not just the words after the first.
bool Shell::runCommand(std::istream& line) {
    ProgressLineWatch::commandStarts();
    const std::string text((std::istreambuf_iterator<char>(line)),
                           std::istreambuf_iterator<char>());
    std::stringstream words(text);
    const std::string first = nextWord(words);

    // Help and the words below need no controllers, so they return before any discovery. A prompt
    // shows the "focus" topic and a command file shows "all".
    if (isHelpWord(first)) {
        help_->showHelp(words, interactive_ ? "focus" : "all");
        return true;
    }
    if (first.empty() || first == "#") {
        return true;
    }
    // False is what tells runInteractive and runFileLine to stop reading lines.
    if (first == "quit" || first == "exit" || first == "q") {
        return false;
    }

    // Every other command sees the controllers as they are now. A failed
    // discovery ends the command with its own error.
    controllerMgr_ = std::make_unique<ControllerMgr>();
    // The raw pointer is valid only until the reset below. execute() reads the same manager
    // through controllerMgr_, so it must be set before the object dispatch.
    ControllerMgr* mgr = controllerMgr_.get();
    try {
        if (first == "info") {
            infoCommand(mgr, words);
        } else if (first == "alarms") {
            mgr->alarmsCommand(words);
        } else if (first == "maint") {
            maintCommand(mgr, words);
        } else if (first == "sched") {
            mgr->schedCommand(words);
        } else if (first == "focus" || first == "cf") {
            changeFocus(words);
        } else {
            // Qualification works on the full text so the focus lands in front of the first word.
            // With new input style and focus "//host/c0", "show" becomes "//host/c0 show", whose
            // target starts with '/'. With old style "show" stays as it is and goes to
            // runOldStyleWord.
            std::string qualified = text;
            qualifyCommand(qualified);
            std::stringstream rest(qualified);
            const std::string target = nextWord(rest);
            if (!target.empty() && target[0] == '/') {
                getObject(mgr, target)->execute(rest);
            } else {
                runOldStyleWord(mgr, target, qualified, rest);
            }
        }
    } catch (const KV_Exception&) {
        // Reset on failure too, so getControllerMgr returns null between commands, as it does
        // after success.
        controllerMgr_.reset();
        throw;
    }
    controllerMgr_.reset();
    std::cout << std::endl;
    return true;
}

// For focus "//host/c0", "./u1 show" becomes "//host/c0/u1 show" (substr(1) keeps the slash) and
// "show" becomes "//host/c0 show". An address already starting with '/' and every line in old
// input style are left unchanged.
void Shell::qualifyCommand(std::string& line) const {
    if (!newInputStyle_ || (!line.empty() && line[0] == '/')) {
        return;
    }
    if (line.compare(0, 2, "./") == 0) {
        line = focus_ + line.substr(1);
    } else {
        line = focus_ + " " + line;
    }
}

// Looks the word up in the table; the first match wins. Flush, commit and shutdown are accepted
// only when `maint` is set. On false, `*action` is left untouched.
bool Shell::controllerActionOf(const std::string& word, bool maint, ControllerAction* action) {
    struct ControllerWord {
        const char* word;
        ControllerAction action;
        bool maintOnly;  // the root words handle flush and commit themselves
    };
    static const ControllerWord kWords[] = {
        {"remove", ControllerAction::Remove, false},
        {"export", ControllerAction::Remove, false},
        {"deleteunit", ControllerAction::DeleteUnit, false},
        {"createunit", ControllerAction::CreateUnit, false},
        {"rebuild", ControllerAction::Rebuild, false},
        {"verify", ControllerAction::Verify, false},
        {"mediascan", ControllerAction::Mediascan, false},
        {"flush", ControllerAction::Flush, true},
        {"commit", ControllerAction::Commit, true},
        {"shutdown", ControllerAction::Commit, true},
    };
    for (const ControllerWord& each : kWords) {
        if (word == each.word && (maint || !each.maintOnly)) {
            *action = each.action;
            return true;
        }
    }
    return false;
}

// `asksHelp` searches the whole line, not just the words left. So "commit help" goes to
// commitRoot, which prints help, instead of taking "help" as a controller name.
int Shell::runOldStyleWord(ControllerMgr* mgr, const std::string& word, const std::string& line,
                           std::istream& words) {
    // Only the old input style reaches here: the new one puts the focus in
    // front of every command.
    const bool asksHelp =
        line.find("help") != std::string::npos || line.find('?') != std::string::npos;

    // Old-style "rescan" goes to the manager's rescanCommand, not to rescanRoot as the addressed
    // form does.
    if (word == "show") {
        return showRoot(mgr, words);
    }
    if (word == "set") {
        mgr->setCommand(words);
        std::cout << std::endl;
        return 0;
    }
    if (word == "update") {
        updateRoot(mgr, words);
        std::cout << std::endl;
        return 0;
    }
    if (word == "rescan") {
        mgr->rescanCommand(words);
        std::cout << std::endl;
        return 0;
    }
    // With a word after it, that word names one controller. Bare, or with help asked, the root
    // command acts on every controller.
    if (word == "commit" || word == "shutdown") {
        if (!asksHelp && hasMoreWords(words)) {
            return runOnController(mgr, ControllerAction::Commit, nextWord(words), words);
        }
        return commitRoot(mgr, words);
    }
    if (word == "flush") {
        if (!asksHelp && hasMoreWords(words)) {
            return runOnController(mgr, ControllerAction::Flush, nextWord(words), words);
        }
        return flushRoot(mgr, words);
    }
    ControllerAction action;
    // Passing false for `maint` keeps flush, commit and shutdown out here; they were handled
    // above.
    if (controllerActionOf(word, false, &action)) {
        return runOnController(mgr, action, nextWord(words), words);
    }
    throw KV_Exception(kInvalidShellCommand);
}

int Shell::runOnController(ControllerMgr* mgr, ControllerAction action,
                           const std::string& controllerName, std::istream& words) {
    return shell_tree::runControllerAction(mgr->getController(controllerName), action, words);
}

// Receives the words after a "//host" address, so a bare address with nothing after it is a syntax
// error. "update" returns updateRoot's result, unlike the old-style path.
int Shell::execute(std::istream& words) {
    if (!hasMoreWords(words)) {
        throw KV_Exception(kInvalidShellCommandSyntax);
    }
    // Called from runCommand's object dispatch, where the manager for this command already exists.
    ControllerMgr* mgr = controllerMgr_.get();
    const std::string word = nextWord(words);
    if (word == "show") {
        return showRoot(mgr, words);
    }
    if (word == "flush") {
        return flushRoot(mgr, words);
    }
    if (word == "rescan") {
        return rescanRoot(mgr, words);
    }
    if (word == "commit") {
        return commitRoot(mgr, words);
    }
    if (word == "set") {
        mgr->setCommand(words);
        std::cout << std::endl;
        return 0;
    }
    if (word == "update") {
        return updateRoot(mgr, words);
    }
    if (isHelpWord(word)) {
        help_->showHelp(words, "focus");
        return 0;
    }
    throw KV_Exception(kInvalidShellCommand);
}

// Each word is its own section, printed in order, so "show ver diag" prints both. A later unknown
// word throws only after the earlier sections were printed.
int Shell::showRoot(ControllerMgr* mgr, std::istream& words) {
    if (!hasMoreWords(words)) {
        mgr->showControllers();
        mgr->showEnclosures();
        return 0;
    }
    std::string word;
    while (words >> word) {
        if (word == "ver" || word == "version") {
            std::cout << "CLI Version = " << KV_CLI_VERSION << std::endl;
            std::cout << "API Version = " << Api::GetApiVersion() << std::endl;
        } else if (word == "alarms" || word == "aens" || word == "events") {
            // Whatever word follows "alarms" is taken as its argument, not read as a further
            // section.
            if (hasMoreWords(words)) {
                mgr->showAlarmsReverse(nextWord(words));
            } else {
                mgr->showAlarms();
            }
        } else if (word == "diag") {
            mgr->showDiag();
        } else if (word == "rebuild") {
            mgr->showRebuildSchedules();
        } else if (word == "verify") {
            mgr->showVerifySchedules();
        } else if (word == "selftest") {
            mgr->showSelftestSchedules();
        } else if (isHelpWord(word)) {
            help_->showShellHelp("show");
        } else {
            throw KV_Exception(kInvalidShellCommand);
        }
    }
    return 0;
}

// The root flush, commit and rescan share one shape: no word acts on every
// controller, "help" or "?" prints the command's help and ends it, any
// other word is the command's error. Returns false when the command ended
// at a help word.
bool Shell::takeRootWords(std::istream& words, const char* topic, CliCode errorCode,
                          bool* makeOsAware) {
    // "noscan" is accepted only when `makeOsAware` is given, that is, only for rescan. A help word
    // ends the command even after other words, and the words after it are never read.
    std::string word;
    while (words >> word) {
        if (isHelpWord(word)) {
            help_->showShellHelp(topic);
            return false;
        }
        if (makeOsAware != nullptr && word == "noscan") {
            *makeOsAware = false;
            continue;
        }
        throw KV_Exception(errorCode);
    }
    return true;
}

int Shell::flushRoot(ControllerMgr* mgr, std::istream& words) {
    if (takeRootWords(words, "flush", kInvalidFlush, nullptr)) {
        mgr->flush();
    }
    return 0;
}

int Shell::commitRoot(ControllerMgr* mgr, std::istream& words) {
    if (takeRootWords(words, "commit", kInvalidCommit, nullptr)) {
        mgr->commit();
    }
    return 0;
}

int Shell::rescanRoot(ControllerMgr* mgr, std::istream& words) {
    bool makeOsAware = true;
    // "rescan noscan" clears `makeOsAware`, so the manager gets rescan(false); a bare "rescan"
    // passes true.
    if (takeRootWords(words, "rescan", kInvalidRescan, &makeOsAware)) {
        mgr->rescan(makeOsAware);
    }
    return 0;
}

// Only a help word or a word holding "fw=" is accepted as the first word. Anything else, or no
// word at all, is kInvalidUpdate.
int Shell::updateRoot(ControllerMgr* mgr, std::istream& words) {
    std::string word;
    while (words >> word) {
        if (isHelpWord(word)) {
            help_->showShellHelp("update");
            return 0;
        }
        if (word.find("fw=") != std::string::npos) {
            // The firmware update takes the file name and its options from
            // the update command's own words, this one included; the rest
            // of the line (host name, focus) plays no part.
            const std::string rest((std::istreambuf_iterator<char>(words)),
                                   std::istreambuf_iterator<char>());
            // For "update fw=img.bin force", updateFirmware reads "fw=img.bin" followed by the
            // unread rest of the stream, " force".
            std::stringstream updateWords(word + " " + rest);
            return mgr->updateFirmware(updateWords);
        }
        throw KV_Exception(kInvalidUpdate);
    }
    throw KV_Exception(kInvalidUpdate);
}

// With no words it lists the controllers. Otherwise any word starting with 'c' is taken as a
// controller name, tested before help words. So "info c0" runs the Info action on c0.
int Shell::infoCommand(ControllerMgr* mgr, std::istream& words) {
    if (!hasMoreWords(words)) {
        mgr->showControllers();
        return 0;
    }
    const std::string word = nextWord(words);
    if (word[0] == 'c') {
        return runOnController(mgr, ControllerAction::Info, word, words);
    }
    if (isHelpWord(word)) {
        help_->showInfoCommandHelp();
        return 0;
    }
    throw KV_Exception(kInvalidInfoArgument);
}

// Takes one word: "rescan" goes to the manager with the remaining words. The controller words,
// including flush, commit and shutdown, take the next word as the controller's name.
int Shell::maintCommand(ControllerMgr* mgr, std::istream& words) {
    const std::string word = nextWord(words);
    if (word == "rescan") {
        mgr->rescanCommand(words);
        std::cout << std::endl;
        return 0;
    }
    if (isHelpWord(word)) {
        help_->showMaintCommandHelp();
        return 0;
    }
    ControllerAction action;
    if (controllerActionOf(word, true, &action)) {
        return runOnController(mgr, action, nextWord(words), words);
    }
    throw KV_Exception(kInvalidMaintArgument);
}
