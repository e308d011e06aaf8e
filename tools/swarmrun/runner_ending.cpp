#include "runner_ending.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstring>

#include "runner.h"

bool format_runner_ending(char (&line)[ending_line_capacity], uint32_t index, const char *test_name,
                          int wait_status)
{
    bool in_test = strcmp(test_name, waiting_name) != 0;
    if (WIFSIGNALED(wait_status)) {
        int signal = WTERMSIG(wait_status);
        int size = snprintf(line, sizeof line, "runner %u killed by signal %d (%s)", index, signal,
                            strsignal(signal));
        if (in_test)
            snprintf(line + size, sizeof line - size, " during test '%s'", test_name);
        return true;
    }
    // Even status 0: the test never reported its result.
    if (WIFEXITED(wait_status) && in_test) {
        snprintf(line, sizeof line, "runner %u exited with status %d during test '%s'", index,
                 WEXITSTATUS(wait_status), test_name);
        return true;
    }
    return false;
}
