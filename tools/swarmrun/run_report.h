// The JUnit report of this run, when SWARMRUN_JUNIT names a file: it records each test as its
// result or its runner's end arrives, and is written whole after the summary.
#pragma once

#include <cstdint>

#include "buffers.h"
#include "events.h"
#include "report.h"
#include "rom.h"
#include "settings.h"
#include "signals.h"

// Whether SWARMRUN_JUNIT asks for a report: set and not empty.
bool wants_report(const Settings &settings);

class RunReport final : public RunListener {
public:
    RunReport(const Settings &settings, const RomImage &rom) : settings_(settings), rom_(rom) {}
    ~RunReport() override;
    RunReport(const RunReport &) = delete;
    RunReport &operator=(const RunReport &) = delete;

    // The report starts, and every runner's first test with it.
    void run_started() override;
    // The runner's N line arrived: its test starts now.
    void test_named(uint32_t runner, const char *name) override;
    // The code and payload as the ROM sent them, the held-back output as shown. The runner's
    // next test starts now.
    void test_result(const TestResult &result) override;
    // A runner that ended in a test leaves it as an error, with the line that names its end as
    // the message, and the held-back output and the last line as printed.
    void runner_ended(const RunnerState &state, int wait_status, Slice last_line) override;
    // The run ends early: the test the runner was in is an error, "interrupted".
    void runner_interrupted(const RunnerState &state) override;

    // Writes the report, once, if the run started it, its waits letting the ending signals
    // through. Returns exit_status, raised to 2 when the report could not be written.
    int finish(int exit_status, const Signals &signals);

private:
    // A test that did not end with a result: why is the error's message.
    void record_unfinished(const RunnerState &state, const char *why, Slice output);

    const Settings &settings_;
    const RomImage &rom_;  // the report names it by its hash
    Report report_ = {};
    int64_t test_started_[max_runners] = {};  // monotonic nanoseconds, for the tests' times
    TextBuffer output_ = {};                  // an unfinished test's output, composed as printed
};
