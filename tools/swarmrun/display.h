// The live status lines in terminal mode: one "[index] test" line per live runner at the
// bottom of the terminal, with how long its test has run once that is long, and a line of the
// run's progress under them: erased and drawn again every cycle of the poll loop, and at least
// once a second.
#pragma once

#include <cstdint>
#include <cstdio>

#include "events.h"
#include "settings.h"

struct StatusLines {
    char names[max_runners][name_capacity];  // each runner's current test, or waiting_name
    uint32_t seconds[max_runners];           // how long it has run, shown when not 0
    bool live[max_runners];                  // the runner's standard output is still open
    char progress[64];                       // the progress line; none when empty
    // What the last drawing held: the status lines of the first drawn_runners live runners, then
    // the line for more_running runners more when that is not 0, then the progress line if drawn.
    uint32_t drawn_runners;
    uint32_t more_running;
    bool progress_drawn;
};

// Terminal rows that the status line of a runner in test name takes: "[", the index in digits,
// "] ", the name and, when seconds is not 0, " (N s)", by their columns on the screen (the line
// feed takes none). A width of 0 (a terminal that does not know) counts each line as one row.
uint32_t status_line_rows(const char *name, int32_t digits, uint16_t width, uint32_t seconds = 0);

// The progress line: the results so far, out of total when it is known (not 0), and the time
// the run has taken, as "3/33 tests done, 0:07".
void format_progress(char (&line)[64], uint64_t results, uint64_t total, uint64_t seconds);

// Writes the status line of every live runner, in index order, then the progress line while
// any runner is live. When they would take more rows than the window has but one, only the
// first live runners that fit are drawn, then one line "... and N more running"; when not even
// that line fits, nothing. A window whose size cannot be read has every line drawn.
void fprint_status_lines(FILE *out, StatusLines &lines, const Settings &settings);

// Moves the cursor up over what the last fprint_status_lines drew, as the terminal's width
// wraps it now, and clears the screen from there.
void erase_status_lines(FILE *out, const StatusLines &lines, const Settings &settings);

// A runner's test shows how long it has run from this many seconds on.
constexpr uint32_t long_test_seconds = 5;

// The status lines as a consumer of the run's events, on standard output: drawn as the run
// starts, taken down as each cycle starts and drawn again as it ends. The progress line comes
// with the first cycle; it counts the results, out of the tests the runners' shares hold once
// every runner's executor has told. Subscribed in terminal mode only.
class StatusDisplay final : public RunListener {
public:
    // Every runner is live and "WAITING...".
    explicit StatusDisplay(const Settings &settings);

    void run_started() override;
    void share_announced(uint32_t runner, uint64_t tests) override;
    void test_named(uint32_t runner, const char *name) override;
    void test_result(const TestResult &result) override;
    // The runner's line goes at the next drawing.
    void output_closed(uint32_t runner) override;
    void cycle_started() override;
    void cycle_ended() override;

private:
    // The lines as they stand now: each test's time, and the progress.
    void update(int64_t now);

    const Settings &settings_;
    StatusLines lines_;
    int64_t run_started_ = 0;                 // monotonic nanoseconds
    int64_t test_started_[max_runners] = {};  // of each runner's test, while it is in one
    uint64_t results_ = 0;
    uint64_t shares_ = 0;     // the tests of the runners that told theirs
    uint32_t announced_ = 0;  // how many runners told
    bool has_announced_[max_runners] = {};
};
