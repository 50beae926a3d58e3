// One line of a report or table, composed from its reads before any of it
// is printed. A read that fails on the way ends the command with nothing of
// the line on standard output: the lines already printed stay whole, and
// whatever follows them (the error, the next prompt) starts a line of its
// own. The parts are added in the order written, so the reads behind them
// reach the controller in that order too.
#pragma once

#include <sstream>

class ReportLine {
  public:
    // Adds a text, a number or a padded cell.
    template <typename Part>
    ReportLine& operator<<(const Part& part) {
        text_ << part;
        return *this;
    }
    // Prints the line composed so far and its line end.
    void print() const;

  private:
    std::ostringstream text_;
};
