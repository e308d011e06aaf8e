#include "reap.h"

#include "output.h"

void reap_runners(Run &run, const Signals &signals)
{
    for (uint32_t i = 0; i < run.nrunners; i++) {
        Runner &runner = run.runners[i];
        int status = wait_for_runner(signals, runner.process.pid);
        // Reaped: the clean-up must not signal this id, which may be reused.
        runner.process.pid = 0;
        end_output(runner.parser, status, run.events);
    }
    run.events.run_finished();
    flush_output();
}
