/*
 * Checks the start-up choices that need no ROM or running executor: the runner count, the digits
 * of an index and the terminal mode. Each function under test takes the environment's value or the
 * processor count as an argument, so the cases pass plain literals and leave the real environment
 * alone.
 */
#include "startup.h"

#include <gtest/gtest.h>

namespace {

// The job word counts only between spaces or the ends of the flags: "-j4x" leaves the default of
// 1, and "-j 8" is a bare -j that takes the processors.
struct RunnerCountCase {
    const char *makeflags;  // null: MAKEFLAGS absent
    uint32_t runners;
};

// With 6 processors online.
const RunnerCountCase runner_count_cases[] = {
    {nullptr, 1},
    {"", 1},
    {"k --no-print-directory", 1},
    {"-j8", 8},
    {" -j8", 8},
    {"k -j8 --jobserver-auth=3,4", 8},
    {"-j8 -j3", 8},
    {"-j", 6},
    {"k -j", 6},
    {"-j 8", 6},
    {"-j64", 32},
    {"-j32", 32},
    {"-j33", 32},
    {"-j0", 0},
    {"-j007", 7},
    {"-j4x", 1},
    {"x-j4", 1},
    {"k\t-j4", 1},
    {"-j4x -j3", 3},
    {"-j2147483648", 32},
    {"-j99999999999999999999999", 32},
    {"-j4294967297", 32},
    // make puts the command line's variable definitions after " -- "
    {" -- X=a\\ -j9", 1},
    {"k -j2 -- X=a\\ -j9", 2},
    {"k -- -j9", 1},
    {"-j3 --jobserver-auth=3,4 -- X=1", 3},
    {"k --- -j4", 4},
};

TEST(CountRunners, FromMakeflagsJobWord)
{
    for (const RunnerCountCase &c : runner_count_cases)
        EXPECT_EQ(count_runners(c.makeflags, 6), c.runners)
            << "MAKEFLAGS=" << (c.makeflags ? c.makeflags : "(absent)");
}

TEST(CountRunners, BareJobWordTakesProcessorsCapped)
{
    EXPECT_EQ(count_runners("-j", 1), 1u);
    EXPECT_EQ(count_runners("-j", 48), 32u);
    // sysconf could not tell
    EXPECT_EQ(count_runners("-j", -1), 32u);
}

TEST(CountDigits, WidestIndexPrinted)
{
    // The widest index is one below the count: 10 runners end at index 9, one digit, and 11 end at
    // index 10, two digits.
    const std::pair<uint32_t, int32_t> cases[] = {{0, 1},  {1, 1},  {2, 1},  {9, 1},
                                                  {10, 1}, {11, 2}, {31, 2}, {32, 2}};
    for (auto [runners, digits] : cases)
        EXPECT_EQ(count_digits(runners), digits) << runners;
}

TEST(ChooseTerminalMode, TerminalOrEmptyMakeTermout)
{
    EXPECT_TRUE(choose_terminal_mode(true, nullptr));
    EXPECT_TRUE(choose_terminal_mode(true, "/dev/pts/3"));
    EXPECT_TRUE(choose_terminal_mode(false, ""));
    // An absent variable differs from an empty one: only the empty one means a terminal.
    EXPECT_FALSE(choose_terminal_mode(false, nullptr));
    EXPECT_FALSE(choose_terminal_mode(false, "/dev/pts/3"));
    EXPECT_FALSE(choose_terminal_mode(false, "true"));
}

}  // namespace
