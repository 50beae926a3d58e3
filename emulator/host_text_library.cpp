// The library's parser, for the host files that are not plain JSON (see
// readPlainHostText). Kept in a file of its own: the compiler weighs what
// it inlines by the file, and the parser is large, while the plain reader,
// the writer and the field check run on every call.
#include "emulator/host_text.h"

namespace emulator {

void readWithLibrary(const std::string& text, nlohmann::json& state) {
    nlohmann::detail::json_sax_dom_parser<nlohmann::json> builder(state);
    (void)nlohmann::json::sax_parse(text, &builder);
    // The parser takes a NUL byte for the end of the text (as it would end
    // a C string), so a text read whole up to one may go on after it. No
    // JSON text holds a NUL outside a string, nor inside one unescaped: it
    // is refused at its place, as the parser refuses any other stray byte.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        throw nlohmann::json::parse_error::create(101, nul + 1, "a NUL byte", nullptr);
}

}  // namespace emulator
