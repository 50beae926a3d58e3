// UTF-8 and UTF-16, and the wide form of a path, for the Windows binding's
// wide-character calls.
#pragma once

#include <string>

namespace platform {

// UTF-8 in UTF-16 and back; a text that is no whole UTF-8 gives what the
// system makes of it.
std::wstring WideOfUtf8(const std::string& text);
std::string Utf8OfWide(const wchar_t* text, std::size_t length);
std::string Utf8OfWide(const std::wstring& text);

// A UTF-8 path as the wide file calls take it. A path too long for the
// system's MAX_PATH limit is made whole and given the "\\?\" prefix (for
// a share, "\\?\UNC\"), with which the calls take up to 32767 characters.
std::wstring SystemPath(const std::string& path);

}  // namespace platform
