// A Linux terminal takes the program's bytes as they are: the streams keep
// the C++ library's own buffers.
#include "platform/console.h"

namespace platform {

class ConsoleStreams::Writer {};

void PutUtf8(std::ostream& stream, std::string_view text) {
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

ConsoleStreams::ConsoleStreams() = default;
ConsoleStreams::~ConsoleStreams() = default;

}  // namespace platform
