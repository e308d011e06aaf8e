/*
 * Starts a child program with its output on pipes, collects what it writes and turns its end into
 * one status number. The Process constructor prepares the arguments and pipes, then forks; a
 * thread feeds the input, if there is any, while the caller reads. Both ways to finish read
 * through read_some into outcome_, reap the child and set pid to -1, which tells the destructor
 * that no child is left to stop. A closed stream is marked by -1 in fds_.
 */
#include "program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

std::vector<std::string> program_environment(const std::vector<std::string> &more)
{
    std::vector<std::string> env;
    for (const char *name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char *value = getenv(name))
            env.push_back(std::string(name) + "=" + value);
    for (const std::string &entry : more) {
        // The equals sign is part of the name compared, so an entry for PATH replaces the
        // inherited PATH but not a variable whose name only begins that way.
        std::string name = entry.substr(0, entry.find('=')) + "=";
        std::erase_if(env, [&](const std::string &given) { return given.starts_with(name); });
        env.push_back(entry);
    }
    return env;
}

// The pointers lead into the caller's strings, which must stay alive and unchanged while they are
// used. The null pointer at the end is what execve needs to find the end of the list.
std::vector<char *> c_strings(std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (std::string &s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

int exit_status(int wait_status)
{
    if (WIFEXITED(wait_status))
        return WEXITSTATUS(wait_status);
    // A death by signal is reported as a shell does: SIGKILL, signal 9, gives 137.
    return WIFSIGNALED(wait_status) ? 128 + WTERMSIG(wait_status) : -1;
}

namespace {

// Only what is safe between fork and exec in a program with threads: the test's own, or an
// input writer of another program.
[[noreturn]] void exec_child(const Invocation &call, int in, int out, int err, char *const *argv,
                             char *const *envp)
{
    if (in < 0)
        in = open(call.stdin_path ? call.stdin_path : "/dev/null", O_RDONLY);
    const char *failed = nullptr;
    // The copies that dup2 makes on 0, 1 and 2 stay open across exec, while the pipe ends they
    // came from are marked to close there.
    if (in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
        failed = "cannot set up the standard streams of ";
    else if (chdir(call.cwd.c_str()) != 0)
        failed = "cannot enter the working folder of ";
    if (!failed && call.address_space) {
        struct rlimit limit = {call.address_space, call.address_space};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            failed = "cannot limit the address space of ";
    }
    if (!failed) {
        // An ignored SIGPIPE would outlive exec: the program gets the default, as from a shell.
        signal(SIGPIPE, SIG_DFL);
        execve(argv[0], argv, envp);
        failed = "cannot run ";
    }
    // The first failure skips the later steps, so errno still belongs to the call that failed.
    const char *reason = strerror(errno);
    for (const char *text : {failed, static_cast<const char *>(argv[0]), ": ", reason, "\n"})
        if (write(2, text, strlen(text)) < 0)
            break;
    // Leaves without running the exit handlers or flushing the stdio buffers that the child got
    // from the test process.
    _exit(127);
}

// Writes the whole input while the program reads it: a pipe holds less than a large input. A
// program that exits without reading it all ends the writing, not the test: the SIGPIPE that
// the write raises stays blocked in this thread and goes with it.
void write_input(const std::string *input, int fd)
{
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    for (size_t done = 0; done < input->size();) {
        ssize_t n = write(fd, input->data() + done, input->size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // A write to a pipe may take only a part, so the next one goes on from there.
        done += static_cast<size_t>(n);
    }
    // Closing the pipe gives the program its end of input; one that reads to the end would wait
    // forever without it.
    close(fd);
}

}  // namespace

Process::Process(const Invocation &call)
{
    int out[2], err[2], in[2] = {-1, -1};
    // O_CLOEXEC keeps these ends out of other programs that the test starts meanwhile. One that
    // held a write end would delay the end of output seen here.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 || (call.input && pipe2(in, O_CLOEXEC) != 0))
        abort();
    // Built before the fork, because allocating memory in the child of a program with threads
    // could deadlock. The strings must outlive the pointers made from them.
    std::vector<std::string> argv_strings = call.argv, env_strings = program_environment(call.env);
    std::vector<char *> argv = c_strings(argv_strings), envp = c_strings(env_strings);
    pid = fork();
    if (pid < 0)
        abort();
    if (pid == 0)
        exec_child(call, in[0], out[1], err[1], argv.data(), envp.data());
    // While the parent held a write end of its own, reading would never reach the end of the
    // output.
    close(out[1]);
    close(err[1]);
    fds_[0] = out[0];
    fds_[1] = err[0];
    if (call.input) {
        close(in[0]);
        // The thread gets a pointer, not a copy, so the input string must live until the thread is
        // joined.
        input_writer_ = std::thread(write_input, call.input, in[1]);
    }
}

Process::~Process()
{
    // Closed before the wait below, so that a program blocked on a full pipe is not left stuck
    // there.
    close_streams();
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (input_writer_.joinable())
        input_writer_.join();
}

void Process::close_streams()
{
    for (int &fd : fds_)
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
}

bool Process::read_some(int timeout_ms)
{
    if (fds_[0] < 0 && fds_[1] < 0)
        return false;
    // poll skips a negative descriptor and reports no events for it, so a closed stream needs no
    // case of its own.
    pollfd polled[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
    if (poll(polled, 2, timeout_ms) < 0)
        return errno == EINTR;
    std::string *into[2] = {&outcome_.out, &outcome_.err};
    for (int k = 0; k < 2; k++) {
        // A hang-up alone must lead to a read as well, since the read that returns 0 is what
        // closes the stream.
        if (!(polled[k].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char chunk[65536];
        ssize_t n = read(fds_[k], chunk, sizeof chunk);
        if (n > 0) {
            into[k]->append(chunk, static_cast<size_t>(n));
        } else if (!(n < 0 && errno == EINTR)) {
            close(fds_[k]);
            fds_[k] = -1;
        }
    }
    // Also true after a timeout with nothing read: callers with a deadline look at the clock
    // themselves.
    return true;
}

void Process::read_until(const std::string &text, size_t count)
{
    auto seen = [&] {
        size_t n = 0;
        // Searching on from the next byte counts overlapping matches: "aa" is seen twice in "aaa".
        for (size_t at = outcome_.out.find(text); at != std::string::npos;
             at = outcome_.out.find(text, at + 1))
            n++;
        return n;
    };
    // Ends too when both streams have closed, so returning does not prove that the text came count
    // times.
    while (seen() < count && read_some()) {
    }
}

void Process::close_output()
{
    close(fds_[0]);
    fds_[0] = -1;
}

Outcome Process::finish()
{
    // Both streams are drained before the wait, as a program with more output than a pipe holds
    // could not exit otherwise.
    while (read_some()) {
    }
    int status;
    waitpid(pid, &status, 0);
    outcome_.status = exit_status(status);
    // The id is free for reuse once reaped, so the destructor must not signal it.
    pid = -1;
    if (input_writer_.joinable())
        input_writer_.join();
    return outcome_;
}

Outcome Process::finish_by(std::chrono::steady_clock::time_point deadline)
{
    using std::chrono::milliseconds;
    for (auto left = deadline - std::chrono::steady_clock::now(); left > milliseconds(0);
         left = deadline - std::chrono::steady_clock::now())
        if (!read_some(static_cast<int>(std::chrono::ceil<milliseconds>(left).count())))
            break;
    close_streams();
    // The output ends as the program exits, a moment before it can be waited for.
    int status;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // SIGKILL cannot be caught, so the wait that follows ends. The status -1 marks the
            // overrun, and the output read so far is kept.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            pid = -1;
            outcome_.status = -1;
            return outcome_;
        }
        std::this_thread::sleep_for(milliseconds(1));
    }
    outcome_.status = exit_status(status);
    pid = -1;
    return outcome_;
}

Outcome run_program(const Invocation &call)
{
    return Process(call).finish();
}
