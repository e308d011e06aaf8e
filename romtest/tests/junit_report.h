#pragma once

// swarmrun's JUnit report read as CI reads it (xmllint, junitparser), through
// tools/swarmrun/tests/read_report.py.

#include <string>
#include <vector>

// Its counts line, then its suites and cases, one a line.
std::vector<std::string> read_report(const std::string &path);
