// Text input on Linux: arguments, environment and standard input are bytes
// as they come, and command text is UTF-8.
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

TextForm TakeConsoleInput() {
    return TextForm::Bytes;
}

}  // namespace platform
