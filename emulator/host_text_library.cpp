// The library's parser, for the host files that are not plain JSON (see
// readPlainHostText). Kept in a file of its own: the compiler weighs what
// it inlines by the file, and the parser is large, while the plain reader,
// the writer and the field check run on every call.
#include "emulator/host_text.h"

namespace emulator {

void readWithLibrary(const std::string& text, nlohmann::json& state) {
    nlohmann::detail::json_sax_dom_parser<nlohmann::json> builder(state);
    (void)nlohmann::json::sax_parse(text, &builder);
}

}  // namespace emulator
