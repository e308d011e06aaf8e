// swarmrun: runs the test ROM in parallel emulator processes and sums up their results.
#include "cleanup.h"
#include "fatal.h"
#include "help.h"
#include "listing.h"
#include "output.h"
#include "patch_tool.h"
#include "poll_loop.h"
#include "reap.h"
#include "rom.h"
#include "run.h"
#include "runners.h"
#include "signals.h"
#include "startup.h"

// What the run asks of the executor's schedule, before any runner starts: the ROM's selected
// tests, listed by the executor, which refuses a ROM that cannot take part; a selection that
// keeps none ends the run. True when the run only lists them, and has.
static bool consult_the_schedule(const Settings &settings, const Signals &signals)
{
    std::vector<ListedTest> tests = list_selected_tests(settings, signals);
    refuse_empty_selection(settings, tests);
    if (!settings.list)
        return false;
    fprint_listed_tests(stdout, tests, settings);
    flush_output();
    return true;
}

// The runners started, watched and reaped; returns the exit status. However the run ends, the
// runners still at work are ended and the ROM copies removed, and then the report is written:
// a report that waits on its reader never keeps a runner or a copy alive. An interrupted run
// ends with status 2 whatever happens after.
static int run_tests(const Settings &settings, const LoadedRom &rom, Signals &signals)
{
    Run run(settings, rom);
    try {
        prepare_cleanup(signals);
        if (asks_the_schedule(settings) && consult_the_schedule(settings, signals))
            return 0;
        prepare_run(run, settings);
    } catch (const RunEnded &) {
        // No runner started: nothing to end.
        return run_ended_status;
    }

    int exit_status = run_ended_status;
    try {
        start_runners(run.runners, settings, rom.image, signals);
        run_poll_loop(run, signals, settings.terminal_mode);
        reap_runners(run, signals);
        exit_status = run.exit_status.status;
    } catch (const RunEnded &) {
        report_run_ended(run);
    }
    clean_up(run.runners, settings.nrunners, signals);
    exit_status = finish_run_report(run, exit_status, signals);
    take_pending_signals(signals);
    return run_interrupted() ? run_ended_status : exit_status;
}

int main(int argc, char **argv)
{
    Signals signals = {};
    Settings settings;
    LoadedRom rom;
    try {
        open_standard_streams();
        ignore_sigpipe(signals);
        open_standard_output(signals);
        if (answer_help_or_version(argc, argv))
            return 0;
        check_usage(argc, argv);
        settings = read_settings(argv, rom);
    } catch (const RunEnded &) {
        return run_ended_status;
    }
    int exit_status = run_tests(settings, rom, signals);
    explain_missing_patch_tool();
    return exit_status;
}
