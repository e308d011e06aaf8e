// The executor's frame limit from the environment, ROMTEST_FRAME_LIMIT, since swarmrun's
// command line for it is fixed and its runners inherit its environment: -F wins over it,
// an empty value keeps the default, and a value that is no frame count is an error.

#include "swarm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string executor = EXECUTOR_BIN;

TEST(FrameLimit, ComesFromTheEnvironmentUnlessGivenMinusF)
{
    const std::string hang = ROM_DIR "/hang.elf";
    const std::string hung = executor + ": " + hang + ": hung: no test result or exit within ";
    const std::string not_a_count = executor + ": ROMTEST_FRAME_LIMIT needs a frame count above 0, not ";
    const struct {
        std::vector<std::string> args;
        std::string limit;  // ROMTEST_FRAME_LIMIT's value
        std::string err;
        int status;
    } cases[] = {
        {{hang}, "30", hung + "30 frames, stopped\n", 2},
        {{"-F", "20", hang}, "30", hung + "20 frames, stopped\n", 2},
        {{"-F", "20", hang}, "x", hung + "20 frames, stopped\n", 2},
        {{hang}, "x", not_a_count + "'x'\n", 2},
        {{hang}, "0", not_a_count + "'0'\n", 2},
        {{hang}, "30 frames", not_a_count + "'30 frames'\n", 2},
        {{ROM_DIR "/levels.elf"}, "", "", 7},  // empty: the default limit, far beyond this short run
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args) + " ROMTEST_FRAME_LIMIT=" + c.limit);
        std::vector<std::string> argv = {"/usr/bin/timeout", "120", executor, "-l0", "-Rr0"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Outcome run = run_program({.argv = argv, .env = {"ROMTEST_FRAME_LIMIT=" + c.limit}});
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
    }
}

}  // namespace
