// The live status lines in terminal mode: one "[index] test" line per live runner at the
// bottom of the terminal, erased and drawn again every cycle of the poll loop.
#pragma once

#include <cstdint>
#include <cstdio>

#include "events.h"
#include "settings.h"

struct StatusLines {
    char names[max_runners][name_capacity];  // each runner's current test, or waiting_name
    bool live[max_runners];                  // the runner's standard output is still open
    // What the last drawing held: the status lines of the first drawn_runners live runners, then
    // the line for more_running runners more when that is not 0.
    uint32_t drawn_runners;
    uint32_t more_running;
};

// Terminal rows that the status line of a runner in test name takes: "[", the index in digits,
// "] " and the name, by their columns on the screen (the line feed takes none). A width of 0
// (a terminal that does not know) counts each line as one row.
uint32_t status_line_rows(const char *name, int32_t digits, uint16_t width);

// Writes the status line of every live runner, in index order. When they would take more rows
// than the window has but one, only the first live runners that fit are drawn, then one line
// "... and N more running"; when not even that line fits, nothing. A window whose size cannot
// be read has every line drawn.
void fprint_status_lines(FILE *out, StatusLines &lines, const Settings &settings);

// Moves the cursor up over what the last fprint_status_lines drew, as the terminal's width
// wraps it now, and clears the screen from there.
void erase_status_lines(FILE *out, const StatusLines &lines, const Settings &settings);

// The status lines as a consumer of the run's events, on standard output: drawn as the run
// starts, taken down as each cycle starts and drawn again as it ends. Subscribed in terminal
// mode only.
class StatusDisplay final : public RunListener {
public:
    // Every runner is live and "WAITING...".
    explicit StatusDisplay(const Settings &settings);

    void run_started() override;
    void test_named(uint32_t runner, const char *name) override;
    void test_result(const TestResult &result) override;
    // The runner's line goes at the next drawing.
    void output_closed(uint32_t runner) override;
    void cycle_started() override;
    void cycle_ended() override;

private:
    const Settings &settings_;
    StatusLines lines_;
};
