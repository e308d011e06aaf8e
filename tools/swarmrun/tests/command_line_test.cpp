// swarmrun's command line, its environment and the fatal errors of start-up.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

// The path between the words is the one the tests pass as argv[0], so the expected text holds only
// while they start swarmrun under SWARMRUN_BIN. The macro must be a string literal, as it is
// joined to its neighbours at compile time.
const std::string usage = "usage " SWARMRUN_BIN " mgba-rom-test objcopy rom\n";

struct FatalCase {
    std::vector<std::string> args;  // after the program name
    std::string err;
};

TEST(CommandLine, UsageAndStartUpFailures)
{
    ProjectRoot root;
    std::string empty = root.write("empty.elf", "");
    // Ordered by how far start-up gets: too few arguments, then a ROM that cannot be opened,
    // mapped or read. An empty file opens, but mmap refuses a length of zero; a directory also
    // opens read-only and fails only at the read.
    const FatalCase cases[] = {
        {{}, usage},
        {{harness::executor}, usage},
        {{harness::executor, "objcopy"}, usage},
        {{harness::executor, "objcopy", "missing.elf"}, "open elffd failed: No such file or directory\n"},
        {{harness::executor, "objcopy", empty}, "mmap elffd failed: Invalid argument\n"},
        {{harness::executor, "objcopy", root.path}, "read elffd failed: Is a directory\n"},
    };
    for (const FatalCase &c : cases) {
        std::vector<std::string> argv = {SWARMRUN_BIN};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // No plan file is written in this test: each case must end before a runner would need one.
        Outcome result = run_program({.argv = argv, .cwd = root.path, .env = harness::environment("plan")});
        EXPECT_EQ(result.out, "") << c.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, 2) << c.err;
    }
}

const char one_test[] = "@test\nGBA Debug: :Nonly\nGBA Debug: :Pyes\n";

TEST(CommandLine, ObjcopyIsNeverReadAndAFourthArgumentIsIgnored)
{
    ProjectRoot root;
    Outcome result =
        run_program({.argv = {SWARMRUN_BIN, harness::executor, "/no/such/objcopy", harness::rom, "extra"},
                     .cwd = root.path,
                     .env = harness::environment(root.write("plan", one_test))});
    EXPECT_EQ(result.out,
              "[0] only: yes\n"
              "\n"
              "- Tests \e[32mPASSED\e[0m:          1\n"
              "- Tests \e[34mTOTAL\e[0m:           1\n"
              "\n");
    EXPECT_EQ(result.status, 0);
}

// Eight tests over the runners: test k shows up as runner k % n.
std::string eight_tests()
{
    std::string plan;
    for (int k = 0; k < 8; k++)
        plan += "@test\nGBA Debug: :Nt" + std::to_string(k) + "\nGBA Debug: :P\n";
    return plan;
}

TEST(CommandLine, RunnerCountFromMakeflags)
{
    // The index shown for t7 is 7 % n, which tells the counts apart: -j3 gives 1, a single runner
    // gives 0. For the huge count, index 7 itself means more than seven runners, and the padding
    // to two digits shows that the total is wider than one digit.
    const std::pair<std::string, std::string> cases[] = {
        {"", "[0] t7: \n"},
        {"MAKEFLAGS=k", "[0] t7: \n"},
        {"MAKEFLAGS=k -j4x", "[0] t7: \n"},
        {"MAKEFLAGS=k -j3 --jobserver-auth=3,4", "[1] t7: \n"},
        {"MAKEFLAGS=-j99999999999", "[07] t7: \n"},
    };
    for (const auto &[makeflags, last_test] : cases) {
        ProjectRoot root;
        // An empty string here means no MAKEFLAGS entry is added at all, rather than one with an
        // empty value.
        Outcome result = harness::run_plan(
            root, eight_tests(), makeflags.empty() ? std::vector<std::string>{} : std::vector{makeflags});
        EXPECT_NE(result.out.find(last_test), std::string::npos) << makeflags << "\n" << result.out;
        EXPECT_EQ(result.status, 0) << makeflags;
    }
}

// As the game's build runs it, under make with its own command line.
TEST(CommandLine, RunnerCountUnderMake)
{
    // Each string is one argument to make, so "X=a -j9" reaches it whole, as a variable definition
    // whose value contains a space.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"-j4", "check"}, 4},
        // A -j inside a variable's value on make's command line is no job count.
        {{"X=a -j9", "check"}, 1},
        {{"-j2", "X=a -j9", "check"}, 2},
    };
    for (const auto &[make_args, runners] : cases) {
        ProjectRoot root;
        std::string plan = root.write("plan", eight_tests());
        // The recipe line must start with a tab, and its @ keeps make from echoing the command
        // into the output. The plan reaches swarmrun through the environment that make passes on.
        root.write("Makefile",
                   "check:\n\t@" SWARMRUN_BIN " " + harness::executor + " objcopy " + harness::rom + "\n");
        std::vector<std::string> argv = {"/usr/bin/make"};
        argv.insert(argv.end(), make_args.begin(), make_args.end());
        Outcome result = run_program({.argv = argv, .cwd = root.path, .env = harness::environment(plan)});
        // All eight lines are checked, as t7 alone would not tell one runner from seven. With four
        // runners, t5 must appear as "[1] t5".
        for (int k = 0; k < 8; k++) {
            std::string line = "[" + std::to_string(k % runners) + "] t" + std::to_string(k) + ": \n";
            EXPECT_NE(result.out.find(line), std::string::npos) << make_args[0] << ": " << line << result.out;
        }
        EXPECT_EQ(result.status, 0) << make_args[0] << ": " << result.err;
    }
}

// MAKE_TERMOUT, empty, asks for terminal mode, whose first redraw needs a terminal.
TEST(CommandLine, EmptyMakeTermoutWithoutTerminal)
{
    ProjectRoot root;
    Outcome result = harness::run_plan(root, one_test, {"MAKE_TERMOUT="});
    EXPECT_EQ(result.out, "[0] WAITING...\n");
    EXPECT_EQ(result.err, "ioctl TIOCGWINSZ failed: Inappropriate ioctl for device\n");
    EXPECT_EQ(result.status, 2);

    // A value that is not empty leaves swarmrun printing plain result lines, even though its
    // output is no terminal here. The 14 characters compared are the whole first line with its
    // newline.
    result = harness::run_plan(root, one_test, {"MAKE_TERMOUT=/dev/pts/0"});
    EXPECT_EQ(result.out.substr(0, 14), "[0] only: yes\n");
    EXPECT_EQ(result.status, 0);
}

}  // namespace
