// Standard output and error as the user sees them. To a pipe or a file the
// program's bytes go out as they are, on every build. On Windows a console
// shows text in a code page of its own (the OEM one, or whatever `chcp`
// chose), not in the ANSI code page in which the program keeps names and
// messages, nor in the UTF-8 of its paths: a stream that is a console gets
// a writer that turns the program's text into the letters it stands for
// and hands them to the console as such, whatever its code page. Text goes
// to it in the ANSI code page, except what PutUtf8 writes.
//
// Either way the writer is the program's own: it collects standard output
// into blocks (the program flushes before every prompt and question, and
// at each line end it writes with std::endl), writes standard error at
// each insertion, as the C++ library has it, and notes the first block
// that could not be written and why (a full disk, a pipe whose reader has
// gone, a console that takes no more). Output that could not be written
// ends the run at the next command (CheckOutput), whatever the mode, and
// the program's status is then 1: a change already made stays made and
// logged.
#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Writes `text`, in UTF-8 (a path, a system's message), to `stream`: to a
// console as the letters it stands for, to a pipe or a file as its bytes.
void PutUtf8(std::ostream& stream, std::string_view text);

class ConsoleStreams {
  public:
    // What stands behind std::cout or std::cerr (platform/stream_writer.h).
    class Writer;

    // Puts a writer of the program's own behind std::cout and std::cerr:
    // a console writer where a stream is a console (on Windows), one that
    // writes the program's bytes otherwise. A write to a pipe whose reader
    // has gone then fails as any other write does, without ending the
    // program (on Linux SIGPIPE is ignored).
    ConsoleStreams();
    // Writes out what is left and puts the streams back.
    ~ConsoleStreams();
    ConsoleStreams(const ConsoleStreams&) = delete;
    ConsoleStreams& operator=(const ConsoleStreams&) = delete;

  private:
    std::unique_ptr<Writer> output_;
    std::unique_ptr<Writer> error_;
};

// Output that could not be written: it ends the run in every mode.
class OutputUnwritable : public std::runtime_error {
  public:
    OutputUnwritable() : std::runtime_error("the output could not be written") {}
};

// Writes out what standard output holds, and throws OutputUnwritable when
// a write to standard output or error has failed, now or before. Called
// between commands and before a line is read or run; without the writers
// (a test's own streams) it only flushes.
void CheckOutput();

// What became of standard output: all of it written; a pipe whose reader
// went before all was written (whoever stopped reading wants no more, so
// the program ends without a word, as the standard tools do); or a write
// that failed otherwise, with the system's reason ("No space left on
// device") in UTF-8.
enum class OutputEnd { Written, ReaderGone, Failed };
OutputEnd StandardOutputEnd(std::string* reason);

// Whether a write to standard error failed: nothing can say so.
bool ErrorOutputFailed();

}  // namespace platform
