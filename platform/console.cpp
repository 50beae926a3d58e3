// The writers behind standard output and error that are the same on every
// system, and what the run learns of output that could not be written.
#include "platform/console.h"

#include <cstring>
#include <iostream>

#include "platform/stream_writer.h"

namespace platform {

// Keeps the stream's own buffer so the destructor can put it back; every byte then passes through
// this writer's fixed buffer.
ConsoleStreams::Writer::Writer(std::ostream& stream) : stream_(stream), replaced_(stream.rdbuf()) {
    // Flushing first sends what the old buffer still holds before this writer replaces it.
    stream_.flush();
    setp(buffer_, buffer_ + sizeof buffer_);
    stream_.rdbuf(this);
}

ConsoleStreams::Writer::~Writer() {
    stream_.rdbuf(replaced_);
}

void ConsoleStreams::Writer::noteFault(OutputEnd end, const std::string& reason) {
    // Only the first fault is kept: later ones change neither the end nor the reason.
    if (end_ != OutputEnd::Written)
        return;
    end_ = end;
    fault_ = reason;
}

// Hands the buffered bytes to put and moves any it did not take to the buffer's front, e.g. 100
// buffered and 60 used leave 40 at the start. Answers false once a fault has been noted.
bool ConsoleStreams::Writer::writeOut(bool all) {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    std::size_t used = size;
    if (end_ == OutputEnd::Written && size > 0) {
        std::string reason;
        const OutputEnd end = put(pbase(), size, all, &used, &reason);
        // After a fault the whole buffer counts as used, so it is dropped, and no later call
        // reaches put.
        if (end != OutputEnd::Written) {
            noteFault(end, reason);
            used = size;
        }
    }
    std::memmove(buffer_, buffer_ + used, size - used);
    setp(buffer_, buffer_ + sizeof buffer_);
    pbump(static_cast<int>(size - used));
    return end_ == OutputEnd::Written;
}

ConsoleStreams::Writer::int_type ConsoleStreams::Writer::overflow(int_type c) {
    // Here put may take only part of the buffer; sync passes all=true instead.
    if (!writeOut(false))
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int ConsoleStreams::Writer::sync() {
    return writeOut(true) ? 0 : -1;
}

// `all` is ignored and every byte counts as used, whether or not the write succeeds.
OutputEnd DescriptorWriter::put(const char* bytes, std::size_t size, bool, std::size_t* used,
                                std::string* reason) {
    *used = size;
    return WriteToDescriptor(fd_, bytes, size, reason);
}

namespace {

// Set by the ConsoleStreams constructor and cleared by its destructor; null outside that time.
ConsoleStreams::Writer* outputWriter = nullptr;
ConsoleStreams::Writer* errorWriter = nullptr;

}  // namespace

ConsoleStreams::Writer* WriterOf(const std::ostream& stream) {
    return &stream == &std::cout ? outputWriter : &stream == &std::cerr ? errorWriter : nullptr;
}

ConsoleStreams::ConsoleStreams()
    : output_(WriterFor(std::cout, 1)), error_(WriterFor(std::cerr, 2)) {
    outputWriter = output_.get();
    errorWriter = error_.get();
}

ConsoleStreams::~ConsoleStreams() {
    (void)output_->finish();
    (void)error_->finish();
    outputWriter = nullptr;
    errorWriter = nullptr;
}

void CheckOutput() {
    // Flushing first makes a failure of bytes still buffered for standard output show up before
    // the check.
    std::cout.flush();
    std::string reason;
    if (StandardOutputEnd(&reason) != OutputEnd::Written || ErrorOutputFailed())
        throw OutputUnwritable();
}

OutputEnd StandardOutputEnd(std::string* reason) {
    if (outputWriter == nullptr)
        return OutputEnd::Written;
    *reason = outputWriter->fault();
    return outputWriter->end();
}

bool ErrorOutputFailed() {
    return errorWriter != nullptr && errorWriter->end() != OutputEnd::Written;
}

}  // namespace platform
