// swarmrun: runs the test ROM in parallel emulator processes and sums up their results.
#include <cstdlib>

#include "cleanup.h"
#include "fatal.h"
#include "help.h"
#include "output.h"
#include "patch_tool.h"
#include "poll_loop.h"
#include "reap.h"
#include "run.h"
#include "runners.h"
#include "signals.h"
#include "startup.h"

// The runners started, watched and reaped; returns the exit status. However the run ends, the
// runners still at work are ended and the ROM copies removed, and then the report is written:
// a report that waits on its reader never keeps a runner or a copy alive. An interrupted run
// ends with status 2 whatever happens after.
static int run_tests(const Settings &settings, Signals &signals)
{
    Run run(settings);
    try {
        prepare_run(run, settings);
    } catch (const RunEnded &) {
        // No runner started: nothing to end.
        return run_ended_status;
    }

    int exit_status = run_ended_status;
    try {
        prepare_cleanup(signals);
        start_run_report(run);
        start_runners(run.processes, settings, signals);
        run_poll_loop(run, settings, signals);
        exit_status = reap_runners_and_summarize(run, settings, signals);
    } catch (const RunEnded &) {
        report_run_ended(run, settings);
    }
    clean_up(run.processes, settings.nrunners, signals);
    exit_status = finish_run_report(run, exit_status, signals);
    take_pending_signals(signals);
    return run_interrupted() ? run_ended_status : exit_status;
}

int main(int argc, char **argv)
{
    Signals signals = {};
    Settings settings;
    try {
        open_standard_streams();
        ignore_sigpipe(signals);
        open_standard_output(signals);
        if (answer_help_or_version(argc, argv))
            return 0;
        check_usage(argc, argv);
        settings = read_settings(argv);
    } catch (const RunEnded &) {
        return run_ended_status;
    }
    int exit_status = run_tests(settings, signals);
    explain_missing_patch_tool();
    // Given back, as the sanitizer build's leak check reports every block left unreachable.
    free(settings.symbol_table.symbols);
    free(const_cast<uint8_t *>(settings.rom_image.data));
    return exit_status;
}
