// What happens in a run, as events, and the listeners that consume them. The parser of each
// runner's output, the poll loop and the reaping report them; the console, the status lines, the
// summary, the exit status and the JUnit report each subscribe on their own and know nothing of
// each other. A new consumer is one more subscriber, a new fact one more event or field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "buffers.h"

// Test names and source positions live in fixed buffers; a longer one is fatal.
constexpr size_t name_capacity = 256;

// The name of a runner's test between tests: its status text, and the name a result shows when
// no N line named its test.
constexpr char waiting_name[] = "WAITING...";

// Runners are named by their index in this process, 0 to nrunners - 1; the slices and names of
// an event are valid only during the call that reports it.

struct TestResult {
    uint32_t runner;
    const char *test_name;      // waiting_name when no N line came since the last result
    const char *position;       // "file:line" of an L line since the last result; empty when none
    const char *last_position;  // the runner's last L line, of this test or an earlier one;
                                // empty when none came yet: the summary lists the test under it
    char code;                  // P F K T A U
    Slice payload;              // the result's text and its line feed
    // The emulator output held back since the last result. The parser reports it as it came;
    // every consumer gets it ready to show (ready_results.h).
    Slice held;
    // What the test cost in cycles of the emulated CPU, when the executor told it.
    bool has_cycles = false;
    uint64_t cycles = 0;
};

// Where a runner's output stands when its process ends, or when the run ends early.
struct RunnerState {
    uint32_t runner;
    const char *test_name;      // the test it was in, or waiting_name
    const char *position;       // as in TestResult
    const char *last_position;  // as in TestResult
    Slice held;                 // emulator output that no result followed, as it came
};

class RunListener {
public:
    virtual ~RunListener() = default;

    // Every runner is between tests, and no child has started yet.
    virtual void run_started() {}

    // A run of complete plain lines, each with its line feed.
    virtual void plain_output(uint32_t /*runner*/, Slice /*lines*/) {}
    // Complete lines the runner wrote on its standard error, each with its line feed; only in
    // terminal mode, where its standard error comes through a pipe.
    virtual void error_output(uint32_t /*runner*/, Slice /*lines*/) {}
    // One line of emulator output, without its prefix, held back until the next result.
    virtual void output_held(uint32_t /*runner*/, Slice /*line*/) {}
    // The executor told how many tests the runner's share holds.
    virtual void share_announced(uint32_t /*runner*/, uint64_t /*tests*/) {}
    // An N line: the runner's test starts. An L line: where the test stands.
    virtual void test_named(uint32_t /*runner*/, const char * /*name*/) {}
    virtual void test_located(uint32_t /*runner*/, const char * /*position*/) {}
    virtual void test_result(const TestResult & /*result*/) {}
    // The runner's standard output has ended: its pipe hung up, or its process ended and the
    // pipe was read to its end. Its last line, if incomplete, comes with runner_ended.
    virtual void output_closed(uint32_t /*runner*/) {}

    // One cycle of the poll loop: it waits for the runners' output and reports what came, all
    // between these two. Whatever is drawn below the output comes off as a cycle starts and back
    // as it ends, so that what the cycle writes stands above it.
    virtual void cycle_started() {}
    virtual void cycle_ended() {}

    // The runner's process ended with wait_status: reported for every runner in index order,
    // once its output has closed. last_line is the output's last line, which had no line feed,
    // with the one it lacked (empty when the output ended with a line feed).
    virtual void runner_ended(const RunnerState & /*state*/, int /*wait_status*/, Slice /*last_line*/) {}
    // The run ends early while the runner's process still runs.
    virtual void runner_interrupted(const RunnerState & /*state*/) {}
    // Every runner's end has been reported: the run is complete. A run that ends early never
    // gets here.
    virtual void run_finished() {}
};

// Forwards every event to each subscriber. A subscriber that ends the run early (RunEnded)
// keeps the event from none of the others: the run ends once all of them have it, so that
// nothing depends on the order they subscribed in.
class Subscribers : public RunListener {
public:
    void subscribe(RunListener &listener);

    void run_started() override;
    void plain_output(uint32_t runner, Slice lines) override;
    void error_output(uint32_t runner, Slice lines) override;
    void output_held(uint32_t runner, Slice line) override;
    void share_announced(uint32_t runner, uint64_t tests) override;
    void test_named(uint32_t runner, const char *name) override;
    void test_located(uint32_t runner, const char *position) override;
    void test_result(const TestResult &result) override;
    void output_closed(uint32_t runner) override;
    void cycle_started() override;
    void cycle_ended() override;
    void runner_ended(const RunnerState &state, int wait_status, Slice last_line) override;
    void runner_interrupted(const RunnerState &state) override;
    void run_finished() override;

private:
    // Calls report on each subscriber, then ends the run early if any of them did.
    template <typename Report> void each(const Report &report);

    std::vector<RunListener *> listeners_;
};
