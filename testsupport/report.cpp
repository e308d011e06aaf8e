/*
 * Hands report reading and hashing to outside programs through run_program. read_report leaves the
 * exit status to its caller, while the other two turn a non-zero one into a test failure and carry
 * on.
 */
#include "report.h"

#include <gtest/gtest.h>

#include "text.h"

Outcome read_report(const std::string &path, bool times)
{
    std::vector<std::string> argv = {"/usr/bin/python3", READ_REPORT, path};
    if (times)
        argv.push_back("--times");
    // The reader starts in /, so a relative path would be looked up there.
    return run_program({.argv = argv, .cwd = "/"});
}

std::vector<std::string> report_lines(const std::string &path)
{
    Outcome read = read_report(path);
    EXPECT_EQ(read.status, 0) << path << ": " << read.err;
    return lines_of(read.out);
}

std::string sha256sum(const std::string &path)
{
    Outcome sum = run_program({.argv = {"/usr/bin/sha256sum", path}});
    EXPECT_EQ(sum.status, 0) << path << ": " << sum.err;
    return sum.out.substr(0, sum.out.find(' '));
}
