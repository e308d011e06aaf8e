// The tallies of one runner's results and the first failures of each kind, for the summary.
#pragma once

#include <cstdint>

#include "events.h"

// The summary lists at most this many failures of each kind per runner.
constexpr int32_t max_listed_tests = 50;

// The first max_listed_tests results of one kind: (test_name, filename_line) pairs,
// entry k being the k-th result.
struct TestList {
    char test_names[max_listed_tests][name_capacity];
    char filename_lines[max_listed_tests][name_capacity];
};

struct RunnerTallies {
    int32_t passed;
    int32_t known_failing;
    int32_t known_failing_passing;
    int32_t to_do;
    int32_t assumptions_failed;
    int32_t failed;
    int32_t total;

    TestList failed_tests;
    TestList known_failing_passing_tests;
    TestList assumptions_failed_tests;
};

// Counts a result with code (P F K T A U), and lists the failures of its kind under
// filename_line.
void count_result(RunnerTallies &tallies, char code, const char *test_name, const char *filename_line);

// Counts the test a runner died in as failed, and lists it: every test that started is counted.
void count_unfinished(RunnerTallies &tallies, const char *test_name, const char *filename_line);
