// Runs swarmrun as the build does: from a project root of its own that holds the patch tool
// at tools/symset/symset, with the stand-in executor playing a test plan.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace harness {

inline const std::string executor = TEST_BUILD_DIR "/fake_executor";
inline const std::string rom = TEST_BUILD_DIR "/testrom.elf";

// A temporary project root, removed with everything in it.
struct ProjectRoot {
    std::filesystem::path path;

    // patch_tool is what tools/symset/symset points at; empty leaves it missing.
    explicit ProjectRoot(const std::string &patch_tool = SYMSET_BIN)
    {
        char name[] = "/tmp/swarmrun-test-XXXXXX";
        path = mkdtemp(name);
        std::filesystem::create_directories(path / "tools/symset");
        if (!patch_tool.empty())
            std::filesystem::create_symlink(patch_tool, path / "tools/symset/symset");
    }
    ~ProjectRoot()
    {
        std::filesystem::remove_all(path);
    }

    std::string write(const std::string &name, const std::string &text) const
    {
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
    // An executable shell script.
    std::string script(const std::string &name, const std::string &body) const
    {
        std::string file = write(name, "#!/bin/sh\n" + body);
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file;
    }
};

struct Result {
    std::string out;
    std::string err;
    int status;  // the exit status, or 128 + the signal that ended it
};

// The environment of a run: nothing is inherited but PATH, so make's own MAKEFLAGS and
// MAKE_TERMOUT around the test suite do not leak in.
inline std::vector<std::string> environment(const std::string &plan,
                                            const std::vector<std::string> &more = {})
{
    std::vector<std::string> env = {"PATH=" + std::string(getenv("PATH")), "FAKE_EXECUTOR_PLAN=" + plan};
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

inline std::vector<char *> c_strings(std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (std::string &s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

inline int decode_status(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A running program whose standard output and error are collected.
struct Process {
    pid_t pid = -1;
    int fds[2] = {-1, -1};  // its standard output, its standard error
    Result result = {};

    Process(std::vector<std::string> argv, std::vector<std::string> env, const std::filesystem::path &cwd)
    {
        int out[2], err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
            abort();
        std::vector<char *> args = c_strings(argv), envp = c_strings(env);
        pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_RDONLY);
            if (null < 0 || dup2(null, 0) < 0 || dup2(out[1], 1) < 0 || dup2(err[1], 2) < 0 ||
                chdir(cwd.c_str()) != 0)
                _exit(127);
            execve(args[0], args.data(), envp.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        fds[0] = out[0];
        fds[1] = err[0];
    }

    // A test that stopped early ends the process it left running, runners and all.
    ~Process()
    {
        for (int fd : fds)
            if (fd >= 0)
                close(fd);
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // Reads whatever arrives next on either stream, waiting at most timeout_ms (-1: no limit);
    // false once both have ended.
    bool read_some(int timeout_ms = -1)
    {
        pollfd polled[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        if (fds[0] < 0 && fds[1] < 0)
            return false;
        if (poll(polled, 2, timeout_ms) < 0)
            return errno == EINTR;
        std::string *into[2] = {&result.out, &result.err};
        for (int k = 0; k < 2; k++) {
            if (!(polled[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char chunk[65536];
            ssize_t n = read(fds[k], chunk, sizeof chunk);
            if (n > 0) {
                into[k]->append(chunk, n);
            } else {
                close(fds[k]);
                fds[k] = -1;
            }
        }
        return true;
    }

    // Stops reading standard output, as a reader that went away.
    void close_output()
    {
        close(fds[0]);
        fds[0] = -1;
    }

    // Reads until standard output holds text count times.
    void read_until(const std::string &text, size_t count)
    {
        auto seen = [&] {
            size_t n = 0;
            for (size_t at = result.out.find(text); at != std::string::npos;
                 at = result.out.find(text, at + 1))
                n++;
            return n;
        };
        while (seen() < count && read_some()) {
        }
    }

    Result finish()
    {
        while (read_some()) {
        }
        int status;
        waitpid(pid, &status, 0);
        result.status = decode_status(status);
        pid = -1;
        return result;
    }

    // finish with a hang guard: a process still running at the deadline is killed and its
    // status is -1. Output streams still open then are closed; whoever else holds them is
    // the test's to find.
    Result finish_by(std::chrono::steady_clock::time_point deadline)
    {
        using std::chrono::milliseconds;
        for (auto left = deadline - std::chrono::steady_clock::now(); left > milliseconds(0);
             left = deadline - std::chrono::steady_clock::now())
            if (!read_some(static_cast<int>(std::chrono::ceil<milliseconds>(left).count())))
                break;
        for (int &fd : fds)
            if (fd >= 0) {
                close(fd);
                fd = -1;
            }
        // The output ends as the process exits, a moment before it can be waited for.
        int status;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                result.status = -1;
                pid = -1;
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        result.status = decode_status(status);
        pid = -1;
        return result;
    }
};

inline std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline Result run(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                  const std::filesystem::path &cwd)
{
    return Process(argv, env, cwd).finish();
}

// swarmrun over the test ROM with the stand-in executor and the plan text, started.
inline Process start_plan(const ProjectRoot &root, const std::string &plan,
                          const std::vector<std::string> &more_env = {})
{
    return Process({SWARMRUN_BIN, executor, "objcopy-unused", rom},
                   environment(root.write("plan", plan), more_env), root.path);
}

// The same, run to its end.
inline Result run_plan(const ProjectRoot &root, const std::string &plan,
                       const std::vector<std::string> &more_env = {})
{
    return start_plan(root, plan, more_env).finish();
}

// The runner processes of swarmrun: its children.
inline std::vector<pid_t> children_of(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; file >> child;)
        children.push_back(child);
    return children;
}

// The fields of /proc/<pid>/stat after the command name, which may hold blanks: from the
// state on.
inline std::istringstream stat_fields(const std::filesystem::path &process)
{
    // Read with stdio: a process that ends while it is read fails the read, never the test.
    char text[4096];
    size_t size = 0;
    if (FILE *file = fopen((process / "stat").c_str(), "r")) {
        size = fread(text, 1, sizeof text, file);
        fclose(file);
    }
    std::string stat(text, size);
    size_t end = stat.rfind(')');
    return std::istringstream(end == std::string::npos ? "" : stat.substr(end + 2));
}

// The process groups of swarmrun's children: one per runner, led by the runner's own process,
// beside the processes of the runners' groups that were left to swarmrun by their parents.
inline std::vector<pid_t> runner_groups(pid_t pid)
{
    std::vector<pid_t> groups;
    for (pid_t child : children_of(pid)) {
        std::string state;
        pid_t parent, group;
        if (stat_fields("/proc/" + std::to_string(child)) >> state >> parent >> group &&
            std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    return groups;
}

inline std::vector<pid_t> wait_for_children(pid_t pid, size_t count)
{
    std::vector<pid_t> children;
    for (int tries = 0; tries < 1000 && (children = children_of(pid)).size() < count; tries++)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return children;
}

inline std::string rom_copy_of(pid_t runner)
{
    char copy[64];
    snprintf(copy, sizeof copy, "/tmp/swarmrun-%05d", runner);
    return copy;
}

// The processes alive (not zombies) in any of the process groups.
inline std::vector<pid_t> processes_in_groups(const std::vector<pid_t> &groups)
{
    std::vector<pid_t> found;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string state;
        pid_t parent, group;
        if (stat_fields(entry.path()) >> state >> parent >> group && state != "Z" &&
            std::find(groups.begin(), groups.end(), group) != groups.end())
            found.push_back(std::stoi(name));
    }
    return found;
}

// Every runner of the run is gone and its ROM copy with it.
inline void expect_cleaned_up(const std::vector<pid_t> &runners, const std::string &what)
{
    for (pid_t runner : runners) {
        EXPECT_FALSE(std::filesystem::exists(rom_copy_of(runner)))
            << rom_copy_of(runner) << " after " << what;
        EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(runner)))
            << "runner " << runner << " alive after " << what;
    }
}

// The report at path read as CI reads it: xmllint checks it, junitparser reads it
// (read_report.py). out is its counts line, then a line per suite and per case.
inline Result read_report(const std::string &path, bool times = false)
{
    std::vector<std::string> argv = {"/usr/bin/python3", READ_REPORT, path};
    if (times)
        argv.push_back("--times");
    return run(argv, {"PATH=" + std::string(getenv("PATH"))}, "/");
}

// The counts of a summary, its colours or none.
struct SummaryCounts {
    int failed, known_failing, assumptions_failed, to_do, known_failing_passing, passed, total;
};

// Text without its colours: every "\e[" up to the next "m" left out.
inline std::string without_colours(const std::string &out)
{
    std::string text;
    for (size_t at = 0; at < out.size(); at++) {
        if (out.compare(at, 2, "\e[") != 0)
            text += out[at];
        else if ((at = out.find('m', at)) == std::string::npos)
            break;
    }
    return text;
}

inline SummaryCounts summary_counts(const std::string &out)
{
    std::string text = without_colours(out);
    auto count = [&](const std::string &label) {
        size_t at = text.rfind("\n" + label);
        return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 1 + label.size());
    };
    return {count("- Tests FAILED :"), count("- Tests KNOWN_FAILING:"),   count("- ASSUMPTIONS_FAILED:"),
            count("- Tests TO_DO:"),   count("- KNOWN_FAILING_PASSING:"), count("- Tests PASSED:"),
            count("- Tests TOTAL:")};
}

// The counts line that read_report gives for a report of a run with that summary, where
// errors tests did not finish.
inline std::string report_counts_of(const std::string &out, int errors = 0)
{
    SummaryCounts s = summary_counts(out);
    return "tests=" + std::to_string(s.total + errors) + " failures=" + std::to_string(s.failed) +
           " errors=" + std::to_string(errors) +
           " skipped=" + std::to_string(s.known_failing + s.assumptions_failed + s.to_do);
}

}  // namespace harness
