/*
 * Prints the composed line to standard output, followed by its line end.
 */
#include "base/report_line.h"

#include <iostream>

void ReportLine::print() const {
    std::cout << text_ << "\n";
}
