// The emulated host's paths (the host file, its lock and temporary files,
// its folders, the request log and the audit log beside it) are UTF-8 texts
// on every system; the system's own form of them is the platform's
// (platform/store_paths.h: on Windows they reach the system only through
// the wide-character calls, so that no path is folded through the ANSI
// code page). The request log and the audit log are appended to through
// platform/host_files.h, which converts them itself.
#pragma once

#include <filesystem>
#include <string>

#include "platform/store_paths.h"
#include "platform/text_input.h"

namespace emulator {

// The path a UTF-8 text names, and the UTF-8 text of a path.
inline std::filesystem::path pathOf(const std::string& text) {
    return platform::PathOfText(text);
}
inline std::string textOf(const std::filesystem::path& path) {
    return platform::TextOfPath(path);
}

// Whether two paths (or names) are one: on Windows, alike in any case of
// any letter; elsewhere, the same bytes.
inline bool samePath(const std::string& a, const std::string& b) {
    return platform::SamePath(a, b);
}

// The environment variable `name` in UTF-8; empty when it is unset.
inline std::string environmentText(const char* name) {
    std::string value;
    return platform::EnvironmentValue(name, &value) ? value : std::string();
}

}  // namespace emulator
