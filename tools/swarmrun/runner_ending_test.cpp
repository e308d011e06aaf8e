/*
 * Checks what is said about a runner's end and which exit status it leads to, from wait statuses
 * built with W_EXITCODE instead of real child processes. The same wait status is tried between
 * tests, with waiting_name, and inside a test, because that decides whether an exit counts as
 * unfinished work. The last tests cover the maximum taken over several runners and the longest
 * line.
 */
#include "runner_ending.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct EndingCase {
    const char *test_name;
    int wait_status;
    const char *line;  // null: nothing to say
};

// W_EXITCODE takes the exit status first and the signal second; one of them is 0 in each case. An
// empty test name differs from waiting_name, so it counts as being in a test.
const EndingCase ending_cases[] = {
    {waiting_name, W_EXITCODE(0, 0), nullptr},
    {"Battle: Coal Spit burns", W_EXITCODE(0, 0),
     "runner 7 exited with status 0 during test 'Battle: Coal Spit burns'; its later tests did not run"},
    // Between tests a non-zero status is the set-up's, which reported itself.
    {waiting_name, W_EXITCODE(2, 0), nullptr},
    {"Battle: Coal Spit burns", W_EXITCODE(2, 0),
     "runner 7 exited with status 2 during test 'Battle: Coal Spit burns'; its later tests did not run"},
    {waiting_name, W_EXITCODE(0, SIGKILL), "runner 7 killed by signal 9 (Killed)"},
    {"Battle: Coal Spit burns", W_EXITCODE(0, SIGSEGV),
     "runner 7 killed by signal 11 (Segmentation fault) during test 'Battle: Coal Spit burns'; its later "
     "tests did not run"},
    {"", W_EXITCODE(1, 0), "runner 7 exited with status 1 during test ''; its later tests did not run"},
};

TEST(FormatRunnerEnding, NamesTheTestARunnerDiedIn)
{
    for (const EndingCase &c : ending_cases) {
        char line[ending_line_capacity];
        bool said = format_runner_ending(line, 7, c.test_name, c.wait_status);
        // line is not filled in when nothing is said, so said is checked before it is read. The
        // same placeholder on both sides also keeps a null pointer out of std::string.
        EXPECT_EQ(said ? line : "(nothing)", std::string(c.line ? c.line : "(nothing)"))
            << c.test_name << " " << c.wait_status;
    }
}

// The result that the test a runner died in shows.
TEST(FormatDeath, TheExitStatusOrTheSignalAndItsName)
{
    // Unlike the ending line, this text has neither the runner's number nor the test's name.
    const std::pair<int, std::string> cases[] = {
        {W_EXITCODE(0, 0), "runner exited with status 0"},
        {W_EXITCODE(2, 0), "runner exited with status 2"},
        {W_EXITCODE(255, 0), "runner exited with status 255"},
        {W_EXITCODE(0, SIGKILL), "runner killed by signal 9 (Killed)"},
        {W_EXITCODE(0, SIGABRT), "runner killed by signal 6 (Aborted)"},
    };
    for (const auto &[wait_status, text] : cases) {
        char death[ending_line_capacity];
        format_death(death, wait_status);
        EXPECT_EQ(std::string(death), text);
    }
}

// The run's exit status is the highest that any runner's end asks for.
TEST(RunnerExitStatus, AsAShellReportsItAtLeast1ForAnUnfinishedTest)
{
    // A signal gives 128 plus its number: 9 gives 137 and 11 gives 139. An unfinished test raises
    // 0 to 1 but leaves 5 as it is.
    const struct {
        const char *test_name;
        int wait_status;
        int exit_status;
    } cases[] = {
        {waiting_name, W_EXITCODE(0, 0), 0},
        {waiting_name, W_EXITCODE(3, 0), 3},
        {"Battle: Coal Spit burns", W_EXITCODE(0, 0), 1},
        {"Battle: Coal Spit burns", W_EXITCODE(5, 0), 5},
        {waiting_name, W_EXITCODE(0, SIGKILL), 137},
        {"Battle: Coal Spit burns", W_EXITCODE(0, SIGSEGV), 139},
    };
    for (const auto &c : cases)
        EXPECT_EQ(runner_exit_status(c.test_name, c.wait_status), c.exit_status)
            << c.test_name << " " << c.wait_status;
}

// The exit status of a run that completes, from its runners' ends in any order.
TEST(RunnerExitStatus, TheRunTakesTheHighestOfItsRunners)
{
    // In the third case the runners ask for 3, 1 and 1, the middle one because its test "t" never
    // finished. The highest comes first there, so keeping the last status would fail the test.
    const struct {
        std::vector<std::pair<const char *, int>> ends;  // each runner's test and wait status
        int exit_status;
    } cases[] = {
        {{}, 0},
        {{{waiting_name, W_EXITCODE(0, 0)}, {waiting_name, W_EXITCODE(0, 0)}}, 0},
        {{{waiting_name, W_EXITCODE(3, 0)}, {"t", W_EXITCODE(0, 0)}, {waiting_name, W_EXITCODE(1, 0)}}, 3},
        {{{waiting_name, W_EXITCODE(0, SIGKILL)}, {waiting_name, W_EXITCODE(2, 0)}}, 137},
    };
    for (const auto &c : cases) {
        // Starts at 0, which is what a run without runners returns.
        ExitStatus run;
        // Only the test name and the wait status affect the result; the other fields are filler.
        for (uint32_t i = 0; i < c.ends.size(); i++)
            run.runner_ended({i, c.ends[i].first, "", "", {"", 0}}, c.ends[i].second, {"", 0});
        EXPECT_EQ(run.status, c.exit_status) << c.ends.size();
    }
}

TEST(FormatRunnerEnding, TheLongestTestNameFits)
{
    // name_capacity includes the terminating zero, so the longest name is one character shorter.
    std::string name(name_capacity - 1, 'n');
    char line[ending_line_capacity];
    // Stops here if nothing was written, as line would then be uninitialized.
    ASSERT_TRUE(format_runner_ending(line, 31, name.c_str(), W_EXITCODE(0, SIGABRT)));
    // snprintf cuts a line that is too long without failing, so the whole text is compared, down
    // to its last word.
    EXPECT_EQ(std::string(line), "runner 31 killed by signal 6 (Aborted) during test '" + name +
                                     "'; its later tests did not run");
}

}  // namespace
