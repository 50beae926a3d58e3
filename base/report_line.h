// One line of a report or table, composed from its reads before any of it
// is printed. A read that fails on the way ends the command with nothing of
// the line on standard output: the lines already printed stay whole, and
// whatever follows them (the error, the next prompt) starts a line of its
// own. The parts are added in the order written, so the reads behind them
// reach the controller in that order too.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

class ReportLine {
  public:
    // Adds a text, a number or a padded cell. A text is appended as it is;
    // anything else is written as an output stream writes it (a one-byte
    // number as a character, as std::cout would).
    template <typename Part>
    ReportLine& operator<<(const Part& part) {
        if constexpr (std::is_same_v<std::decay_t<Part>, char>) {
            text_ += part;
        } else if constexpr (std::is_convertible_v<const Part&, const char*>) {
            if (const char* text = part)
                text_ += text;
        } else if constexpr (std::is_convertible_v<const Part&, std::string_view>) {
            text_ += std::string_view(part);
        } else {
            std::ostringstream written;
            written << part;
            text_ += written.str();
        }
        return *this;
    }
    // Prints the line composed so far and its line end.
    void print() const;

  private:
    std::string text_;
};
