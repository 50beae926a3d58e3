// Text input on Linux: arguments, environment and standard input are bytes
// as they come, and command text is UTF-8.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/text_input.h"

namespace platform {

Arguments ProgramArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i)
        arguments.words.emplace_back(argv[i]);
    return arguments;
}

bool EnvironmentValue(const char* name, std::string* value) {
    const char* text = std::getenv(name);
    if (text == nullptr)
        return false;
    *value = text;
    return true;
}

TextFault CommandTextOf(const std::string& utf8, std::string* text) {
    if (!IsUtf8(utf8))
        return TextFault::Broken;
    *text = utf8;
    return TextFault::None;
}

std::string Utf8OfCommandText(const std::string& text) {
    return text;
}

std::string CommandTextName() {
    return "UTF-8";
}

// A terminal gives the bytes typed, which are command text already.
std::unique_ptr<std::streambuf> ConsoleInput() {
    return nullptr;
}

bool ReadStandardInput(char* data, std::size_t size, std::size_t* got) {
    ssize_t n = 0;
    do {
        n = ::read(STDIN_FILENO, data, size);
    } while (n < 0 && errno == EINTR);
    *got = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n >= 0;
}

}  // namespace platform
