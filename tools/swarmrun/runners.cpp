#include "runners.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "buffers.h"
#include "display.h"
#include "fatal.h"
#include "output.h"
#include "rom_copy.h"
#include "signals.h"
#include "state.h"

// Run from the project root, never searched on PATH.
constexpr char symset_path[] = "tools/symset/symset";

static char *allocate_buffer(const char *failure)
{
    char *buffer = static_cast<char *>(malloc(initial_buffer_capacity));
    if (!buffer)
        die(failure);
    return buffer;
}

void prepare_runners()
{
    runners = static_cast<Runner *>(calloc(nrunners, sizeof(Runner)));
    if (!runners && nrunners > 0)
        die("calloc runners failed");
    for (uint32_t i = 0; i < nrunners; i++) {
        Runner &runner = runners[i];
        runner.input_buffer_capacity = initial_buffer_capacity;
        runner.input_buffer = allocate_buffer("malloc input_buffer failed");
        runner.output_buffer_capacity = initial_buffer_capacity;
        runner.output_buffer = allocate_buffer("malloc output_buffer failed");
        strcpy(runner.test_name, waiting_name);
    }
    if (terminal_mode)
        fprint_status_lines(stdout);
    flush_output();
}

// Sets gTestRunnerN and gTestRunnerI in the copy, each as the byte the patch tool reads
// from a backslash, an x and two hexadecimal digits.
static void patch_rom_copy(const char *path, uint32_t index)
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
                 static_cast<uint8_t>(total_runners(shard, nrunners)));
        snprintf(index_byte, sizeof index_byte, "\\x%02x",
                 static_cast<uint8_t>(global_runner(shard, nrunners, index)));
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

[[noreturn]] static void run_child(uint32_t index, const int (&pipefds)[2], pid_t parent_pid,
                                   const char *executor)
{
    restore_signals_in_child();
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

    if (close(pipefds[0]) != 0)
        fail_child("close pipefds[0] failed");
    if (dup2(pipefds[1], STDOUT_FILENO) < 0)
        fail_child("dup2 stdout failed");
    if (close(pipefds[1]) != 0)
        fail_child("close pipefds[1] failed");

    char path[sizeof Runner::rom_path];
    format_rom_path(path, getpid());
    write_rom_copy(path);
    patch_rom_copy(path, index);

    // stdbuf makes the executor's output line-buffered, so each line reaches the pipe whole.
    execlp("stdbuf", "stdbuf", "-oL", executor, "-l15", "-ClogLevel.gba.dma=16", "-Rr0", path,
           static_cast<char *>(nullptr));
    fail_child("execl stdbuf mgba-rom-test failed");
}

void start_runners(const char *executor)
{
    pid_t parent_pid = getpid();
    for (uint32_t j = 0; j < nrunners; j++) {
        // Close-on-exec keeps the other runners' read ends out of the executors.
        int pipefds[2];
        if (pipe2(pipefds, O_CLOEXEC) != 0)
            die("pipe failed");
        pid_t pid = fork();
        if (pid < 0)
            die("fork mgba-rom-test failed");
        if (pid == 0)
            run_child(j, pipefds, parent_pid, executor);

        // Set here too, so that the group exists before the child has run at all.
        setpgid(pid, pid);
        Runner &runner = runners[j];
        runner.pid = pid;
        format_rom_path(runner.rom_path, pid);
        runner.outfd = pipefds[0];
        // Only the child may hold the write end: its hang-up then means the runner is done.
        if (close(pipefds[1]) != 0)
            die("close pipefds[1] failed");
    }
}
