// Runs a built program as the build would and collects what it did: exit status,
// standard output and standard error, byte for byte.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

struct Outcome {
    int status;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

struct Invocation {
    std::vector<std::string> argv;  // argv[0] is the program to run
    std::string cwd = ".";
    const std::string *input = nullptr;  // fed through a pipe as standard input
    const char *stdin_path = nullptr;    // else opened as standard input; else /dev/null
    rlim_t address_space = 0;            // a limit on the program's address space, if not 0
};

inline std::string read_all(FILE *f)
{
    std::string s;
    rewind(f);
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        s.append(chunk, n);
    fclose(f);
    return s;
}

inline Outcome run_program(const Invocation &call)
{
    FILE *out = tmpfile();
    FILE *err = tmpfile();
    int pipe_fds[2] = {-1, -1};
    if (call.input && pipe(pipe_fds) != 0)
        return Outcome{-1, "", "pipe failed"};
    // A program that exits without reading its input must not take the test down with it.
    signal(SIGPIPE, SIG_IGN);
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGPIPE, SIG_DFL);
        int in = call.input ? pipe_fds[0] : open(call.stdin_path ? call.stdin_path : "/dev/null", O_RDONLY);
        if (in < 0 || chdir(call.cwd.c_str()) != 0)
            _exit(127);
        if (call.address_space) {
            struct rlimit limit = {call.address_space, call.address_space};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(127);
        }
        dup2(in, 0);
        dup2(fileno(out), 1);
        dup2(fileno(err), 2);
        if (call.input)
            close(pipe_fds[1]);
        std::vector<char *> argv;
        for (const std::string &a : call.argv)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (call.input) {
        close(pipe_fds[0]);
        // The pipe holds less than a large input; write while the program reads.
        std::thread writer([&] {
            size_t done = 0;
            while (done < call.input->size()) {
                ssize_t n = write(pipe_fds[1], call.input->data() + done, call.input->size() - done);
                if (n <= 0)
                    break;
                done += static_cast<size_t>(n);
            }
            close(pipe_fds[1]);
        });
        writer.join();
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return Outcome{WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, read_all(out), read_all(err)};
}
