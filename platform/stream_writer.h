// The buffer of the program's own behind standard output or error (see
// platform/console.h): it collects what is written and hands it on in
// blocks, when it fills or the stream is flushed. The first block that
// cannot be written is noted with the system's reason; whatever is
// written after it is dropped, and the stream fails.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/console.h"

namespace platform {

class ConsoleStreams::Writer : public std::streambuf {
  public:
    // Takes the place of `stream`'s buffer.
    explicit Writer(std::ostream& stream);
    // Puts the stream's own buffer back; what the writer holds then is
    // lost (finish writes it out first).
    ~Writer() override;
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Writes out all the writer holds; false when it or an earlier block
    // could not be written.
    bool finish() { return writeOut(true); }
    // Whether all was written, and why the first block could not be.
    [[nodiscard]] OutputEnd end() const { return end_; }
    [[nodiscard]] const std::string& fault() const { return fault_; }

  protected:
    // Writes out `size` bytes: all of them, or (unless `all`) all but the
    // start of a character that the next bytes complete; *used counts the
    // bytes taken. Written, or why they could not be (the system's reason
    // in *reason).
    virtual OutputEnd put(const char* bytes, std::size_t size, bool all, std::size_t* used,
                          std::string* reason) = 0;
    // Notes a block that could not be written; a later failure keeps the
    // first.
    void noteFault(OutputEnd end, const std::string& reason);
    // Writes out what is collected (see put); false once a block has
    // failed.
    bool writeOut(bool all);

    int_type overflow(int_type c) override;
    int sync() override;

  private:
    std::ostream& stream_;
    std::streambuf* replaced_;
    char buffer_[4096];
    OutputEnd end_ = OutputEnd::Written;
    std::string fault_;
};

// The writer of a stream that is no console: the program's bytes, as they
// are, to C runtime descriptor `fd`.
class DescriptorWriter : public ConsoleStreams::Writer {
  public:
    DescriptorWriter(std::ostream& stream, int fd) : Writer(stream), fd_(fd) {}

  protected:
    OutputEnd put(const char* bytes, std::size_t size, bool all, std::size_t* used,
                  std::string* reason) override;

  private:
    int fd_;
};

// Writes all `size` bytes to C runtime descriptor `fd`, waiting while a
// pipe is full: Written, or why they cannot be (the system's reason in
// *reason). (The platform's own.)
OutputEnd WriteToDescriptor(int fd, const char* bytes, std::size_t size, std::string* reason);

// The writer to put behind `stream`, C runtime descriptor `fd` (1 or 2).
// (The platform's own.)
std::unique_ptr<ConsoleStreams::Writer> WriterFor(std::ostream& stream, int fd);

// The writer behind std::cout or std::cerr while ConsoleStreams lives;
// null otherwise and for any other stream.
ConsoleStreams::Writer* WriterOf(const std::ostream& stream);

}  // namespace platform
