// The parts of text input that are the same on every system: UTF-16 and
// UTF-8 read by their rules.
#include "platform/text_input.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform {

namespace {

constexpr char kBrokenByte = static_cast<char>(0xFF);

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool isLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// The length of the UTF-8 sequence that `lead` begins and the smallest
// code it may stand for; 0 for a byte that begins none.
int sequenceLength(unsigned char lead, uint32_t* smallest) {
    if (lead < 0x80) {
        *smallest = 0;
        return 1;
    }
    if (lead >= 0xC2 && lead < 0xE0) {
        *smallest = 0x80;
        return 2;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
        *smallest = 0x800;
        return 3;
    }
    if (lead >= 0xF0 && lead < 0xF5) {
        *smallest = 0x10000;
        return 4;
    }
    return 0;
}

}  // namespace

std::string Utf8OfUtf16(const std::string& bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? static_cast<uint32_t>(first << 8 | second)
                         : static_cast<uint32_t>(second << 8 | first);
    };
    for (std::size_t i = 0; i < units; ++i) {
        const uint32_t unit = unitAt(i);
        if (isHighSurrogate(unit) && i + 1 < units && isLowSurrogate(unitAt(i + 1))) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            out += kBrokenByte;
        } else {
            appendUtf8(out, unit);
        }
    }
    if (bytes.size() % 2 != 0)
        out += kBrokenByte;
    return out;
}

std::size_t PathLength(const std::string& path) {
#ifdef _WIN32
    // Every byte but a UTF-8 continuation byte starts a letter.
    return static_cast<std::size_t>(std::count_if(path.begin(), path.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
#else
    return path.size();
#endif
}

bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        uint32_t smallest = 0;
        const int length = sequenceLength(static_cast<unsigned char>(text[i]), &smallest);
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return false;
        if (length == 1) {
            ++i;
            continue;
        }
        uint32_t code = static_cast<unsigned char>(text[i]) & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace platform
