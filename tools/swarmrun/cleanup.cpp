#include "cleanup.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "fatal.h"
#include "rom_copy.h"
#include "settings.h"

void prepare_cleanup(Signals &signals)
{
    // An executor's child whose parent died comes to swarmrun instead of init: its end wakes
    // the clean-up's wait, and the clean-up can reap it.
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        die("prctl PR_SET_CHILD_SUBREAPER failed");
    catch_ending_signals(signals);
}

// Reaps what has ended in the groups and keeps the groups that still hold a process; returns
// their count.
static size_t reap_groups(pid_t *groups, size_t count)
{
    size_t left = 0;
    for (size_t k = 0; k < count; k++) {
        while (waitpid(-groups[k], nullptr, WNOHANG) > 0) {
        }
        if (kill(-groups[k], 0) == 0)
            groups[left++] = groups[k];
    }
    return left;
}

static void end_runners(const RunnerProcess *processes, uint32_t runners, const Signals &signals)
{
    // A runner's process group has the id of the runner's own process.
    pid_t groups[max_runners];
    size_t count = 0;
    for (uint32_t i = 0; i < runners; i++)
        if (processes[i].pid > 0) {
            groups[count++] = processes[i].pid;
            kill(-processes[i].pid, SIGTERM);
        }
    timespec deadline = deadline_after(grace_ms);
    while ((count = reap_groups(groups, count)) > 0 && wait_for_child_until(signals, deadline)) {
    }
    for (size_t k = 0; k < count; k++)
        kill(-groups[k], SIGKILL);
    for (size_t k = 0; k < count; k++)
        while (waitpid(-groups[k], nullptr, 0) > 0 || errno == EINTR) {
        }
}

void clean_up(const RunnerProcess *processes, uint32_t count, const Signals &signals)
{
    end_runners(processes, count, signals);
    // Whatever else may stand at a runner's path (a symlink, a directory, another user's file,
    // as when the runner could not create its copy) is not this run's to remove.
    for (uint32_t i = 0; i < count; i++) {
        const char *path = processes[i].rom_path;
        if (path[0] != '\0' && is_own_regular_file(path) && unlink(path) != 0)
            perror("unlink rom_path failed");
    }
}
