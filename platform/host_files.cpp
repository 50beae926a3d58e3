/*
 * Holds the helpers of the host files seam that need no system call: whether Ctrl-Z ends text, a
 * text file's bytes, a path split into names, and a full read built by repeating readSome.
 */
#include "platform/host_files.h"

#include <algorithm>

namespace platform {

bool CtrlZEndsText() {
#ifdef _WIN32
    return true;
#else
    return false;
#endif
}

std::string TextFileBytes(std::string_view text) {
#ifdef _WIN32
    std::string bytes;
    bytes.reserve(text.size() + 2);
    for (const char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
#else
    return std::string(text);
#endif
}

std::vector<std::string> PathNames(const std::string& path) {
    std::vector<std::string> names;
    names.reserve(8);
    size_t start = 0;
    // The loop runs while start <= size so that the last name is taken too; for "a//./b" it keeps
    // "a" and "b", dropping the empty name and ".".
    while (start <= path.size()) {
#ifdef _WIN32
        const size_t end = std::min(path.find_first_of("\\/", start), path.size());
#else
        const size_t end = std::min(path.find('/', start), path.size());
#endif
        if (end > start && path.compare(start, end - start, ".") != 0)
            names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

uint32_t FileReader::read(void* data, std::size_t size, std::size_t* got) {
    *got = 0;
    auto* out = static_cast<unsigned char*>(data);
    while (*got < size) {
        std::size_t n = 0;
        const uint32_t error = readSome(out + *got, size - *got, &n);
        if (error != kErrorSuccess)
            return error;
        // readSome gives 0 only at the end, so *got falls short of size only there.
        if (n == 0)
            break;
        *got += n;
    }
    return kErrorSuccess;
}

}  // namespace platform
