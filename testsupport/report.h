// A JUnit report read as CI reads it: xmllint checks it, junitparser reads it (read_report.py).
#pragma once

#include <string>
#include <vector>

#include "program.h"

// out is the report's counts line, then a line per suite and per case, with each case's time
// when times is set; the status is not 0 when the report is malformed or its counts are wrong.
Outcome read_report(const std::string &path, bool times = false);

// The lines of read_report's output; a report it cannot read fails the test.
std::vector<std::string> report_lines(const std::string &path);

// The file's SHA-256 as sha256sum prints it, in lower-case hexadecimal: what a report of a run
// of that ROM holds as rom.sha256.
std::string sha256sum(const std::string &path);
