/*
 * Runs a program in a forked child, gathers its two output streams through pipes until both reach
 * end of file, then reaps it and turns its wait status into one number. The child applies its
 * environment and directory after its streams are redirected, so its own setup errors land in the
 * captured error text. If the pipes or the child cannot be made, the status keeps its initial -1.
 */
#include "run_program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void run_child(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
                            const std::string &directory)
{
    for (const std::string &entry : environment) {
        // Only the first equals sign splits an entry: "A=b=c" sets A to "b=c".
        size_t equals = entry.find('=');
        if (equals == std::string::npos) {
            unsetenv(entry.c_str());
        } else {
            setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
        }
    }
    if (!directory.empty() && chdir(directory.c_str()) != 0) {
        std::perror(directory.c_str());
        // _exit skips the exit handlers and unflushed stdio buffers copied from the parent, which
        // would otherwise take effect twice.
        _exit(127);
    }
    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    std::perror(args[0]);
    _exit(127);
}

}  // namespace

ProgramRun run_program(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
                       const std::string &directory)
{
    ProgramRun run;
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        run.err = "pipe failed";
        return run;
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        close(err[0]);
        close(err[1]);
        run_child(argv, environment, directory);
    }
    // The parent must drop its copies of the write ends, or the reads below would never see end of
    // file.
    close(out[1]);
    close(err[1]);
    // Both pipes are drained together so that neither can fill up and stall the program.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string *sinks[2] = {&run.out, &run.err};
    for (int open = 2; open > 0;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents == 0)
                continue;
            char chunk[65536];
            ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                sinks[i]->append(chunk, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                // poll skips a negative descriptor and reports no events for it, so the loop goes
                // on with the other pipe alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        // A program killed by signal 9 gives 137.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return run;
}
