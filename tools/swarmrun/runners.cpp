#include "runners.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fatal.h"
#include "patch_tool.h"
#include "rom_copy.h"

// Sets gTestRunnerN and gTestRunnerI in the copy, each as the byte the patch tool reads
// from a backslash, an x and two hexadecimal digits.
static void patch_rom_copy(const char *path, uint32_t index, const Settings &settings)
{
    pid_t runner_pid = getpid();
    pid_t symsetpid = fork();
    if (symsetpid < 0)
        fail_child("fork symset failed");
    if (symsetpid == 0) {
        // Ended with this runner, so that no patch tool outlives a run that was cut short.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
            fail_child("prctl failed");
        if (getppid() != runner_pid)
            _exit(2);
        char count_byte[5], index_byte[5];
        snprintf(count_byte, sizeof count_byte, "\\x%02x",
                 static_cast<uint8_t>(total_runners(settings.shard, settings.nrunners)));
        snprintf(index_byte, sizeof index_byte, "\\x%02x",
                 static_cast<uint8_t>(global_runner(settings.shard, settings.nrunners, index)));
        execl(symset_path, symset_path, path, "gTestRunnerN", count_byte, "gTestRunnerI", index_byte,
              static_cast<char *>(nullptr));
        fail_child("execlp symset failed");
    }
    int status;
    if (waitpid(symsetpid, &status, 0) < 0)
        fail_child("waitpid symsetpid failed");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fputs("symset exited with an error\n", stderr);
        _exit(2);
    }
}

// The pipes of one runner: pipe2's pairs, read end first. err is {-1, -1} in plain mode, where
// the runner keeps swarmrun's standard error.
struct RunnerPipes {
    int out[2];
    int err[2];
};

// In the child: the write end of pipe becomes descriptor fd, and neither end stays open beside it.
static void connect_pipe(const int (&pipe)[2], int fd, const char *dup2_failure)
{
    if (close(pipe[0]) != 0)
        fail_child("close pipefds[0] failed");
    if (dup2(pipe[1], fd) < 0)
        fail_child(dup2_failure);
    if (close(pipe[1]) != 0)
        fail_child("close pipefds[1] failed");
}

// Everything here fails through fail_child: nothing in a child may end the parent's run.
[[noreturn]] static void run_child(uint32_t index, const RunnerPipes &pipes, pid_t parent_pid,
                                   const Settings &settings, const RomImage &rom_image,
                                   const Signals &signals)
{
    restore_signals_in_child(signals);
    connect_pipe(pipes.out, STDOUT_FILENO, "dup2 stdout failed");
    // From here on whatever the child says of a failure reaches the parent through this pipe.
    if (pipes.err[1] >= 0)
        connect_pipe(pipes.err, STDERR_FILENO, "dup2 stderr failed");
    // A process group of its own, which the patch tool, stdbuf, the executor and whatever the
    // executor starts all join: ending the run ends them all.
    if (setpgid(0, 0) != 0)
        fail_child("setpgid failed");
    // Outside the terminal's foreground group, a terminal in tostop mode would stop the executor
    // at its first line on standard error, and the run would wait for it forever.
    signal(SIGTTOU, SIG_IGN);
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
        fail_child("prctl failed");
    // The parent ended before the request above took effect: nobody would end this child.
    if (getppid() != parent_pid)
        _exit(2);

    // Outside the terminal's foreground group, a read of the terminal would stop the executor.
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd < 0)
        fail_child("open /dev/null failed");
    if (dup2(null_fd, STDIN_FILENO) < 0)
        fail_child("dup2 stdin failed");
    if (close(null_fd) != 0)
        fail_child("close /dev/null failed");

    char path[rom_path_capacity];
    format_rom_path(path, getpid());
    write_rom_copy(path, rom_image);
    patch_rom_copy(path, index, settings);

    // The executor tells each test's cost and its share's size only when the run reads them: a
    // run that asks for neither shows what it always did, whatever the environment holds.
    if ((settings.wants_costs ? setenv("ROMTEST_COSTS", "1", 1) : unsetenv("ROMTEST_COSTS")) != 0)
        fail_child("setenv ROMTEST_COSTS failed");

    // stdbuf makes the executor's output line-buffered, so each line reaches the pipe whole.
    execlp("stdbuf", "stdbuf", "-oL", settings.executor, "-l15", "-ClogLevel.gba.dma=16", "-Rr0", path,
           static_cast<char *>(nullptr));
    fail_child("execl stdbuf mgba-rom-test failed");
}

void start_runners(Runner *runners, const Settings &settings, const RomImage &rom_image,
                   const Signals &signals)
{
    pid_t parent_pid = getpid();
    for (uint32_t j = 0; j < settings.nrunners; j++) {
        // Close-on-exec keeps the other runners' read ends out of the executors.
        RunnerPipes pipes = {{-1, -1}, {-1, -1}};
        if (pipe2(pipes.out, O_CLOEXEC) != 0)
            die("pipe failed");
        if (settings.terminal_mode && pipe2(pipes.err, O_CLOEXEC) != 0)
            die("pipe failed");
        pid_t pid = fork();
        if (pid < 0)
            die("fork mgba-rom-test failed");
        if (pid == 0)
            run_child(j, pipes, parent_pid, settings, rom_image, signals);

        // Set here too, so that the group exists before the child has run at all.
        setpgid(pid, pid);
        RunnerProcess &process = runners[j].process;
        process.pid = pid;
        format_rom_path(process.rom_path, pid);
        process.outfd = pipes.out[0];
        process.errfd = pipes.err[0];
        // The read ends alone, swarmrun's own: the poll loop reads a pipe whose runner has ended to
        // what it holds, never waiting on whoever else still holds it open.
        if (fcntl(pipes.out[0], F_SETFL, O_NONBLOCK) != 0)
            die("fcntl pipefds[0] failed");
        if (pipes.err[0] >= 0 && fcntl(pipes.err[0], F_SETFL, O_NONBLOCK) != 0)
            die("fcntl pipefds[0] failed");
        // Only the child may hold the write ends: their hang-up then means the runner is done.
        if (close(pipes.out[1]) != 0)
            die("close pipefds[1] failed");
        if (pipes.err[1] >= 0 && close(pipes.err[1]) != 0)
            die("close pipefds[1] failed");
    }
}
