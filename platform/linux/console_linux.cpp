// A Linux terminal takes the program's bytes as they are: the streams keep
// the C++ library's own buffers.
#include "platform/console.h"

namespace platform {

class ConsoleStreams::Writer {};

ConsoleStreams::ConsoleStreams() = default;
ConsoleStreams::~ConsoleStreams() = default;

}  // namespace platform
