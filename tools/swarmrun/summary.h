// The summary of a whole run: the runners' tallies added up, the failures listed, and the
// coloured count lines; and the consumer of the run's events that counts and prints it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "buffers.h"
#include "events.h"
#include "settings.h"
#include "slowest.h"
#include "symbols.h"
#include "tallies.h"

// The first max_listed_tests results of one kind over all runners, in runner index order,
// pointing into the runners' own lists; count goes on past them.
struct MergedList {
    int32_t count;
    int32_t listed;
    const char *test_names[max_listed_tests];
    const char *filename_lines[max_listed_tests];
};

struct Totals {
    int32_t passed;
    int32_t known_failing;
    int32_t to_do;
    int32_t total;
    MergedList failed;
    MergedList assumptions_failed;
    MergedList known_failing_passing;
};

// Adds one runner's tallies and listed results; runners are added in index order.
void add_to_totals(Totals &totals, const RunnerTallies &runner);

// "No tests found." when no test started (the tallies count every test that did, the one a
// runner died in too), or the lists and count lines; then an empty line. The listed positions have
// their addresses named from table.
void fprint_summary(FILE *out, const Totals &totals, const SymbolTable &table);

// The summary as a consumer of the run's events: each runner's results are counted as they
// arrive, the test a runner died in as failed, and once the run is complete the tallies are
// added up in runner index order and printed on standard output, without colour under NO_COLOR.
// A test that reported no position of its own is listed under its runner's last one. With
// SWARMRUN_SLOWEST, the costliest tests follow.
class Summary final : public RunListener {
public:
    Summary(const Settings &settings, const SymbolTable &symbols) : settings_(settings), symbols_(symbols) {}

    // The runners' tallies start from zero.
    void run_started() override;
    void test_result(const TestResult &result) override;
    void runner_ended(const RunnerState &state, int wait_status, Slice last_line) override;
    void run_finished() override;

private:
    const Settings &settings_;
    const SymbolTable &symbols_;
    MallocBlock<RunnerTallies> tallies_;  // one per runner
    std::vector<CostedTest> costs_;       // of every result with a cost, with SWARMRUN_SLOWEST
};
