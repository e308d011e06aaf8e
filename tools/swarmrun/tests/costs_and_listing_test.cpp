// What swarmrun asks of the executor beyond the protocol, with the stand-in: the list of the
// selected tests before the run (SWARMRUN_TESTS, SWARMRUN_LIST, SWARMRUN_SLOWEST,
// SWARMRUN_BUDGET), and each test's cost and each share's size, which the executor tells only
// when the run reads them (ROMTEST_COSTS).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace {

using harness::run_plan;

const std::string one_plan = "@test\nGBA Debug: :Nonly\nGBA Debug: :Pyes\n";

// Eight tests, t0 to t7, each at line k + 1 of t.c, costing 100 times its number of cycles.
std::string eight_costed_tests()
{
    std::string plan = "romtest: share 8\n";
    for (int k = 0; k < 8; k++)
        plan += "@test\nGBA Debug: :Nt" + std::to_string(k) + "\nGBA Debug: :Lt.c:" + std::to_string(k + 1) +
                "\nromtest: cycles " + std::to_string(100 * k) + "\nGBA Debug: :PPASS\n";
    return plan;
}

TEST(Listing, ListsTheShardsShareAndRunsNothing)
{
    ProjectRoot root;
    const struct {
        std::vector<std::string> env;
        std::string out;
    } cases[] = {
        {{"MAKEFLAGS=-j2"},
         "t.c:1: t0\nt.c:2: t1\nt.c:3: t2\nt.c:4: t3\nt.c:5: t4\nt.c:6: t5\nt.c:7: t6\nt.c:8: t7\n"},
        // Runners 2 and 3 of four: the third and fourth of every four tests.
        {{"MAKEFLAGS=-j2", "SWARMRUN_SHARD=2/2"}, "t.c:3: t2\nt.c:4: t3\nt.c:7: t6\nt.c:8: t7\n"},
        {{"MAKEFLAGS=-j3", "SWARMRUN_SHARD=3/3"}, "t.c:7: t6\nt.c:8: t7\n"},
        {{"MAKEFLAGS=-j0"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.env));
        std::vector<std::string> env = c.env;
        env.push_back("SWARMRUN_LIST=1");
        Outcome run = run_plan(root, eight_costed_tests(), env);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// The list decides before anything runs: a selection that keeps nothing, and an executor that
// cannot list, end the run with one line and status 2.
TEST(Listing, RefusesWhatCannotRunBeforeAnythingRuns)
{
    ProjectRoot root;
    const std::string refusing =
        root.script("refusing", "echo \"$0: $2: no tests to list here\" >&2\nexit 3\n");
    const std::string silent = root.script("silent", "exit 4\n");
    const std::string garbled = root.script("garbled", "echo 'not a list'\n");
    const struct {
        std::string executor;
        std::string plan;
        std::vector<std::string> env;
        std::string err;
    } cases[] = {
        {harness::executor,
         "",
         {"SWARMRUN_TESTS=battle_x* -y"},
         "swarmrun: SWARMRUN_TESTS='battle_x* -y' matches no test of " + harness::rom + "\n"},
        {refusing,
         one_plan,
         {"SWARMRUN_TESTS=t"},
         "swarmrun: SWARMRUN_TESTS: " + refusing + ": " + harness::rom + ": no tests to list here\n"},
        {refusing,
         one_plan,
         {"SWARMRUN_LIST=1"},
         "swarmrun: SWARMRUN_LIST: " + refusing + ": " + harness::rom + ": no tests to list here\n"},
        {refusing,
         one_plan,
         {"SWARMRUN_BUDGET=100"},
         "swarmrun: SWARMRUN_BUDGET: " + refusing + ": " + harness::rom + ": no tests to list here\n"},
        {silent,
         one_plan,
         {"SWARMRUN_SLOWEST=3"},
         "swarmrun: SWARMRUN_SLOWEST: " + silent + " --list exited with status 4\n"},
        {garbled,
         one_plan,
         {"SWARMRUN_TESTS=t"},
         "swarmrun: SWARMRUN_TESTS: " + garbled + " --list: 'not a list' is no test of a list\n"},
        {harness::executor,
         one_plan,
         {"SWARMRUN_SLOWEST=none"},
         "swarmrun: SWARMRUN_SLOWEST needs a number of tests above 0, not 'none'\n"},
        {harness::executor,
         one_plan,
         {"SWARMRUN_BUDGET=0"},
         "swarmrun: SWARMRUN_BUDGET needs a number of cycles above 0, not '0'\n"},
        {harness::executor,
         one_plan,
         {"SWARMRUN_BUDGET=99999999999999999999"},
         "swarmrun: SWARMRUN_BUDGET needs a number of cycles above 0, not '99999999999999999999'\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.err);
        Outcome run = Process({.argv = {SWARMRUN_BIN, c.executor, "objcopy", harness::rom},
                               .cwd = root.path,
                               .env = harness::environment(root.write("plan", c.plan), c.env)})
                          .finish();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, 2);
    }
}

// Blanks and commas alone select nothing: the run is as without the variable.
TEST(Listing, ASelectionWithoutWordsAsksNothing)
{
    ProjectRoot root;
    for (const char *value : {"", " ", " , "}) {
        Outcome run = run_plan(root, one_plan, {std::string("SWARMRUN_TESTS=") + value});
        EXPECT_EQ(run.out,
                  "[0] only: yes\n\n- Tests \e[32mPASSED\e[0m:          1\n- Tests \e[34mTOTAL\e[0m:         "
                  "  1\n\n");
        EXPECT_EQ(run.status, 0);
    }
}

// The executor is asked for its lines only when the run reads them, whatever the caller's
// environment holds; they are then read and never shown.
TEST(Costs, TheExecutorIsAskedOnlyWhenTheRunReadsThem)
{
    ProjectRoot root;
    const std::string plan = "@test\nGBA Debug: :Nonly\n@environment ROMTEST_COSTS\nGBA Debug: :Pyes\n";
    Outcome plain = run_plan(root, plan, {"ROMTEST_COSTS=1"});
    EXPECT_NE(plain.out.find("ROMTEST_COSTS unset\n"), std::string::npos) << plain.out;
    Outcome reported = run_plan(root, plan, {"SWARMRUN_JUNIT=report.xml"});
    EXPECT_NE(reported.out.find("ROMTEST_COSTS=1\n"), std::string::npos) << reported.out;

    Outcome read = run_plan(root, eight_costed_tests(), {"MAKEFLAGS=-j3", "SWARMRUN_JUNIT=report.xml"});
    EXPECT_EQ(read.out.find("romtest:"), std::string::npos) << read.out;
    EXPECT_EQ(read.status, 0);
    std::string report = read_file(root.path / "report.xml");
    EXPECT_NE(report.find("<testcase name=\"t7\" classname=\"t.c\" file=\"t.c\" line=\"8\" time=\""),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("      <properties>\n        <property name=\"cycles\" value=\"700\"/>\n"
                          "        <property name=\"emulated_ms\" value=\"0.042\"/>\n      </properties>\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report_lines(root.path / "report.xml")[0], "tests=8 failures=0 errors=0 skipped=0");
}

// The costliest tests after the summary, costliest first, those of one cost by name; a test
// without a cost (its runner died) is not among them.
TEST(Costs, TheSlowestTestsFollowTheSummary)
{
    ProjectRoot root;
    std::string plan =
        eight_costed_tests() + "@test\nGBA Debug: :Nu\nromtest: cycles 700\nGBA Debug: :FFAIL\n";
    Outcome run = run_plan(root, plan, {"MAKEFLAGS=-j2", "SWARMRUN_SLOWEST=3", "NO_COLOR=1"});
    EXPECT_EQ(run.status, 0);
    const std::string summary_end = "- Tests TOTAL:           9\n\n";
    ASSERT_NE(run.out.find(summary_end), std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(run.out.find(summary_end) + summary_end.size()),
              "  The 3 costliest tests, in emulated time:\n"
              "  -      0.042 ms          700 cycles  t7  t.c:8\n"
              "  -      0.042 ms          700 cycles  u  \n"
              "  -      0.036 ms          600 cycles  t6  t.c:7\n"
              "\n");
    // More asked than there are: all of them.
    Outcome all = run_plan(root, "@test\nGBA Debug: :Nonly\nromtest: cycles 5\nGBA Debug: :P\n",
                           {"SWARMRUN_SLOWEST=10"});
    EXPECT_TRUE(
        all.out.ends_with("  The 1 costliest tests, in emulated time:\n"
                          "  -      0.000 ms            5 cycles  only  \n\n"))
        << all.out;
}

}  // namespace
