// What a completed run prints in plain mode, and its exit status.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "harness.h"

namespace {

using harness::run_plan;

// Five @test blocks give six results, because the third block sends both a K and a T line.
// Together they use the letters F, P, K, T, U and A once each, so every counter in the summary is
// exactly 1 and the total is 6.
TEST(Output, OneRunnerPlainModeExact)
{
    ProjectRoot root;
    // No MAKEFLAGS is passed here, and the expected text has a single runner, [0]. With one runner
    // the order of all lines is fixed, so the whole output can be compared as one string.
    Outcome result = run_plan(root,
                              "starting up\n"
                              "@test\n"
                              "GBA Debug: :Nalpha\n"
                              "GBA Debug: :Lsrc/alpha.c:10\n"
                              "GBA: buffer at <0x2000010>, caller <0x8000120>\n"
                              "plain line, shown at once\n"
                              "GBA Debug: frame 3\n"
                              "GBA Debug: :Fexpected 1, got 2\n"
                              "@test\n"
                              "GBA Debug: :Nbeta\n"
                              "GBA Debug: :Lsrc/beta.c:20\n"
                              "GBA Debug: :P\n"
                              "@test\n"
                              "GBA Debug: :Ngamma\n"
                              "GBA Debug: :Kstill broken\n"
                              "GBA Debug: :Ttodo\n"
                              "@test\n"
                              "GBA Debug: :Ndelta\n"
                              "GBA Debug: :Lsrc/delta.c:40\n"
                              "GBA Debug: :Upasses now\n"
                              "@test\n"
                              "GBA Debug: :Nepsilon\n"
                              "GBA Debug: :Lsrc/epsilon.c:50\n"
                              "GBA Debug: :Askipped\n"
                              "GBA: left over at <0x8000100>\n"
                              "@write last words, no line feed");
    // Text after "GBA: " or "GBA Debug: " is held back until the test's result and printed below
    // it, while a line without such a prefix overtakes it. That is why "plain line" comes before
    // alpha although the buffer line was sent first. Names replace addresses when a result
    // releases the text: 0x8000120 becomes TestFunc+0x20. The left-over line has no result after
    // it and keeps its raw address. The name is used up by the first result, so the T after
    // gamma's K shows WAITING... instead. The unfinished last line gains a line feed.
    EXPECT_EQ(result.out,
              "starting up\n"
              "plain line, shown at once\n"
              "[0] alpha: expected 1, got 2\n"
              "buffer at <gTestBuffer>, caller <TestFunc+0x20>\n"
              "frame 3\n"
              "[0] beta: \n"
              "[0] gamma: still broken\n"
              "[0] WAITING...: todo\n"
              "[0] delta: passes now\n"
              "[0] epsilon: skipped\n"
              "left over at <0x8000100>\n"
              "last words, no line feed\n"
              "\n  \e[31mFAILED\e[0m tests:\n"
              "  - \e[31msrc/alpha.c:10\e[0m - alpha.\n"
              "\n  Tests with \e[33mASSUMPTIONS_FAILED\e[0m:\n"
              "  - \e[33msrc/epsilon.c:50\e[0m - epsilon.\n"
              "\n  \e[33mKNOWN_FAILING\e[0m tests \e[32mPASSING\e[0m:\n"
              "  - \e[32msrc/delta.c:40\e[0m - delta.\n"
              "\n"
              "- Tests \e[31mFAILED\e[0m :         1    Add TESTS='X' to run tests with the defined "
              "prefix.\n"
              "- Tests \e[33mKNOWN_FAILING\e[0m:   1\n"
              "- \e[33mASSUMPTIONS_FAILED\e[0m:    1\n"
              "- Tests \e[33mTO_DO\e[0m:           1\n"
              "- \e[32mKNOWN_FAILING_PASSING\e[0m: 1   \e[33mPlease remove KNOWN_FAILING if these "
              "tests intentionally PASS\e[0m\n"
              "- Tests \e[32mPASSED\e[0m:          1\n"
              "- Tests \e[34mTOTAL\e[0m:           6\n"
              "\n");
    EXPECT_EQ(result.err, "");
    // One test failed, yet the status is 0: a failed test does not by itself change the status,
    // which follows from how the runners end.
    EXPECT_EQ(result.status, 0);
}

// Result lines with the lines printed after them, by the runner index of their prefix.
std::map<std::string, std::vector<std::string>> results_by_runner(const std::string &out)
{
    std::map<std::string, std::vector<std::string>> results;
    // Points at the list of the latest result line. References into a std::map survive later
    // insertions, so it stays valid when another runner's key is added. It is null until the first
    // result, and lines before that are dropped.
    std::vector<std::string> *current = nullptr;
    std::istringstream lines(out);
    // The summary starts after the first empty line.
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        // The size check keeps line[2] in range. Only one-digit indexes match: in "[10] x" the
        // third character is '0', so that line would be joined to the previous result. Callers
        // must therefore stay at ten runners or fewer.
        if (line.size() > 3 && line[0] == '[' && line[2] == ']') {
            // The key is the prefix with its brackets, such as "[0]", and the first use of a key
            // creates its empty list.
            current = &results[line.substr(0, 3)];
            current->push_back(line);
        } else if (current) {
            // "[0] t0: r0" followed by "log of t0" becomes "[0] t0: r0|log of t0". A following
            // line carries no index, so it is credited to the result just above it. If runners'
            // blocks were mixed together, the text would land on the wrong entry and the
            // comparison would fail.
            current->back() += "|" + line;
        }
    }
    return results;
}

// Test k is played by runner k % 3, whose ROM copy the patch tool gave that index.
TEST(Output, SeveralRunnersKeepEachRunnersOrder)
{
    ProjectRoot root;
    std::string plan;
    // Nine tests give three to each runner. Only t4 fails, and 4 % 3 puts it on runner 1.
    for (int k = 0; k < 9; k++)
        plan += "@test\nGBA Debug: :Nt" + std::to_string(k) + "\nGBA: log of t" + std::to_string(k) +
                "\nGBA Debug: :" + (k == 4 ? "F" : "P") + "r" + std::to_string(k) + "\n";
    // Two runners end with different non-zero statuses, 3 and 1, to show which one the run takes
    // over.
    plan += "@exit 1 3\n@exit 2 1\n";
    Outcome result = run_plan(root, plan, {"MAKEFLAGS=-j3"});
    // Grouping by runner leaves the interleaving between runners open, which varies from run to
    // run, but still fixes the order within each runner and the log line under its own result.
    std::map<std::string, std::vector<std::string>> expected = {
        {"[0]", {"[0] t0: r0|log of t0", "[0] t3: r3|log of t3", "[0] t6: r6|log of t6"}},
        {"[1]", {"[1] t1: r1|log of t1", "[1] t4: r4|log of t4", "[1] t7: r7|log of t7"}},
        {"[2]", {"[2] t2: r2|log of t2", "[2] t5: r5|log of t5", "[2] t8: r8|log of t8"}},
    };
    EXPECT_EQ(results_by_runner(result.out), expected);
    // No test sent an L line, so the position between the colour codes is empty. Counters that are
    // zero, such as TO_DO, have no line in the summary.
    EXPECT_NE(result.out.find("\n\n  \e[31mFAILED\e[0m tests:\n"
                              "  - \e[31m\e[0m - t4.\n"
                              "\n"
                              "- Tests \e[31mFAILED\e[0m :         1    Add TESTS='X' to run tests "
                              "with the defined prefix.\n"
                              "- Tests \e[32mPASSED\e[0m:          8\n"
                              "- Tests \e[34mTOTAL\e[0m:           9\n"
                              "\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.err, "");
    // The highest of the runners' statuses 0, 3 and 1.
    EXPECT_EQ(result.status, 3);
}

// The failure list is cut at fifty entries and goes runner by runner, not in test order or order
// of arrival.
TEST(Output, FailuresOfTwoRunnersListFirstFiftyInRunnerOrder)
{
    ProjectRoot root;
    // Runner 0 plays the even tests: 30 failures, then 40 passes; runner 1 fails all 70.
    std::string plan;
    for (int k = 0; k < 140; k++) {
        // Odd k belongs to runner 1 and fails throughout. Even k fails below 60, which is 30
        // tests, so 30 + 70 = 100 fail and 40 pass.
        bool fails = k % 2 == 1 || k < 60;
        plan += "@test\nGBA Debug: :Nt" + std::to_string(k) + "\nGBA Debug: :Lt.c:" + std::to_string(k) +
                "\nGBA Debug: :" + (fails ? "F" : "P") + "\n";
    }
    Outcome result = run_plan(root, plan, {"MAKEFLAGS=-j2"});
    std::string list = "\n  \e[31mFAILED\e[0m tests:\n";
    // Runner 0's failures come first and all fit: k = 0, 2, ... 58 makes 30 entries.
    for (int k = 0; k < 60; k += 2)
        list += "  - \e[31mt.c:" + std::to_string(k) + "\e[0m - t" + std::to_string(k) + ".\n";
    // Runner 1 fills the 20 places that remain, k = 1, 3, ... 39.
    for (int k = 1; k < 40; k += 2)
        list += "  - \e[31mt.c:" + std::to_string(k) + "\e[0m - t" + std::to_string(k) + ".\n";
    // 100 failures less the 50 listed leaves "and 50 more...", while the counters below still
    // cover all 140 tests.
    list +=
        "  - \e[31mand 50 more...\e[0m\n"
        "\n"
        "- Tests \e[31mFAILED\e[0m :         100    Add TESTS='X' to run tests with the "
        "defined prefix.\n"
        "- Tests \e[32mPASSED\e[0m:          40\n"
        "- Tests \e[34mTOTAL\e[0m:           140\n"
        "\n";
    // Must stop the test when it fails: with a shorter output the unsigned subtraction below would
    // wrap around and substr would throw.
    ASSERT_GE(result.out.size(), list.size());
    // Only the end is compared, because the result lines of the two runners above it may
    // interleave in any order.
    EXPECT_EQ(result.out.substr(result.out.size() - list.size()), list);
    EXPECT_EQ(result.status, 0);
}

struct EndingCase {
    std::string directives;  // how the two runners end
    // Expected status of swarmrun itself, not of a runner.
    int status;
    std::string err;
};

// The run's status is the highest among its runners, where a runner killed by a signal counts as
// 128 plus the signal number.
TEST(Output, ExitStatusOfTheRun)
{
    // Signal 9 gives 128 + 9 = 137 and signal 15 gives 143, which beats an exit status of 3. In
    // the last case 200 beats 137, yet the kill is still reported. Plain non-zero exits print
    // nothing on standard error.
    const EndingCase cases[] = {
        {"", 0, ""},
        {"@exit 0 1\n@exit 1 4\n", 4, ""},
        {"@kill 1 9\n", 137, "runner 1 killed by signal 9 (Killed)\n"},
        {"@exit 0 3\n@kill 1 15\n", 143, "runner 1 killed by signal 15 (Terminated)\n"},
        {"@exit 0 200\n@kill 1 9\n", 200, "runner 1 killed by signal 9 (Killed)\n"},
    };
    for (const EndingCase &c : cases) {
        ProjectRoot root;
        // Runner 0 gets the failing test a and runner 1 the passing test b. Both have results
        // before their runners end, so the kill messages name no test.
        Outcome result = run_plan(root,
                                  "@test\nGBA Debug: :Na\nGBA Debug: :Fno\n"
                                  "@test\nGBA Debug: :Nb\nGBA Debug: :Pyes\n" +
                                      c.directives,
                                  {"MAKEFLAGS=-j2"});
        EXPECT_EQ(result.status, c.status) << c.directives;
        EXPECT_EQ(result.err, c.err) << c.directives;
        // However the runners end, both results must still be counted.
        EXPECT_NE(result.out.find("- Tests \e[34mTOTAL\e[0m:           2\n"), std::string::npos)
            << c.directives;
    }
}

struct DeathCase {
    std::string test_b;      // runner 1's only test, after its N line
    std::string directives;  // how runner 1 ends
    // Runner 0 ends normally in every case, so this comes from runner 1 alone.
    int status;
    std::string err;
};

// A runner that dies in the middle of a test is named with that test: its tests never all ran.
TEST(Output, RunnerThatDiesDuringATestIsNamed)
{
    // Signal 6 gives 128 + 6 = 134. A status of 0 in the middle of a test is raised to 1, so the
    // run cannot pass for a success.
    const DeathCase cases[] = {
        {"", "@exit 1 2\n", 2,
         "runner 1 exited with status 2 during test 'b'; its later tests did not run\n"},
        {"", "@kill 1 6\n", 134,
         "runner 1 killed by signal 6 (Aborted) during test 'b'; its later tests did not run\n"},
        // A test that ended its runner with status 0 still never finished.
        {"", "", 1, "runner 1 exited with status 0 during test 'b'; its later tests did not run\n"},
        // Between tests a non-zero status is named by no line.
        {"GBA Debug: :Pyes\n", "@exit 1 3\n", 3, ""},
    };
    for (const DeathCase &c : cases) {
        ProjectRoot root;
        // With an empty test_b, test b has a name but no result when its runner ends, which is
        // what marks it as interrupted.
        Outcome result = run_plan(root,
                                  "@test\nGBA Debug: :Na\nGBA Debug: :Pyes\n"
                                  "@test\nGBA Debug: :Nb\n" +
                                      c.test_b + c.directives,
                                  {"MAKEFLAGS=-j2"});
        EXPECT_EQ(result.status, c.status) << c.directives;
        EXPECT_EQ(result.err, c.err) << c.directives;
    }
}

// An emulator that dies in a test: the death as the test's result, its held-back output, then
// its last words without a line feed, as they came, before the summary that counts it failed.
TEST(Output, LastWordsOfARunnerThatDies)
{
    ProjectRoot root;
    Outcome result = run_plan(root,
                              "@test\nGBA Debug: :Na\nGBA Debug: :Pyes\n"
                              "@test\nGBA Debug: :Nb\nGBA: frame 12 at <0x8000120>\n"
                              "@write emulator: data abort at <0x8000120>\n"
                              "@kill 1 6\n",
                              {"MAKEFLAGS=-j2"});
    // The death stands in for b's missing result and releases the held-back text, but 0x8000120
    // stays a number here, unlike text released by a result the ROM sent. No L line was sent, so
    // b's position in the list is empty.
    EXPECT_EQ(result.out,
              "[0] a: yes\n"
              "[1] b: runner killed by signal 6 (Aborted)\n"
              "frame 12 at <0x8000120>\n"
              "emulator: data abort at <0x8000120>\n"
              "\n  \e[31mFAILED\e[0m tests:\n"
              "  - \e[31m\e[0m - b.\n"
              "\n"
              "- Tests \e[31mFAILED\e[0m :         1    Add TESTS='X' to run tests with the defined prefix.\n"
              "- Tests \e[32mPASSED\e[0m:          1\n"
              "- Tests \e[34mTOTAL\e[0m:           2\n"
              "\n");
    EXPECT_EQ(result.err,
              "runner 1 killed by signal 6 (Aborted) during test 'b'; its later tests did not run\n");
    EXPECT_EQ(result.status, 134);
}

// With -j0 nothing plays the plan, so its test leaves no trace, and an empty run still counts as a
// success.
TEST(Output, ZeroRunnersFindNoTests)
{
    ProjectRoot root;
    Outcome result = run_plan(root, "@test\nGBA Debug: :Pyes\n", {"MAKEFLAGS=-j0"});
    EXPECT_EQ(result.out, "\nNo tests found.\n\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

TEST(Output, RunnersThatReportNoResultFindNoTests)
{
    ProjectRoot root;
    Outcome result = run_plan(root, "GBA: booting\n", {"MAKEFLAGS=-j2"});
    // Text outside a @test block is played by both runners, hence "booting" twice. It is held back
    // at first and comes out when each runner ends without a result. The two lines are equal, so
    // their order does not matter.
    EXPECT_EQ(result.out, "booting\nbooting\n\nNo tests found.\n\n");
    EXPECT_EQ(result.status, 0);
}

// Runners that write much more than a pipe holds and exit at once: the rest of each pipe is
// read after its hang-up.
TEST(Output, NoLineLostWhenRunnersExitAtOnce)
{
    ProjectRoot root;
    // Four tests, one per runner, repeated 3000 times: 12000 in all.
    const int tests = 4 * 3000;
    std::string plan = "@repeat 3000\n";
    for (int k = 0; k < 4; k++)
        plan += "@test\nGBA Debug: :Ntest_of_runner_" + std::to_string(k) +
                "\nGBA: log line\nGBA Debug: :Pdone\n";
    Outcome result = run_plan(root, plan, {"MAKEFLAGS=-j4"});
    std::map<std::string, std::vector<std::string>> results = results_by_runner(result.out);
    ASSERT_EQ(results.size(), 4u);
    for (int k = 0; k < 4; k++) {
        std::string index = "[" + std::to_string(k) + "]";
        // Each runner must show 12000 / 4 = 3000 identical entries, so a single lost or misplaced
        // line changes the count or an entry.
        std::vector<std::string> expected(tests / 4,
                                          index + " test_of_runner_" + std::to_string(k) + ": done|log line");
        EXPECT_EQ(results[index], expected) << index;
    }
    EXPECT_NE(result.out.find("- Tests \e[34mTOTAL\e[0m:           12000\n"), std::string::npos);
    EXPECT_EQ(result.status, 0);
}

// A build that relinks the ROM rewrites the file in place while the runners run: the symbol
// names still come from the ROM as it was at the start.
TEST(Output, RomRewrittenDuringTheRun)
{
    ProjectRoot root;
    std::filesystem::path rom = root.path / "rom.elf";
    // The test empties this file later, so it works on its own copy and leaves the shared ROM
    // intact.
    std::filesystem::copy_file(harness::rom, rom);
    std::string plan;
    // "ready" has no GBA prefix and is therefore shown at once, before the wait. The address comes
    // after the wait, so its name has to be looked up when the ROM is already empty.
    for (const char *name : {"alpha", "beta"})
        plan += std::string("@test\nGBA Debug: :N") + name +
                "\nready\n@await rewritten\nGBA: caller <0x8000120>\nGBA Debug: :Pok\n";
    // Started as a process rather than through run_plan, which returns only a finished run, since
    // the file has to change halfway.
    Process swarmrun({.argv = {SWARMRUN_BIN, harness::executor, "objcopy", rom},
                      .cwd = root.path,
                      .env = harness::environment(root.write("plan", plan), {"MAKEFLAGS=-j2"})});
    // Two "ready" lines mean that both runners have got as far as their wait. Emptying the ROM
    // earlier could disturb their set-up.
    swarmrun.read_until("ready\n", 2);
    // The process ids must be taken while the runners are alive, for the clean-up check at the
    // end.
    std::vector<pid_t> runners = harness::children_of(swarmrun.pid);
    ASSERT_EQ(runners.size(), 2u);
    // Shortens the same file instead of putting a new one in its place, so even a handle or
    // mapping opened earlier would find no content.
    std::filesystem::resize_file(rom, 0);
    // Releases the waiting runners, and so must come after the ROM has been emptied.
    root.write("rewritten", "");
    Outcome result = swarmrun.finish();
    EXPECT_EQ(results_by_runner(result.out), (std::map<std::string, std::vector<std::string>>{
                                                 {"[0]", {"[0] alpha: ok|caller <TestFunc+0x20>"}},
                                                 {"[1]", {"[1] beta: ok|caller <TestFunc+0x20>"}},
                                             }));
    EXPECT_NE(result.out.find("- Tests \e[34mTOTAL\e[0m:           2\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    harness::expect_cleaned_up(runners, "the ROM was rewritten");
}

}  // namespace
