// The system's text of a Windows error, from its message table.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/windows/wide_text.h"

namespace platform {

// The text of the error `code` in UTF-8 ("Access is denied."), without the
// line end the table's texts end with; empty when the table has none.
inline std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? Utf8OfWide(text, length) : std::string();
    if (text != nullptr)
        LocalFree(text);
    while (!message.empty() && std::strchr(" \t\r\n", message.back()) != nullptr)
        message.pop_back();
    return message;
}

}  // namespace platform
