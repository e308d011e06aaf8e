// Runs a program as a test means it to run and collects what it did: its exit status, and its
// standard output and error byte for byte. The program's environment is made of PATH, the
// sanitizer runtimes' options and what the test gives it, never of whatever else the shell that
// ran the suite had set (MAKEFLAGS, NO_COLOR, SWARMRUN_*...), so a test runs the same everywhere.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

struct Outcome {
    // The exit status, or 128 + the signal that ended the program, as a shell reports it; -1
    // when it was still running at the deadline of Process::finish_by and was killed.
    int status = -1;
    std::string out;
    std::string err;
};

struct Invocation {
    std::vector<std::string> argv;  // argv[0] is the path of the program to run
    std::filesystem::path cwd = ".";
    const std::string *input = nullptr;  // fed through a pipe as standard input
    const char *stdin_path = nullptr;    // else opened as standard input; else /dev/null
    rlim_t address_space = 0;            // a limit on the program's address space, if not 0
    std::vector<std::string> env = {};   // NAME=value, added to the environment or replacing its entry
};

// The environment a program starts with: PATH and the sanitizer options (ASAN_OPTIONS,
// UBSAN_OPTIONS, LSAN_OPTIONS) of the test's own, then `more`, whose entries replace those of
// the same name.
std::vector<std::string> program_environment(const std::vector<std::string> &more = {});

// Pointers to the strings, ended by a null pointer, as exec takes them.
std::vector<char *> c_strings(std::vector<std::string> &strings);

// The status of a program as waitpid gave it, in the form Outcome::status has.
int exit_status(int wait_status);

// A running program whose standard output and error are collected as they come.
class Process {
public:
    explicit Process(const Invocation &call);
    // A test that stopped early ends the program it left running (SIGTERM).
    ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // Reads whatever arrives next on either stream, waiting at most timeout_ms (-1: no limit);
    // false once both have ended.
    bool read_some(int timeout_ms = -1);
    // Reads until standard output holds text count times, or has ended.
    void read_until(const std::string &text, size_t count);
    // Stops reading standard output, as a reader that went away.
    void close_output();

    // Reads both streams to their end and waits for the program.
    Outcome finish();
    // The same with a hang guard: a program still running at the deadline is killed (status -1).
    // Streams still open then are closed; whoever else holds them is the test's to find.
    Outcome finish_by(std::chrono::steady_clock::time_point deadline);

    pid_t pid = -1;

private:
    int fds_[2] = {-1, -1};  // the program's standard output, its standard error
    std::thread input_writer_;
    Outcome outcome_;

    void close_streams();
};

// Runs the program to its end.
Outcome run_program(const Invocation &call);
