// Text input on Windows: the wide command line, the wide environment and
// the console's characters, and command text in the ANSI code page.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <streambuf>

#include "platform/text_input.h"
#include "platform/windows/wide_text.h"

// The C runtime's own split of the wide command line, the one it makes of
// the narrow one for main: the words are the same, only their letters are
// not folded into the ANSI code page.
struct WideStartInfo {
    int newMode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment,
                              int expandWildcards, WideStartInfo* startInfo);

namespace platform {

std::wstring WideOfUtf8(const std::string& text) {
    if (text.empty())
        return std::wstring();
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        (void)MultiByteToWideChar(CP_UTF8, 0, text.data(), length, &wide[0], size);
    return wide;
}

std::string Utf8OfWide(const wchar_t* text, std::size_t count) {
    if (count == 0)
        return std::string();
    const int length = static_cast<int>(count);
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        (void)WideCharToMultiByte(CP_UTF8, 0, text, length, &narrow[0], size, nullptr, nullptr);
    return narrow;
}

std::string Utf8OfWide(const std::wstring& text) {
    return Utf8OfWide(text.data(), text.size());
}

namespace {

// Paths shorter than this need no prefix: a folder's path (which must
// leave room for an 8.3 name) stays below 248 characters.
constexpr std::size_t kShortPathLimit = MAX_PATH - 12;

bool startsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

}  // namespace

std::wstring SystemPath(const std::string& path) {
    std::wstring wide = WideOfUtf8(path);
    if (wide.size() < kShortPathLimit || startsWith(wide, L"\\\\?\\"))
        return wide;
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return wide;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed)
        return wide;
    full.resize(length);
    // A path of the device namespace ("\\.\C:\...", made whole) is the
    // same path in the long-path one, only not made whole again.
    if (startsWith(full, L"\\\\.\\"))
        return L"\\\\?\\" + full.substr(4);
    if (startsWith(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':')
        return L"\\\\?\\" + full;
    return wide;
}

Arguments ProgramArguments(int argc, char** argv) {
    Arguments arguments;
    int count = 0;
    wchar_t** words = nullptr;
    wchar_t** environment = nullptr;
    WideStartInfo startInfo{0};
    if (__wgetmainargs(&count, &words, &environment, 0, &startInfo) >= 0 && words != nullptr &&
        count == argc) {
        arguments.form = TextForm::Unicode;
        for (int i = 1; i < count; ++i)
            arguments.words.push_back(Utf8OfWide(words[i], std::wcslen(words[i])));
        return arguments;
    }
    for (int i = 1; i < argc; ++i)
        arguments.words.emplace_back(argv[i]);
    return arguments;
}

bool EnvironmentValue(const char* name, std::string* value) {
    const wchar_t* text = _wgetenv(WideOfUtf8(name).c_str());
    if (text == nullptr)
        return false;
    *value = Utf8OfWide(text, std::wcslen(text));
    return true;
}

TextFault CommandTextOf(const std::string& utf8, std::string* text) {
    if (!IsUtf8(utf8))
        return TextFault::Broken;
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8 || utf8.empty()) {
        *text = utf8;
        return TextFault::None;
    }
    const std::wstring wide = WideOfUtf8(utf8);
    const int length = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), length,
                                         nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault)
        return TextFault::NotHeld;
    std::string narrow(static_cast<std::size_t>(size), '\0');
    (void)WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, &narrow[0], size,
                              nullptr, &usedDefault);
    // What the code page gives back must be the text typed, letter for
    // letter: nothing may have been folded on the way.
    std::wstring back(wide.size(), L'\0');
    const int backLength =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, narrow.data(), size, &back[0], length);
    if (usedDefault || backLength != length || back != wide)
        return TextFault::NotHeld;
    *text = narrow;
    return TextFault::None;
}

std::string Utf8OfCommandText(const std::string& text) {
    if (text.empty())
        return text;
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (size <= 0)
        return text;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    (void)MultiByteToWideChar(CP_ACP, 0, text.data(), length, &wide[0], size);
    return Utf8OfWide(wide);
}

std::string CommandTextName() {
    return "code page " + std::to_string(GetACP());
}

namespace {

// Standard input read from a console as the characters typed, in UTF-8.
// A character whose two halves come in two reads is held back until its
// second half comes.
class ConsoleInputBuffer : public std::streambuf {
  public:
    explicit ConsoleInputBuffer(HANDLE console) : console_(console) {}

  protected:
    int_type underflow() override {
        while (gptr() == egptr()) {
            wchar_t units[kUnits];
            DWORD got = 0;
            if (!ReadConsoleW(console_, units, kUnits, &got, nullptr) || got == 0)
                return traits_type::eof();
            pending_.append(units, got);
            std::size_t whole = pending_.size();
            if (IS_HIGH_SURROGATE(pending_[whole - 1]))
                --whole;
            text_ = Utf8OfWide(pending_.data(), whole);
            pending_.erase(0, whole);
            setg(&text_[0], &text_[0], &text_[0] + text_.size());
        }
        return traits_type::to_int_type(*gptr());
    }

  private:
    static constexpr DWORD kUnits = 1024;
    HANDLE console_;
    std::wstring pending_;
    std::string text_;
};

}  // namespace

std::unique_ptr<std::streambuf> ConsoleInput() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode))
        return nullptr;
    return std::make_unique<ConsoleInputBuffer>(input);
}

bool ReadStandardInput(char* data, std::size_t size, std::size_t* got) {
    *got = 0;
    DWORD n = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), data, chunk, &n, nullptr))
        return GetLastError() == ERROR_BROKEN_PIPE;  // a pipe whose writer has gone has ended
    *got = n;
    return true;
}

}  // namespace platform
