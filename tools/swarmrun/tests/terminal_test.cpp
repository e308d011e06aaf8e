// Terminal mode under a pseudo-terminal of a fixed size: the status lines at the bottom,
// erased and drawn again every cycle, must leave exactly the test output on the screen.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "harness.h"

namespace {

using harness::ProjectRoot;

constexpr size_t width = 80;

// What a test does while swarmrun runs: called with everything the terminal has shown so far,
// swarmrun's process id and the terminal's descriptor, after each read, until it returns true.
using WhileRunning = std::function<bool(const std::string &shown, pid_t swarmrun, int terminal)>;

// The test goes on once the terminal has shown text: the file "release" is made in the project root.
WhileRunning release_after(const ProjectRoot &root, const std::string &text)
{
    return [&root, text](const std::string &shown, pid_t, int) {
        if (shown.find(text) == std::string::npos)
            return false;
        root.write("release", "");
        return true;
    };
}

// Everything swarmrun wrote to the terminal, byte for byte (no line feed translation). The
// terminal turns Ctrl-C into SIGINT. A run still going after a minute is killed (status -1).
harness::Result run_in_terminal(const ProjectRoot &root, const std::string &plan,
                                const std::vector<std::string> &more_env, const WhileRunning &while_running,
                                winsize size = {50, width, 0, 0})
{
    std::vector<std::string> argv = {SWARMRUN_BIN, harness::executor, "objcopy", harness::rom};
    std::vector<std::string> env = harness::environment(root.write("plan", plan), more_env);
    std::vector<char *> args = harness::c_strings(argv), envp = harness::c_strings(env);
    termios raw = {};
    cfmakeraw(&raw);
    raw.c_lflag |= ISIG;
    raw.c_cc[VINTR] = '\x03';
    int terminal;
    pid_t pid = forkpty(&terminal, nullptr, &raw, &size);
    if (pid == 0) {
        if (chdir(root.path.c_str()) == 0)
            execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    harness::Result result = {};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool done = false;
    // The terminal reports an error once the last process holding it has ended.
    for (;;) {
        pollfd polled = {terminal, POLLIN, 0};
        if (poll(&polled, 1, 100) == 0) {
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            kill(pid, SIGKILL);
            result.status = -1;
            break;
        }
        char chunk[65536];
        ssize_t n = read(terminal, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.out.append(chunk, n);
        if (!done)
            done = while_running(result.out, pid, terminal);
    }
    close(terminal);
    int status;
    waitpid(pid, &status, 0);
    if (result.status == 0)
        result.status = harness::decode_status(status);
    return result;
}

// The rows a terminal width columns wide shows after the stream, as tall as it needs to be:
// line feeds (as the terminal's default output processing makes of them), wrapping, and the
// sequences swarmrun writes: "\e[<n>F" (up n rows), "\e[J" (clear below) and colours.
std::vector<std::string> screen_after(const std::string &stream)
{
    std::vector<std::string> rows(1);
    size_t row = 0, column = 0;
    auto next_row = [&] {
        if (++row == rows.size())
            rows.emplace_back();
        column = 0;
    };
    for (size_t at = 0; at < stream.size(); at++) {
        char c = stream[at];
        if (c == '\e' && at + 1 < stream.size() && stream[at + 1] == '[') {
            size_t end = stream.find_first_not_of("0123456789;", at + 2);
            int count = end > at + 2 ? std::stoi(stream.substr(at + 2, end - at - 2)) : 0;
            if (stream[end] == 'F') {
                row = row >= static_cast<size_t>(count) ? row - count : 0;
                column = 0;
            } else if (stream[end] == 'J') {
                rows[row].resize(column);
                rows.resize(row + 1);
            }
            at = end;
        } else if (c == '\n') {
            next_row();
        } else {
            if (column == width)
                next_row();
            if (rows[row].size() <= column)
                rows[row].resize(column + 1, ' ');
            rows[row][column++] = c;
        }
    }
    return rows;
}

// The rows that lines take on the screen, without colours.
std::vector<std::string> rows_of(const std::vector<std::string> &lines)
{
    std::vector<std::string> rows;
    for (const std::string &line : lines)
        for (size_t at = 0; at == 0 || at < line.size(); at += width)
            rows.push_back(line.substr(at, width));
    return rows;
}

TEST(Terminal, StatusLinesLeaveOnlyTheOutput)
{
    ProjectRoot root;
    const std::string long_name(100, 'x');
    // Runner 0 shows a name of two rows while the other eleven wait; all go on once that
    // status line is on the screen.
    std::string plan = "@test\nGBA Debug: :N" + long_name + "\n@await release\nGBA Debug: :Pok\n";
    for (int k = 1; k < 12; k++)
        plan += "@test\n@await release\nGBA Debug: :Nshort\nGBA Debug: :Pok\n";
    harness::Result result =
        run_in_terminal(root, plan, {"MAKEFLAGS=-j12"}, release_after(root, "[00] " + long_name + "\n"));
    EXPECT_EQ(result.status, 0);

    std::string first_lines;
    for (int k = 0; k < 12; k++)
        first_lines += (k < 10 ? "[0" : "[") + std::to_string(k) + "] WAITING...\n";
    EXPECT_EQ(result.out.substr(0, first_lines.size() + 8), first_lines + "\e[12F\e[J");
    EXPECT_NE(result.out.find("[00] " + long_name + "\n"), std::string::npos);
    // Eleven status lines of one row and one of two.
    EXPECT_NE(result.out.find("\e[13F\e[J"), std::string::npos);

    std::vector<std::string> results = {"[00] " + long_name + ": ok"};
    for (int k = 1; k < 12; k++)
        results.push_back((k < 10 ? "[0" : "[") + std::to_string(k) + "] short: ok");
    std::vector<std::string> expected = rows_of(results);
    std::vector<std::string> summary =
        rows_of({"", "- Tests PASSED:          12", "- Tests TOTAL:           12", "", ""});

    std::vector<std::string> screen = screen_after(result.out);
    ASSERT_EQ(screen.size(), expected.size() + summary.size()) << result.out;
    std::vector<std::string> output(screen.begin(), screen.begin() + expected.size());
    std::sort(output.begin(), output.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(output, expected);
    EXPECT_EQ(std::vector<std::string>(screen.begin() + expected.size(), screen.end()), summary);
}

// Ctrl-C reaches only swarmrun, the terminal's foreground process group; the runners' groups,
// each with an executor and a child it left sleeping, end with it.
TEST(Terminal, CtrlCEndsTheWholeRun)
{
    ProjectRoot root;
    std::vector<pid_t> groups;
    auto interrupted = std::chrono::steady_clock::now();
    harness::Result result = run_in_terminal(root, "@sleeper\nready\n@sleep 60000\n", {"MAKEFLAGS=-j2"},
                                             [&](const std::string &shown, pid_t swarmrun, int terminal) {
                                                 size_t first = shown.find("ready\n");
                                                 if (first == std::string::npos ||
                                                     shown.find("ready\n", first + 1) == std::string::npos)
                                                     return false;
                                                 groups = harness::runner_groups(swarmrun);
                                                 interrupted = std::chrono::steady_clock::now();
                                                 return write(terminal, "\x03", 1) == 1;
                                             });
    // A hang guard, a second beyond the grace period.
    EXPECT_LT(std::chrono::steady_clock::now() - interrupted, std::chrono::seconds(3));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_EQ(harness::processes_in_groups(groups), std::vector<pid_t>{});
    harness::expect_cleaned_up(groups, "Ctrl-C");
    for (pid_t group : groups)
        kill(-group, SIGKILL);
}

}  // namespace
