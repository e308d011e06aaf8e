// What the parser of a runner's output reports, and the listeners that consume it. The console,
// the tallies and the JUnit report each subscribe on their own and know nothing of each other;
// a new consumer is one more subscriber.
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
    const char *test_name;  // waiting_name when no N line came since the last result
    const char *position;   // "file:line" of an L line since the last result; empty when none
    char code;              // P F K T A U
    Slice payload;          // the result's text and its line feed
    Slice held;             // the emulator output held back since the last result, as it came
};

// Where a runner's output stands when its process ends, or when the run ends early.
struct RunnerState {
    uint32_t runner;
    const char *test_name;  // the test it was in, or waiting_name
    const char *position;   // as in TestResult
    Slice held;             // emulator output that no result followed, as it came
};

class RunListener {
public:
    virtual ~RunListener() = default;

    // A run of complete plain lines, each with its line feed.
    virtual void plain_output(uint32_t /*runner*/, Slice /*lines*/) {}
    // Complete lines the runner wrote on its standard error, each with its line feed; only in
    // terminal mode, where its standard error comes through a pipe.
    virtual void error_output(uint32_t /*runner*/, Slice /*lines*/) {}
    // One line of emulator output, without its prefix, held back until the next result.
    virtual void output_held(uint32_t /*runner*/, Slice /*line*/) {}
    // An N line: the runner's test starts. An L line: where the test stands.
    virtual void test_named(uint32_t /*runner*/, const char * /*name*/) {}
    virtual void test_located(uint32_t /*runner*/, const char * /*position*/) {}
    virtual void test_result(const TestResult & /*result*/) {}
    // The runner's process ended with wait_status; last_line is the output's last line, which had
    // no line feed, with the one it lacked (empty when the output ended with a line feed).
    virtual void runner_ended(const RunnerState & /*state*/, int /*wait_status*/, Slice /*last_line*/) {}
    // The run ends early while the runner's process still runs.
    virtual void runner_interrupted(const RunnerState & /*state*/) {}
};

// Forwards every event to each subscriber, in the order they subscribed.
class Subscribers final : public RunListener {
public:
    void subscribe(RunListener &listener);

    void plain_output(uint32_t runner, Slice lines) override;
    void error_output(uint32_t runner, Slice lines) override;
    void output_held(uint32_t runner, Slice line) override;
    void test_named(uint32_t runner, const char *name) override;
    void test_located(uint32_t runner, const char *position) override;
    void test_result(const TestResult &result) override;
    void runner_ended(const RunnerState &state, int wait_status, Slice last_line) override;
    void runner_interrupted(const RunnerState &state) override;

private:
    std::vector<RunListener *> listeners_;
};
