/*
 * Asks the executor for the selected tests by running it with --list in a child process, and
 * prints those that fall to this machine's runners. The parent reads both of the child's pipes to
 * their ends, then waits for its status, and parses the list only if that status is 0. A child
 * that fails leaves a status and perhaps words on standard error, from which the parent makes one
 * fatal message.
 */
#include "listing.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "fatal.h"
#include "shard.h"

namespace {

// The executor's list and what it said on standard error, read to their ends.
struct Answer {
    std::string out;
    std::string err;
};

// Runs in the forked child and leaves by exec or _exit, never by a throw. The descriptors made by
// dup2 stay open across the exec, while the close-on-exec originals do not.
[[noreturn]] void run_lister(const int (&out)[2], const int (&err)[2], pid_t parent_pid,
                             const Settings &settings, const Signals &signals)
{
    restore_signals_in_child(signals);
    if (dup2(out[1], STDOUT_FILENO) < 0 || dup2(err[1], STDERR_FILENO) < 0)
        _exit(127);
    // Ended with swarmrun, however it ends.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent_pid)
        _exit(127);
    // The executor finds its input at its end at once instead of sharing swarmrun's.
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd < 0 || dup2(null_fd, STDIN_FILENO) < 0)
        _exit(127);
    execlp(settings.executor, settings.executor, "--list", settings.rom, static_cast<char *>(nullptr));
    // Reached only when the exec failed. Standard error is the pipe by now, so the parent reads
    // this line and reports it as the reason.
    fprintf(stderr, "%s: %s\n", settings.executor, strerror(errno));
    _exit(127);
}

// Reads both pipes to their ends, waiting with the ending signals let through.
void read_answer(int out, int err, Answer &answer, const Signals &signals)
{
    // Both pipes are watched together: reading one to its end first could hang once the child
    // fills the other and blocks.
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string *texts[2] = {&answer.out, &answer.err};
    for (int open = 2; open > 0;) {
        wait_for_output(signals, fds, 2);
        for (int k = 0; k < 2; k++) {
            // A hang-up counts as readable, since the read that then returns 0 is what marks the
            // end.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[65536];
            ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                die("read pollfds[i] failed");
            if (n > 0) {
                texts[k]->append(buffer, static_cast<size_t>(n));
                continue;
            }
            close(fds[k].fd);
            // poll ignores a negative descriptor, and the test at the top of the loop skips it.
            fds[k].fd = -1;
            open--;
        }
    }
}

std::string first_line(const std::string &text)
{
    // Without a line feed, find gives npos and the whole text is taken; an empty text stays empty,
    // which the caller tests for.
    return text.substr(0, text.find('\n'));
}

// The variable that asked, and why the list failed: in the executor's words when it gave any.
[[noreturn]] void cannot_list(const Settings &settings, const std::string &why)
{
    fatal("swarmrun: %s: %s\n", schedule_variable(settings), why.c_str());
}

// "name<TAB>file:line" lines, as the executor's --list writes them.
std::vector<ListedTest> parse_list(const std::string &out, const Settings &settings)
{
    std::vector<ListedTest> tests;
    for (size_t start = 0; start < out.size();) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos)
            cannot_list(settings,
                        std::string(settings.executor) + " --list: its list ends in the middle of a line");
        // The search may run on into a later line, so a tab beyond end means that this line has
        // none. For "a", a tab and "f.c:3", tab is 1 and end 7, so the position is the 5
        // characters from 2.
        size_t tab = out.find('\t', start);
        if (tab == std::string::npos || tab > end)
            cannot_list(settings, std::string(settings.executor) + " --list: '" +
                                      out.substr(start, end - start) + "' is no test of a list");
        tests.push_back({out.substr(start, tab - start), out.substr(tab + 1, end - tab - 1)});
        start = end + 1;
    }
    return tests;
}

}  // namespace

std::vector<ListedTest> list_selected_tests(const Settings &settings, const Signals &signals)
{
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        die("pipe failed");
    // Taken before the fork for the child to compare with getppid: if the parent is already gone
    // when the child asks for its death signal, that signal would never come.
    pid_t parent_pid = getpid();
    pid_t pid = fork();
    if (pid < 0)
        die("fork mgba-rom-test failed");
    if (pid == 0)
        run_lister(out, err, parent_pid, settings, signals);
    // The parent's copies of the write ends must go, or the reads would never see an end.
    close(out[1]);
    close(err[1]);
    Answer answer;
    read_answer(out[0], err[0], answer, signals);
    // Waiting comes after reading, as a child blocked on a full pipe would never exit.
    int status = wait_for_runner(signals, pid);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string said = first_line(answer.err);
        if (said.empty())
            said = std::string(settings.executor) + " --list " +
                   (WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                      : "was killed by signal " + std::to_string(WTERMSIG(status)));
        cannot_list(settings, said);
    }
    return parse_list(answer.out, settings);
}

void refuse_empty_selection(const Settings &settings, const std::vector<ListedTest> &tests)
{
    // An empty list is an error only when a selection was given.
    if (settings.selection && tests.empty())
        fatal("swarmrun: SWARMRUN_TESTS='%s' matches no test of %s\n", settings.selection, settings.rom);
}

void fprint_listed_tests(FILE *out, const std::vector<ListedTest> &tests, const Settings &settings)
{
    // The selected tests go to the runners of the whole run in turn, as the executor shares them.
    uint32_t total = total_runners(settings.shard, settings.nrunners);
    // Also keeps the remainder below from dividing by zero.
    if (total == 0)
        return;
    uint32_t first = global_runner(settings.shard, settings.nrunners, 0);
    for (size_t k = 0; k < tests.size(); k++) {
        // With total 8, first 4 and 4 runners here, tests 4 to 7 and 12 to 15 are printed; test 8
        // goes to runner 0, on another machine.
        uint32_t runner = static_cast<uint32_t>(k % total);
        if (runner >= first && runner < first + settings.nrunners)
            fprintf(out, "%s: %s\n", tests[k].position.c_str(), tests[k].name.c_str());
    }
}
