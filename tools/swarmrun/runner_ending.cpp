#include "runner_ending.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

bool in_test(const char *test_name)
{
    return strcmp(test_name, waiting_name) != 0;
}

// Whether the ending line has something to say.
static bool ended_unfinished(const char *test_name, int wait_status)
{
    // Even status 0: the test never reported its result.
    return WIFSIGNALED(wait_status) || (WIFEXITED(wait_status) && in_test(test_name));
}

// "exited with status S" or "killed by signal S (TEXT)" after the prefix; returns the size written.
static int format_end(char *text, size_t capacity, const char *prefix, int wait_status)
{
    if (WIFSIGNALED(wait_status)) {
        int signal = WTERMSIG(wait_status);
        return snprintf(text, capacity, "%skilled by signal %d (%s)", prefix, signal, strsignal(signal));
    }
    return snprintf(text, capacity, "%sexited with status %d", prefix, WEXITSTATUS(wait_status));
}

void format_death(char (&text)[ending_line_capacity], int wait_status)
{
    format_end(text, sizeof text, "runner ", wait_status);
}

bool format_runner_ending(char (&line)[ending_line_capacity], uint32_t index, const char *test_name,
                          int wait_status)
{
    if (!ended_unfinished(test_name, wait_status))
        return false;
    char prefix[32];
    snprintf(prefix, sizeof prefix, "runner %u ", index);
    int size = format_end(line, sizeof line, prefix, wait_status);
    if (in_test(test_name))
        snprintf(line + size, sizeof line - size, " during test '%s'; its later tests did not run",
                 test_name);
    return true;
}

int runner_exit_status(const char *test_name, int wait_status)
{
    int status = 0;
    if (WIFEXITED(wait_status))
        status = WEXITSTATUS(wait_status);
    // A killed runner did not finish its tests: never let the run read as passed.
    else if (WIFSIGNALED(wait_status))
        status = 128 + WTERMSIG(wait_status);
    return ended_unfinished(test_name, wait_status) ? std::max(status, 1) : status;
}

void ExitStatus::runner_ended(const RunnerState &state, int wait_status, Slice)
{
    status = std::max(status, runner_exit_status(state.test_name, wait_status));
}
