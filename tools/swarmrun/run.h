// A run in progress: one record per runner, the consumers of what happens in the run, and the
// events that reach them. main owns it and hands it to each stage.
#pragma once

#include <cstdint>

#include "console.h"
#include "display.h"
#include "ready_results.h"
#include "rom.h"
#include "run_report.h"
#include "runner.h"
#include "runner_ending.h"
#include "settings.h"
#include "signals.h"
#include "summary.h"

struct Run {
    Run(const Settings &settings, const LoadedRom &rom);
    // Frees what the run allocated.
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    uint32_t nrunners;
    Runner *runners = nullptr;  // nrunners records, once prepared

    // Each consumes the events on its own, unaware of the others.
    Console console;
    StatusDisplay status_display;  // subscribed in terminal mode only
    Summary summary;
    ExitStatus exit_status;
    RunReport report;  // subscribed when SWARMRUN_JUNIT asks for a report

    // Where the stages report what happens: every subscribed consumer gets it, a result ready.
    ReadyResults events;
};

// Allocates the runners' records, every runner between tests, subscribes the consumers and
// reports the run's start (the first status lines in terminal mode); then flushes standard
// output, so that no child inherits pending output.
void prepare_run(Run &run, const Settings &settings);

// The run ends early: the test of every runner not yet reaped is reported as interrupted. A fatal
// error on the way only stops this step.
void report_run_ended(Run &run);

// Writes the report, if any, once the runners have ended; returns exit_status, raised to 2 when
// the report could not be written.
int finish_run_report(Run &run, int exit_status, const Signals &signals);
