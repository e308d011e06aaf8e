#pragma once

// What the tests expect of the real executor and of swarmrun over it, for runs whose tests
// do more than pass.

#include <string>
#include <vector>

// A test in ROM order as the summary counts it.
struct CountedTest {
    std::string name;
    std::string position;  // "file:line", as its :L line gives it
    char code;             // its result code: P F K U T A
};

// What swarmrun prints after the results when `tests` ran spread over `runners`, test i
// on runner i % runners: the lists of failed, assumption-failed and known-failing-passing
// tests in runner order, then the counts.
std::string expected_summary(const std::vector<CountedTest> &tests, int runners);

// `text` with each address in angle brackets, a number or a symbol's name, written
// <ADDRESS>: addresses depend on the code's layout.
std::string without_addresses(const std::string &text);
