#include "runner_ending.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "events.h"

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

bool format_runner_ending(char (&line)[ending_line_capacity], uint32_t index, const char *test_name,
                          int wait_status)
{
    if (!ended_unfinished(test_name, wait_status))
        return false;
    if (WIFSIGNALED(wait_status)) {
        int signal = WTERMSIG(wait_status);
        int size = snprintf(line, sizeof line, "runner %u killed by signal %d (%s)", index, signal,
                            strsignal(signal));
        if (in_test(test_name))
            snprintf(line + size, sizeof line - size, " during test '%s'", test_name);
        return true;
    }
    snprintf(line, sizeof line, "runner %u exited with status %d during test '%s'", index,
             WEXITSTATUS(wait_status), test_name);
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
