// Standard output and error as the user sees them. To a pipe or a file the
// program's bytes go out as they are, on every build. On Windows a console
// shows text in a code page of its own (the OEM one, or whatever `chcp`
// chose), not in the ANSI code page in which the program keeps names and
// messages, nor in the UTF-8 of its paths: a stream that is a console gets
// a writer that turns the program's text into the letters it stands for
// and hands them to the console as such, whatever its code page. Text goes
// to it in the ANSI code page, except what PutUtf8 writes. The writer
// collects standard output into blocks, so the console draws them in one
// go rather than a character at a time; the program flushes before every
// prompt and question, and the writer flushes when it goes. Standard error
// goes out at each insertion, as the C++ library has it.
#pragma once

#include <memory>
#include <ostream>
#include <string_view>

namespace platform {

// Writes `text`, in UTF-8 (a path, a system's message), to `stream`: to a
// console as the letters it stands for, to a pipe or a file as its bytes.
void PutUtf8(std::ostream& stream, std::string_view text);

class ConsoleStreams {
  public:
    // What stands behind a stream that is a console (the platform's own).
    class Writer;

    // Puts a console writer behind std::cout and std::cerr where each is
    // a console; leaves them as they are otherwise (always on Linux).
    ConsoleStreams();
    // Writes out what is left and puts the streams back.
    ~ConsoleStreams();
    ConsoleStreams(const ConsoleStreams&) = delete;
    ConsoleStreams& operator=(const ConsoleStreams&) = delete;

  private:
    std::unique_ptr<Writer> output_;
    std::unique_ptr<Writer> error_;
};

}  // namespace platform
