// Terminal mode under a pseudo-terminal of a fixed size: the status lines at the bottom,
// erased and drawn again every cycle, must leave exactly the test output on the screen.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>

#include <locale.h>

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <functional>
#include <regex>

#include "harness.h"

namespace {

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

// Runner k goes on (the file "release-k" is made) once the terminal has shown after[k], so that
// every result comes in a cycle of its own, above status lines that are erased and drawn again.
WhileRunning release_in_turn(const ProjectRoot &root, const std::vector<std::string> &after)
{
    return [&root, after, next = size_t(0)](const std::string &shown, pid_t, int) mutable {
        for (; next < after.size() && shown.find(after[next]) != std::string::npos; next++)
            root.write("release-" + std::to_string(next), "");
        return next == after.size();
    };
}

// Everything swarmrun wrote to the terminal, byte for byte (no line feed translation). The
// terminal turns Ctrl-C into SIGINT. A run still going after a minute is killed (status -1).
Outcome run_in_terminal(const ProjectRoot &root, const std::string &plan,
                        const std::vector<std::string> &more_env, const WhileRunning &while_running,
                        winsize size = {50, width, 0, 0}, tcflag_t more_local_modes = 0)
{
    std::vector<std::string> argv = {SWARMRUN_BIN, harness::executor, "objcopy", harness::rom};
    std::vector<std::string> env =
        program_environment(harness::environment(root.write("plan", plan), more_env));
    std::vector<char *> args = c_strings(argv), envp = c_strings(env);
    termios raw = {};
    cfmakeraw(&raw);
    raw.c_lflag |= ISIG | more_local_modes;
    raw.c_cc[VINTR] = '\x03';
    int terminal;
    pid_t pid = forkpty(&terminal, nullptr, &raw, &size);
    if (pid == 0) {
        if (chdir(root.path.c_str()) == 0)
            execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    Outcome result;
    bool hung = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool done = false;
    // The terminal reports an error once the last process holding it has ended.
    for (;;) {
        pollfd polled = {terminal, POLLIN, 0};
        if (poll(&polled, 1, 100) == 0) {
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            kill(pid, SIGKILL);
            hung = true;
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
    result.status = hung ? -1 : exit_status(status);
    return result;
}

// What a terminal width columns wide and height rows high shows after the stream, its
// scrollback above the window included, without colours and without the empty rows at the end.
// It knows line feeds (as the terminal's default output processing makes of them), wrapping,
// UTF-8 characters by the C library's own widths, and the sequences swarmrun writes: "\e[<n>F"
// (up n rows, never above the window), "\e[J" (clear below) and colours.
std::vector<std::string> replay(const std::string &stream, size_t width, size_t height)
{
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    locale_t previous = uselocale(utf8);
    // Each cell holds one character; the second cell of a wide one stays empty.
    std::vector<std::vector<std::string>> rows(1);
    size_t top = 0, row = 0, column = 0;
    auto next_row = [&] {
        if (++row == rows.size())
            rows.emplace_back();
        if (row >= top + height)
            top = row - height + 1;
        column = 0;
    };
    mbstate_t state = {};
    for (size_t at = 0; at < stream.size();) {
        if (stream.compare(at, 2, "\e[") == 0) {
            size_t end = stream.find_first_not_of("0123456789;", at + 2);
            size_t count = end > at + 2 ? std::stoul(stream.substr(at + 2, end - at - 2)) : 1;
            if (stream[end] == 'F') {
                row = row - top >= count ? row - count : top;
                column = 0;
            } else if (stream[end] == 'J') {
                rows[row].resize(std::min(rows[row].size(), column));
                for (size_t below = row + 1; below < rows.size(); below++)
                    rows[below].clear();
            }
            at = end + 1;
            continue;
        }
        if (stream[at] == '\n') {
            next_row();
            at++;
            continue;
        }
        wchar_t character;
        size_t size = mbrtowc(&character, stream.data() + at, stream.size() - at, &state);
        int columns = 1;
        if (size == static_cast<size_t>(-1) || size == static_cast<size_t>(-2)) {
            size = 1;  // shown as one replacement character
            state = {};
        } else {
            columns = std::max(wcwidth(character), 1);
        }
        if (column > 0 && column + columns > width)
            next_row();
        if (rows[row].size() < column + columns)
            rows[row].resize(column + columns, " ");
        rows[row][column] = stream.substr(at, size);
        if (columns == 2)
            rows[row][column + 1] = "";
        column += columns;
        at += size;
    }
    uselocale(previous);
    std::vector<std::string> shown;
    for (const std::vector<std::string> &cells : rows) {
        std::string text;
        for (const std::string &cell : cells)
            text += cell;
        shown.push_back(text);
    }
    while (!shown.empty() && shown.back().empty())
        shown.pop_back();
    return shown;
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
    Outcome result =
        run_in_terminal(root, plan, {"MAKEFLAGS=-j12"}, release_after(root, "[00] " + long_name + "\n"));
    EXPECT_EQ(result.status, 0);

    std::string first_lines;
    for (int k = 0; k < 12; k++)
        first_lines += (k < 10 ? "[0" : "[") + std::to_string(k) + "] WAITING...\n";
    EXPECT_EQ(result.out.substr(0, first_lines.size() + 8), first_lines + "\e[12F\e[J");
    EXPECT_NE(result.out.find("[00] " + long_name + "\n"), std::string::npos);
    // Eleven status lines of one row, one of two, and the line of progress.
    EXPECT_NE(result.out.find("\e[14F\e[J"), std::string::npos);

    std::string results = "[00] " + long_name + ": ok\n";
    for (int k = 1; k < 12; k++)
        results += (k < 10 ? "[0" : "[") + std::to_string(k) + "] short: ok\n";
    std::vector<std::string> expected = replay(results, width, 50);
    std::vector<std::string> summary =
        replay("\n- Tests PASSED:          12\n- Tests TOTAL:           12\n\n", width, 50);

    std::vector<std::string> screen = replay(result.out, width, 50);
    ASSERT_EQ(screen.size(), expected.size() + summary.size()) << result.out;
    std::vector<std::string> output(screen.begin(), screen.begin() + expected.size());
    std::sort(output.begin(), output.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(output, expected);
    EXPECT_EQ(std::vector<std::string>(screen.begin() + expected.size(), screen.end()), summary);
}

// While the run goes on, the status lines show how long a test has run once it is long, and a
// line of progress: the results so far out of the tests the executors said their shares hold,
// and the run's time, drawn again every second. After the run the screen holds what it would
// without them.
TEST(Terminal, ProgressAndALongTestsTimeShowWhileTheRunGoesOn)
{
    ProjectRoot root;
    std::string plan =
        "romtest: share 2\n"
        "@test\nGBA Debug: :Nlong_test\n@await release\nromtest: cycles 9\nGBA Debug: :Pok\n"
        "@test\nGBA Debug: :Nquick\nromtest: cycles 1\nGBA Debug: :Pok\n"
        "@test\nGBA Debug: :Nafter_long\nGBA Debug: :Pok\n"
        "@test\nGBA Debug: :Nsecond_quick\nGBA Debug: :Pok\n";
    // The long test has run 5 seconds, and runner 1 is through its share.
    Outcome result = run_in_terminal(root, plan, {"MAKEFLAGS=-j2"},
                                     release_after(root, "[0] long_test (5 s)\n2/4 tests done, 0:0"));
    EXPECT_EQ(result.status, 0);
    // The first drawing, before any cycle, is the runners' lines alone.
    EXPECT_TRUE(result.out.starts_with("[0] WAITING...\n[1] WAITING...\n\e[2F\e[J")) << result.out;
    EXPECT_EQ(result.out.find("romtest:"), std::string::npos) << result.out;

    std::vector<std::string> expected =
        replay("[1] quick: ok\n[1] second_quick: ok\n[0] long_test: ok\n[0] after_long: ok\n", width, 50);
    std::vector<std::string> summary =
        replay("\n- Tests PASSED:          4\n- Tests TOTAL:           4\n\n", width, 50);
    expected.insert(expected.end(), summary.begin(), summary.end());
    EXPECT_EQ(replay(result.out, width, 50), expected) << result.out;
}

std::string repeat(const std::string &text, int count)
{
    std::string repeated;
    for (int k = 0; k < count; k++)
        repeated += text;
    return repeated;
}

// Each runner k plays one test named names[k] and reports it once released in turn. Whatever
// the names and the window, the terminal ends up showing the result lines in that order and
// the summary: no result line erased, no status line left over.
Outcome expect_results_in_turn(const std::vector<std::string> &names, winsize window)
{
    ProjectRoot root;
    std::string plan, results;
    std::vector<std::string> after;
    for (size_t k = 0; k < names.size(); k++) {
        char index[32];
        snprintf(index, sizeof index, "[%02zu] ", k);
        plan += "@test\nGBA Debug: :N" + names[k] + "\n@await release-" + std::to_string(k) +
                "\nGBA Debug: :Pok\n";
        after.push_back(k == 0 ? index + names[k] + "\n" : results.substr(results.rfind('[')));
        results += index + names[k] + ": ok\n";
    }
    std::string count = std::to_string(names.size());
    std::string summary =
        "\n- Tests PASSED:          " + count + "\n- Tests TOTAL:           " + count + "\n\n";
    Outcome result =
        run_in_terminal(root, plan, {"MAKEFLAGS=-j" + count}, release_in_turn(root, after), window);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(replay(result.out, window.ws_col, window.ws_row),
              replay(results + summary, window.ws_col, window.ws_row))
        << result.out;
    return result;
}

// Status lines are counted in columns: a UTF-8 character takes one, a wide one two, and a wide
// one that does not fit at the end of a row starts the next.
TEST(Terminal, StatusLinesWithUtf8NamesLeaveOnlyTheOutput)
{
    const std::string names[] = {
        "Gr\xC3\xB6\xC3\x9F"
        "e " +
            repeat("\xC3\xA4", 60),                          // Größe ää...: 66 columns, 128 bytes
        repeat("\xE3\x83\x90\xE3\x83\x88\xE3\x83\xAB", 12),  // バトル...: 72 columns, 108 bytes
        "\xF0\x9F\x94\xA5 " + repeat("\xC3\xBC", 70),        // 🔥 üü...: 73 columns, 145 bytes
        repeat("\xE3\x83\x90", 77) + "x",                    // three rows: the 38th wide one wraps early
    };
    std::vector<std::string> twelve;
    for (int k = 0; k < 12; k++)
        twelve.push_back(names[k % 4]);
    expect_results_in_turn(twelve, {50, width, 0, 0});
}

// More status lines than the window has rows: those that would scroll away are not drawn, so
// that every erase reaches what it erases.
TEST(Terminal, MoreRunnersThanRowsLeaveOnlyTheOutput)
{
    std::vector<std::string> names;
    for (int k = 0; k < 32; k++)
        names.push_back("test " + std::to_string(k));
    Outcome result = expect_results_in_turn(names, {24, width, 0, 0});
    // 23 rows hold the first 22 runners and the line for the others.
    EXPECT_NE(result.out.find("[21] WAITING...\n... and 10 more running\n"), std::string::npos);
}

// Ctrl-C reaches only swarmrun, the terminal's foreground process group; the runners' groups,
// each with an executor and a child it left sleeping, end with it.
// NO_COLOR on a terminal: no SGR sequence anywhere, from the ROM or the summary, while the
// cursor still moves over the status lines.
TEST(Terminal, NoColorKeepsTheCursorMovements)
{
    ProjectRoot root;
    std::string plan =
        "@test\nGBA Debug: :N\e[1mfirst\e[0m\n@await release\nGBA Debug: :F\e[31mno\e[0m\n"
        "@test\nGBA Debug: :Nsecond\n@await release\nGBA Debug: :Pok\n";
    // Wide enough for the summary's longest line.
    Outcome result = run_in_terminal(root, plan, {"MAKEFLAGS=-j2", "NO_COLOR=1"},
                                     release_after(root, "[0] first\n[1] second\n"), {50, 100, 0, 0});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\e[2F\e[J"), std::string::npos) << result.out;
    EXPECT_FALSE(std::regex_search(result.out, std::regex("\x1b\\[[0-9;:]*m"))) << result.out;
    std::vector<std::string> screen = replay(result.out, 100, 50);
    ASSERT_EQ(screen.size(), 9u) << testing::PrintToString(screen);
    std::sort(screen.begin(), screen.begin() + 2);
    EXPECT_EQ(screen, (std::vector<std::string>{
                          "[0] first: no",
                          "[1] second: ok",
                          "",
                          "  FAILED tests:",
                          "  -  - first.",
                          "",
                          "- Tests FAILED :         1    Add TESTS='X' to run tests with the defined prefix.",
                          "- Tests PASSED:          1",
                          "- Tests TOTAL:           2",
                      }));
}

// The status lines of a shard show the runners' indices in the whole run.
TEST(Terminal, ShardStatusLinesShowGlobalIndices)
{
    ProjectRoot root;
    std::string plan = "@test\n@test\n@test\nGBA Debug: :Nthird\n@await release\nGBA Debug: :Pok\n";
    Outcome result = run_in_terminal(root, plan, {"MAKEFLAGS=-j2", "SWARMRUN_SHARD=2/2"},
                                     release_after(root, "[2] third\n"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.substr(0, 30), "[2] WAITING...\n[3] WAITING...\n") << result.out;
    EXPECT_NE(result.out.find("[2] third: ok\n"), std::string::npos) << result.out;
}

TEST(Terminal, CtrlCEndsTheWholeRun)
{
    ProjectRoot root;
    std::vector<pid_t> groups;
    auto interrupted = std::chrono::steady_clock::now();
    Outcome result = run_in_terminal(root, "@sleeper\nready\n@sleep 60000\n", {"MAKEFLAGS=-j2"},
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

// A runner's standard error comes through a pipe of its own and goes out above the status lines
// as its output does: each line stays on the screen, in the order the runner wrote the two
// streams, while the status lines are erased and drawn again under them.
TEST(Terminal, RunnersStandardErrorSurvivesTheRedraws)
{
    ProjectRoot root;
    std::string plan =
        "@test\nGBA Debug: :Nfirst\nout one\n@await release-0\n@stderr err two\n@await release-1\n"
        "out three\n@await release-2\n@stderr err four\n@await release-3\nGBA Debug: :Pok\n"
        "@test\nGBA Debug: :Nsecond\n@await release-3\nGBA Debug: :Pok\n";
    Outcome result =
        run_in_terminal(root, plan, {"MAKEFLAGS=-j2"},
                        release_in_turn(root, {"out one\n", "err two\n", "out three\n", "err four\n"}));
    EXPECT_EQ(result.status, 0);
    std::vector<std::string> screen = replay(result.out, width, 50);
    ASSERT_EQ(screen.size(), 9u) << result.out;
    std::sort(screen.begin() + 4, screen.begin() + 6);
    EXPECT_EQ(screen, (std::vector<std::string>{
                          "out one",
                          "err two",
                          "out three",
                          "err four",
                          "[0] first: ok",
                          "[1] second: ok",
                          "",
                          "- Tests PASSED:          2",
                          "- Tests TOTAL:           2",
                      }))
        << result.out;
}

// The executor's last words on standard error, a line without a line feed among them, stay on
// the screen while another runner goes on; then the test the runner died in is counted.
TEST(Terminal, ADyingRunnersStandardErrorSurvivesTheRedraws)
{
    ProjectRoot root;
    std::string plan =
        "@test\nGBA Debug: :Nlasting\n@await release-0\nGBA Debug: :Pok\n"
        "@test\nGBA Debug: :Ncrashing\nGBA Debug: :Lsrc/crash.c:9\n"
        "@stderr executor: rom.elf: hung: no test result or exit within 600 frames, stopped\n"
        "@stderr-write symset exited with an error\n@exit-now 2\n";
    winsize window = {50, 100, 0, 0};
    Outcome result = run_in_terminal(root, plan, {"MAKEFLAGS=-j2", "NO_COLOR=1"},
                                     release_in_turn(root, {"symset exited with an error\n"}), window);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(replay(result.out, window.ws_col, window.ws_row),
              (std::vector<std::string>{
                  "executor: rom.elf: hung: no test result or exit within 600 frames, stopped",
                  "symset exited with an error",
                  "[0] lasting: ok",
                  "[1] crashing: runner exited with status 2",
                  "runner 1 exited with status 2 during test 'crashing'; its later tests did not run",
                  "",
                  "  FAILED tests:",
                  "  - src/crash.c:9 - crashing.",
                  "",
                  "- Tests FAILED :         1    Add TESTS='X' to run tests with the defined prefix.",
                  "- Tests PASSED:          1",
                  "- Tests TOTAL:           2",
              }))
        << result.out;
}

// What a runner's own process says of a failed set-up comes through the same pipe: here the
// patch tool is missing from the project root. The run's last line says where to run swarmrun.
TEST(Terminal, RunnersSetUpFailuresStayOnTheScreen)
{
    ProjectRoot root("");
    Outcome result = run_in_terminal(root, "@test\nGBA Debug: :Nonly\nGBA Debug: :Pyes\n", {"MAKEFLAGS=-j2"},
                                     [](const std::string &, pid_t, int) { return true; });
    EXPECT_EQ(result.status, 2);
    const std::string hint = "\nswarmrun: no tools/symset/symset to run in " + root.path.string() +
                             ": run swarmrun from the game's root, where tools/symset/symset must be\n";
    ASSERT_TRUE(result.out.ends_with(hint)) << result.out;
    std::vector<std::string> screen =
        replay(result.out.substr(0, result.out.size() - hint.size() + 1), width, 50);
    ASSERT_EQ(screen.size(), 6u) << result.out;
    std::sort(screen.begin(), screen.begin() + 4);
    EXPECT_EQ(screen, (std::vector<std::string>{
                          "execlp symset failed: No such file or directory",
                          "execlp symset failed: No such file or directory",
                          "symset exited with an error",
                          "symset exited with an error",
                          "",
                          "No tests found.",
                      }))
        << result.out;
}

// With the terminal's tostop mode, output to it from outside the foreground group stops the
// writer: a runner's error line must not stop the runner and leave the run waiting forever.
TEST(Terminal, RunnersWriteOnATerminalThatStopsOutputFromOutsideTheForeground)
{
    ProjectRoot root;
    Outcome result = run_in_terminal(
        root, "@test\n@stderr executor: a line of its own\nGBA Debug: :Nalpha\nGBA Debug: :PPASS\n", {},
        [](const std::string &, pid_t, int) { return true; }, {50, width, 0, 0}, TOSTOP);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("executor: a line of its own"), std::string::npos);
    EXPECT_NE(result.out.find("[0] alpha: PASS"), std::string::npos);
}

}  // namespace
