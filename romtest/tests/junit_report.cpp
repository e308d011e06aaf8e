/*
 * Hands the report's path to a Python script and returns what it prints as lines without their
 * newlines; a nonzero exit is recorded as a test failure, with the lines still returned.
 */
#include "junit_report.h"

#include "run_program.h"

#include <gtest/gtest.h>

std::vector<std::string> read_report(const std::string &path)
{
    ProgramRun read = run_program({"/usr/bin/python3", READ_REPORT, path});
    EXPECT_EQ(read.status, 0) << path << ": " << read.err;
    std::vector<std::string> lines;
    for (size_t start = 0; start < read.out.size();) {
        size_t end = read.out.find('\n', start);
        lines.push_back(read.out.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
