#include "reap.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fatal.h"
#include "no_color.h"
#include "output.h"
#include "run_report.h"
#include "runner_ending.h"
#include "signals.h"
#include "state.h"
#include "summary.h"

// The summary, composed in memory first when NO_COLOR takes its colours out.
static void print_summary(const Totals &totals)
{
    if (!no_color) {
        fprint_summary(stdout, totals, symbol_table);
        return;
    }
    char *text = nullptr;
    size_t size = 0;
    FILE *memory = open_memstream(&text, &size);
    if (!memory)
        die("open_memstream summary failed");
    fprint_summary(memory, totals, symbol_table);
    if (fclose(memory) != 0)
        die("close summary failed");
    fwrite(text, 1, remove_sgr(text, size), stdout);
    free(text);
}

int reap_runners_and_summarize()
{
    int exit_status = 0;
    Totals totals = {};
    for (uint32_t i = 0; i < nrunners; i++) {
        Runner &runner = runners[i];
        int status = wait_for_runner(runner.pid);
        // Reaped: the clean-up at exit must not signal this id, which may be reused.
        runner.pid = 0;
        // Emulator output that no result followed, as the executor wrote it.
        if (runner.output_buffer_size > 0)
            fwrite(runner.output_buffer, 1, runner.output_buffer_size, stdout);
        // A last line without a line feed, often the emulator's final message before it died,
        // as it came, ended with the line feed it lacked. handle_read left room for that byte.
        Slice last_line = {runner.input_buffer, 0};
        if (runner.input_buffer_size > 0) {
            runner.input_buffer[runner.input_buffer_size] = '\n';
            last_line.size = runner.input_buffer_size + 1;
            if (no_color)
                last_line.size = remove_sgr(runner.input_buffer, last_line.size);
            fwrite(last_line.data, 1, last_line.size, stdout);
        }
        check_output();
        if (WIFEXITED(status))
            exit_status = std::max(exit_status, WEXITSTATUS(status));
        // A killed runner did not finish its tests: never let the run read as passed.
        else if (WIFSIGNALED(status))
            exit_status = std::max(exit_status, 128 + WTERMSIG(status));
        char ending[ending_line_capacity];
        if (format_runner_ending(ending, global_runner(shard, nrunners, i), runner.test_name, status)) {
            // The output before it goes first, where both streams share a terminal or file.
            flush_output();
            fprintf(stderr, "%s\n", ending);
            report_runner_ended(runner, ending, last_line);
            // Its test never finished, even when the runner exited with status 0.
            exit_status = std::max(exit_status, 1);
        }
        add_to_totals(totals, runner);
    }
    print_summary(totals);
    flush_output();
    return exit_status;
}
