// Program entry: creates the shell, checks administrator rights, chooses
// the run mode from the command line and turns every failure that reaches
// it into a message on standard error and exit status 1.
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "base/kv_exception.h"
#include "platform/console.h"
#include "platform/host_system.h"
#include "platform/standard_streams.h"
#include "platform/text_input.h"
#include "shell/progress_line.h"
#include "shell/shell.h"

namespace {

// Owns the one shell and standard input as it reads it, and keeps theShell
// pointing at the shell while it lives.
class ShellOwner {
  public:
    ShellOwner() : shell_(std::make_unique<Shell>()) {
        shell_->setInput(&input_);
        theShell = shell_.get();
    }
    ~ShellOwner() { theShell = nullptr; }
    ShellOwner(const ShellOwner&) = delete;
    ShellOwner& operator=(const ShellOwner&) = delete;

    Shell& shell() { return *shell_; }

  private:
    // Taken before anything reads standard input; outlives the shell.
    platform::StandardInput input_;
    std::unique_ptr<Shell> shell_;
};

// One command made of the arguments, prepared like a line typed at the
// prompt.
void runOneShot(Shell& shell, const platform::Arguments& arguments) {
    std::string line;
    for (const std::string& word : arguments.words) {
        line += word;
        line += " ";
    }
    Shell::normalizeLine(line);
    const std::string prepared = Shell::prepareWords(line);
    if (Shell::isComment(prepared))
        return;  // does nothing, whatever letters it holds
    std::stringstream words(Shell::commandText(prepared, arguments.form));
    shell.processCommand(words);
}

void run(std::unique_ptr<ShellOwner>& owner, int argc, char** argv) {
    // The arguments as typed (on Windows not folded into the ANSI code
    // page).
    const platform::Arguments arguments = platform::ProgramArguments(argc, argv);
    owner = std::make_unique<ShellOwner>();
    Shell& shell = owner->shell();
    shell.checkAdministrator();
    const std::vector<std::string>& words = arguments.words;
    if (argc < 1) {
        throw KV_Exception(kSyntaxError);
    } else if (words.empty()) {
        shell.setInteractive(true);
        shell.runInteractive();
    } else if (words.size() == 2 && words[0].compare(0, 2, "-f") == 0) {
        // The file name is a path: UTF-8, whatever form it came in.
        const std::string fileName = arguments.form == platform::TextForm::Bytes
                                         ? platform::Utf8OfCommandText(words[1])
                                         : words[1];
        shell.runCommandFile(fileName.c_str());
    } else {
        runOneShot(shell, arguments);
    }
}

// Runs the program and turns every failure that reaches it into a message
// on standard error: the exit status.
int runReported(int argc, char** argv) {
    std::unique_ptr<ShellOwner> owner;
    try {
        run(owner, argc, argv);
    } catch (KV_Exception& error) {
        owner.reset();
        std::cerr << error.getMessage() << std::endl << std::endl;
        return 1;
    } catch (const platform::HostUnusable& error) {
        // Already one line naming the host file and its fault; it may have
        // come from inside a change whose progress line stands open.
        ProgressLineWatch::closeAsFailed();
        owner.reset();
        // A path and the system's reason: UTF-8.
        platform::PutUtf8(std::cerr, error.what());
        std::cerr << std::endl;
        return 1;
    } catch (const platform::OutputUnwritable&) {
        // Said once the output has been written out (outputWritten).
        owner.reset();
        return 1;
    } catch (const std::bad_alloc&) {
        // Out of memory, perhaps in the middle of a change: its progress
        // line ends, the lock went with the unwinding and the host file
        // was not replaced. The text is the same on every build.
        ProgressLineWatch::closeAsFailed();
        owner.reset();
        std::cerr << "std::exception: bad allocation" << std::endl;
        return 1;
    } catch (const std::exception& error) {
        ProgressLineWatch::closeAsFailed();
        owner.reset();
        std::cerr << "std::exception: " << error.what() << std::endl;
        return 1;
    } catch (...) {
        ProgressLineWatch::closeAsFailed();
        owner.reset();
        std::cerr << "Error: Unexpected exception was caught!" << std::endl;
        return 1;
    }
    owner.reset();
    return 0;
}

// Writes out what standard output holds. False when some of what the run
// wrote could not be written: one line on standard error says why, if it
// can be written, unless the reader of a pipe went away.
bool outputWritten() {
    std::cout.flush();
    std::string reason;
    const platform::OutputEnd end = platform::StandardOutputEnd(&reason);
    if (end == platform::OutputEnd::Failed) {
        std::cerr << "Error: Could not write to standard output: ";
        platform::PutUtf8(std::cerr, reason);
        std::cerr << std::endl;
    }
    return end == platform::OutputEnd::Written && !platform::ErrorOutputFailed();
}

}  // namespace

int main(int argc, char** argv) {
    // Before any file is opened: none of the program's files may take the
    // number of a closed standard stream.
    if (!platform::OpenStandardStreams()) {
        std::cerr << "A standard stream is closed and the null device cannot be opened."
                  << std::endl;
        return 1;
    }
    // Declared first so that it goes last, writing out what is left.
    const platform::ConsoleStreams console;
    const ProgressLineWatch progressLine;
    const int status = runReported(argc, argv);
    return outputWritten() ? status : 1;
}
