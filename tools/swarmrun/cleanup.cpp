#include "cleanup.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fatal.h"
#include "rom_copy.h"

void prepare_cleanup(Signals &signals)
{
    // An executor's child whose parent died comes to swarmrun instead of init: its end wakes
    // the clean-up's wait, and the clean-up can reap it.
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        die("prctl PR_SET_CHILD_SUBREAPER failed");
    catch_ending_signals(signals);
}

namespace {

// Each target is a process group, as -id, or one process, as its id: as kill and waitpid take
// them. Reaps what has ended of the targets and keeps those that still hold a process.
std::vector<pid_t> reap_targets(const std::vector<pid_t> &targets)
{
    std::vector<pid_t> left;
    for (pid_t target : targets) {
        while (waitpid(target, nullptr, WNOHANG) > 0) {
        }
        if (kill(target, 0) == 0)
            left.push_back(target);
    }
    return left;
}

// SIGTERM to every target, until the deadline for them to end, then SIGKILL.
void end_targets(std::vector<pid_t> targets, const timespec &deadline, const Signals &signals)
{
    for (pid_t target : targets)
        kill(target, SIGTERM);
    while (!(targets = reap_targets(targets)).empty() && wait_for_child_until(signals, deadline)) {
    }
    for (pid_t target : targets)
        kill(target, SIGKILL);
    for (pid_t target : targets)
        while (waitpid(target, nullptr, 0) > 0 || errno == EINTR) {
        }
}

// swarmrun's children once its runners are reaped: the processes that came to it as their
// parents died, which the runners' groups may not hold (a daemon leads a session of its own).
std::vector<pid_t> orphans()
{
    std::vector<pid_t> found;
    std::string path = "/proc/self/task/" + std::to_string(getpid()) + "/children";
    if (FILE *children = fopen(path.c_str(), "re")) {
        for (int pid; fscanf(children, "%d", &pid) == 1;)
            found.push_back(pid);
        fclose(children);
    }
    return found;
}

}  // namespace

void clean_up(const Runner *runners, uint32_t count, const Signals &signals)
{
    timespec deadline = deadline_after(grace_ms);
    // A runner's process group has the id of the runner's own process.
    std::vector<pid_t> groups;
    for (uint32_t i = 0; i < count; i++)
        if (runners[i].process.pid > 0)
            groups.push_back(-runners[i].process.pid);
    end_targets(groups, deadline, signals);
    // Ending an orphan may hand its own children to swarmrun: they are ended in turn.
    for (std::vector<pid_t> left; !(left = orphans()).empty();)
        end_targets(left, deadline, signals);
    // Whatever else may stand at a runner's path (a symlink, a directory, another user's file,
    // as when the runner could not create its copy) is not this run's to remove.
    for (uint32_t i = 0; i < count; i++) {
        const char *path = runners[i].process.rom_path;
        if (path[0] != '\0' && is_own_regular_file(path) && unlink(path) != 0)
            perror("unlink rom_path failed");
    }
}
