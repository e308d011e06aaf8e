#include "runner_ending.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>

#include "runner.h"

namespace {

struct EndingCase {
    const char *test_name;
    int wait_status;
    const char *line;  // null: nothing to say
};

const EndingCase ending_cases[] = {
    {waiting_name, W_EXITCODE(0, 0), nullptr},
    {"Battle: Coal Spit burns", W_EXITCODE(0, 0),
     "runner 7 exited with status 0 during test 'Battle: Coal Spit burns'"},
    // Between tests a non-zero status is the set-up's, which reported itself.
    {waiting_name, W_EXITCODE(2, 0), nullptr},
    {"Battle: Coal Spit burns", W_EXITCODE(2, 0),
     "runner 7 exited with status 2 during test 'Battle: Coal Spit burns'"},
    {waiting_name, W_EXITCODE(0, SIGKILL), "runner 7 killed by signal 9 (Killed)"},
    {"Battle: Coal Spit burns", W_EXITCODE(0, SIGSEGV),
     "runner 7 killed by signal 11 (Segmentation fault) during test 'Battle: Coal Spit burns'"},
    {"", W_EXITCODE(1, 0), "runner 7 exited with status 1 during test ''"},
};

TEST(FormatRunnerEnding, NamesTheTestARunnerDiedIn)
{
    for (const EndingCase &c : ending_cases) {
        char line[ending_line_capacity];
        bool said = format_runner_ending(line, 7, c.test_name, c.wait_status);
        EXPECT_EQ(said ? line : "(nothing)", std::string(c.line ? c.line : "(nothing)"))
            << c.test_name << " " << c.wait_status;
    }
}

TEST(FormatRunnerEnding, TheLongestTestNameFits)
{
    std::string name(name_capacity - 1, 'n');
    char line[ending_line_capacity];
    ASSERT_TRUE(format_runner_ending(line, 31, name.c_str(), W_EXITCODE(0, SIGABRT)));
    EXPECT_EQ(std::string(line), "runner 31 killed by signal 6 (Aborted) during test '" + name + "'");
}

}  // namespace
