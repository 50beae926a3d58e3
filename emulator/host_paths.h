// The emulated host's paths (the host file, its lock and temporary files,
// its folders, the request log and the audit log beside it) are UTF-8 texts
// on every system. On Windows they reach the system only through the
// wide-character calls, so that no path is folded through the ANSI code
// page: a folder named "hé" stays "hé" whatever that code page can spell.
// The emulated host converts its own paths here; the request log and the
// audit log are appended to through platform/host_files.h, which converts
// them itself (platform::SystemPath, which gives a long path the long-path
// prefix).
#pragma once

#include <filesystem>
#include <string>

namespace emulator {

// The path a UTF-8 text names, and the UTF-8 text of a path.
std::filesystem::path pathOf(const std::string& text);
std::string textOf(const std::filesystem::path& path);

// Whether two paths (or names) are one: on Windows, alike in any case of
// any letter; elsewhere, the same bytes.
bool samePath(const std::string& a, const std::string& b);

// The environment variable `name` in UTF-8; empty when it is unset.
std::string environmentText(const char* name);

#ifdef _WIN32
// A UTF-8 text in UTF-16, for the wide-character calls, and back.
std::wstring wideText(const std::string& text);
std::string utf8Text(const std::wstring& text);
#endif

}  // namespace emulator
