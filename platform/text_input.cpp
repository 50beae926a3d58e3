// The parts of text input that are the same on every system: UTF-16 and
// UTF-8 read by their rules, and command files and standard input read as
// they come.
#include "platform/text_input.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <streambuf>

#include "platform/host_files.h"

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

// The length of the start of `text` that ends with a whole character: a
// character whose last bytes are still to come is left out.
std::size_t wholeCharacters(std::string_view text) {
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
        const auto c = static_cast<unsigned char>(text[size - back]);
        if ((c & 0xC0) == 0x80)
            continue;  // a continuation byte: its lead lies further back
        uint32_t smallest = 0;
        const auto length = static_cast<std::size_t>(sequenceLength(c, &smallest));
        return length > back ? size - back : size;
    }
    return size;
}

// Whether a text that comes in pieces is whole UTF-8: a character split
// between two pieces is judged once its last byte has come.
class Utf8Check {
  public:
    bool take(std::string_view piece, bool last) {
        held_.append(piece);
        const std::size_t whole = last ? held_.size() : wholeCharacters(held_);
        if (!IsUtf8(std::string_view(held_).substr(0, whole)))
            return false;
        held_.erase(0, whole);
        return true;
    }

  private:
    std::string held_;
};

// A command file is read in pieces of this size.
constexpr std::size_t kFilePiece = 1u << 16;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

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

bool IsUtf8(std::string_view text) {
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

void FileTextDecoder::decode(std::string_view piece, bool last, std::string* text) {
    if (coding_ == Coding::Unknown) {
        held_.append(piece);
        takeMark(last);
        if (coding_ == Coding::Unknown)
            return;
        piece = std::string_view();
    }
    if (coding_ == Coding::Utf16LE || coding_ == Coding::Utf16BE) {
        held_.append(piece);
        decodeUtf16(last, text);
        return;
    }
    text->append(held_);
    held_.clear();
    text->append(piece);
}

void FileTextDecoder::takeMark(bool last) {
    const std::string_view head(held_);
    const bool utf16 =
        head.size() >= 2 && (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF");
    if (head.substr(0, 3) == kUtf8Mark) {
        coding_ = Coding::Utf8;
        held_.erase(0, 3);
    } else if (utf16) {
        coding_ = head[0] == '\xFE' ? Coding::Utf16BE : Coding::Utf16LE;
        held_.erase(0, 2);
    } else {
        // The bytes so far may still begin a mark.
        const bool markStart = head.empty() ||
                               (head.size() < 3 && kUtf8Mark.substr(0, head.size()) == head) ||
                               (head.size() == 1 && (head[0] == '\xFF' || head[0] == '\xFE'));
        if (last || !markStart)
            coding_ = Coding::Bytes;
    }
}

void FileTextDecoder::decodeUtf16(bool last, std::string* text) {
    const bool bigEndian = coding_ == Coding::Utf16BE;
    std::size_t whole = last ? held_.size() : held_.size() / 2 * 2;
    if (!last && whole >= 2) {
        // A high surrogate waits for the unit that completes it.
        const auto first = static_cast<unsigned char>(held_[whole - 2]);
        const auto second = static_cast<unsigned char>(held_[whole - 1]);
        if (isHighSurrogate(bigEndian ? first << 8 | second : second << 8 | first))
            whole -= 2;
    }
    text->append(Utf8OfUtf16(held_.substr(0, whole), bigEndian));
    held_.erase(0, whole);
}

// Text read in pieces as a stream: each piece is read when the lines
// before it have been taken, and decoded (FileTextDecoder).
class DecodedText : public std::streambuf {
  public:
    [[nodiscard]] uint32_t readError() const { return readError_; }
    [[nodiscard]] bool marked() const { return decoder_.marked(); }

  protected:
    DecodedText() = default;

    // Reads the next bytes as they come, up to `size`: the count in *got,
    // 0 at the end, or a Windows error code, which ends the text too.
    virtual uint32_t readSome(char* data, std::size_t size, std::size_t* got) = 0;

    int_type underflow() override {
        while (gptr() == egptr()) {
            if (ended_)
                return traits_type::eof();
            std::size_t got = 0;
            const uint32_t error = readSome(&piece()[0], kFilePiece, &got);
            if (error != kErrorSuccess)
                readError_ = error;
            ended_ = error != kErrorSuccess || got == 0;
            text_.clear();
            decoder_.decode(std::string_view(piece_.data(), got), ended_, &text_);
            setg(&text_[0], &text_[0], &text_[0] + text_.size());
        }
        return traits_type::to_int_type(*gptr());
    }

    // The bytes of the last read, in room made for them at the first: a
    // stream never read (standard input of one command) costs nothing.
    std::string& piece() {
        if (piece_.empty())
            piece_.resize(kFilePiece);
        return piece_;
    }

  private:
    std::string piece_;
    FileTextDecoder decoder_;
    std::string text_;  // their text, taken from here
    bool ended_ = false;
    uint32_t readError_ = kErrorSuccess;
};

// The text of a command file. A file on a disk is first read through
// once, to judge whether it is whole UTF-8.
class CommandFile::Buffer : public DecodedText {
  public:
    explicit Buffer(const char* path) : file_(path) {
        if (file_.openError() == kErrorSuccess)
            judgeWhole();
    }

    uint32_t openError() const { return file_.openError(); }
    bool judgedWhole() const { return judgedWhole_; }
    bool wholeUtf8() const { return wholeUtf8_; }

  protected:
    uint32_t readSome(char* data, std::size_t size, std::size_t* got) override {
        return file_.readSome(data, size, got);
    }

  private:
    // Reads a file on a disk through once, to the end or to its first byte
    // that is no UTF-8, and goes back to its start.
    void judgeWhole() {
        if (!file_.rewind())
            return;
        FileTextDecoder decoder;
        Utf8Check check;
        bool utf8 = true;
        bool ended = false;
        std::string text;
        while (utf8 && !ended && !decoder.marked()) {
            std::size_t got = 0;
            std::string& piece = this->piece();
            ended = file_.readSome(&piece[0], piece.size(), &got) != kErrorSuccess || got == 0;
            text.clear();
            decoder.decode(std::string_view(piece.data(), got), ended, &text);
            utf8 = check.take(text, ended);
        }
        judgedWhole_ = file_.rewind();
        wholeUtf8_ = utf8;
    }

    FileReader file_;
    bool judgedWhole_ = false;
    bool wholeUtf8_ = false;
};

// Standard input that is no console, read as the system gives it.
class StandardInput::Buffer : public DecodedText {
  protected:
    uint32_t readSome(char* data, std::size_t size, std::size_t* got) override {
        return ReadStandardInput(data, size, got) ? kErrorSuccess : kErrorGenFailure;
    }
};

CommandFile::CommandFile(const char* path)
    : buffer_(std::make_unique<Buffer>(path)), text_(buffer_.get()) {}

CommandFile::~CommandFile() = default;

uint32_t CommandFile::openError() const {
    return buffer_->openError();
}

std::istream& CommandFile::text() {
    return text_;
}

uint32_t CommandFile::readError() const {
    return buffer_->readError();
}

TextForm CommandFile::formOf(const std::string& line) {
    if (buffer_->marked())
        return TextForm::Unicode;
    if (buffer_->judgedWhole())
        return buffer_->wholeUtf8() ? TextForm::Unicode : TextForm::Bytes;
    return linesSoFar_.formOf(line);
}

StandardInput::StandardInput() : console_(ConsoleInput()) {
    if (console_ == nullptr)
        bytes_ = std::make_unique<Buffer>();
    replaced_ = std::cin.rdbuf(console_ != nullptr ? console_.get()
                                                   : static_cast<std::streambuf*>(bytes_.get()));
}

StandardInput::~StandardInput() {
    std::cin.rdbuf(replaced_);
}

TextForm StandardInput::formOf(const std::string& line) {
    if (console_ != nullptr || bytes_->marked())
        return TextForm::Unicode;
    return linesSoFar_.formOf(line);
}

TextForm Utf8SoFar::formOf(const std::string& line) {
    utf8_ = utf8_ && IsUtf8(line);
    return utf8_ ? TextForm::Unicode : TextForm::Bytes;
}

}  // namespace platform
