#include "reap.h"

#include <algorithm>

#include "output.h"
#include "runner_ending.h"
#include "summary.h"

int reap_runners_and_summarize(Run &run, const Settings &settings, const Signals &signals)
{
    int exit_status = 0;
    for (uint32_t i = 0; i < settings.nrunners; i++) {
        int status = wait_for_runner(signals, run.processes[i].pid);
        // Reaped: the clean-up must not signal this id, which may be reused.
        run.processes[i].pid = 0;
        end_output(run.parsers[i], status, run.listeners);
        exit_status = std::max(exit_status, runner_exit_status(run.parsers[i].test_name, status));
    }
    Totals totals = {};
    for (uint32_t i = 0; i < settings.nrunners; i++)
        add_to_totals(totals, run.tallies.runners[i]);
    run.console.print_summary(totals);
    flush_output();
    return exit_status;
}
