/*
 * Converts between the UTF-8 texts the emulator keeps and the system's own form of paths and
 * environment values. On Windows each conversion goes through MultiByteToWideChar or
 * WideCharToMultiByte with CP_UTF8, and path comparison ignores letter case. Elsewhere texts pass
 * through as bytes and paths compare byte for byte.
 */
#include "emulator/host_paths.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace emulator {

#ifdef _WIN32
// Calls the conversion twice: the first call only measures the wide length and the second fills
// the buffer. A failed measure gives a size of 0 and so an empty result.
std::wstring wideText(const std::string& text) {
    if (text.empty())
        return std::wstring();
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        (void)MultiByteToWideChar(CP_UTF8, 0, text.data(), length, &wide[0], size);
    return wide;
}

// Mirrors wideText in the other direction, with the same measure-then-fill passes.
std::string utf8Text(const std::wstring& text) {
    if (text.empty())
        return std::string();
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        (void)WideCharToMultiByte(CP_UTF8, 0, text.data(), length, &narrow[0], size, nullptr,
                                  nullptr);
    return narrow;
}

std::filesystem::path pathOf(const std::string& text) {
    return std::filesystem::path(wideText(text));
}

std::string textOf(const std::filesystem::path& path) {
    return utf8Text(path.native());
}

std::string environmentText(const char* name) {
    const wchar_t* value = _wgetenv(wideText(name).c_str());
    // An unset variable and one set to an empty value both come back as an empty text.
    return value != nullptr ? utf8Text(value) : std::string();
}
#else
std::filesystem::path pathOf(const std::string& text) {
    return std::filesystem::path(text);
}

std::string textOf(const std::filesystem::path& path) {
    return path.string();
}

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}
#endif

bool samePath(const std::string& a, const std::string& b) {
#ifdef _WIN32
    const std::wstring x = wideText(a);
    const std::wstring y = wideText(b);
    // The ordinal comparison with case ignored uses no locale, so "HOST.JSON" and "host.json" are
    // one path.
    return CompareStringOrdinal(x.c_str(), static_cast<int>(x.size()), y.c_str(),
                                static_cast<int>(y.size()), TRUE) == CSTR_EQUAL;
#else
    return a == b;
#endif
}

}  // namespace emulator
