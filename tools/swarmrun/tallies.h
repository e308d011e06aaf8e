// The tallies of each runner's results and the first failures of each kind, for the summary.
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

    // The runner's last reported position, empty at first: a test that reported none is listed
    // under it.
    char filename_line[name_capacity];
};

// Counts every result into its runner's tallies and lists the failures. The test a runner died
// in counts as failed: every test that started is counted.
class Tallies final : public RunListener {
public:
    RunnerTallies *runners = nullptr;  // one per runner, zero-filled

    void test_located(uint32_t runner, const char *position) override;
    void test_result(const TestResult &result) override;
    void runner_ended(const RunnerState &state, int wait_status, Slice last_line) override;
};
