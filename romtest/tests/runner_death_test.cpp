// swarmrun over a ROM whose crashing test the executor cannot isolate: the kit's crashing test
// under a runner of the game's own, which sends none of the kit's markers. The executor stops
// the ROM in the test, and swarmrun alone accounts for it: the test is counted as failed with
// the runner's death as its result, listed with its position, an error in the JUnit report, and
// standard error says that the runner's later tests did not run.

#include "expected_output.h"
#include "swarm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "testsupport/report.h"

namespace {

const std::string source = "romtest/tests/fixtures/crashing_test.c";

class CrashWithoutIsolation : public testing::TestWithParam<int> {};

// On one runner the crash takes c_passes with it; on two, c_passes is runner 0's.
TEST_P(CrashWithoutIsolation, TheCrashedTestIsCountedAndTheRunnersLaterTestsNamed)
{
    int runners = GetParam();
    ProjectRoot root;
    Outcome run = run_swarm_in(root, EXECUTOR_BIN, ROM_DIR "/crash_without_isolation.elf", runners,
                               {"SWARMRUN_JUNIT=report.xml"});
    ASSERT_NE(run.status, 124) << "swarmrun did not end";

    std::vector<TestOutcome> tests = {
        {"a_passes", "PASS\n"},
        {"b_crashes", "runner exited with status 2\nabout to crash\n"},
    };
    std::vector<CountedTest> counted = {
        {"a_passes", source + ":7", 'P'},
        {"b_crashes", source + ":12", 'F'},
    };
    if (runners > 1) {
        tests.push_back({"c_passes", "PASS\n"});
        counted.push_back({"c_passes", source + ":18", 'P'});
    }
    size_t summary_start = run.out.find("\n\n") + 1;
    ASSERT_NE(summary_start, 0u) << run.out;
    EXPECT_EQ(blocks_by_runner(run.out.substr(0, summary_start)), expected_blocks(tests, runners));
    EXPECT_EQ(run.out.substr(summary_start), expected_summary(counted, runners));

    // The executor's line, then swarmrun's: the runner that played b_crashes is runner 1 % runners.
    const std::string runner = std::to_string(1 % runners);
    const std::string named =
        "runner " + runner + " exited with status 2 during test 'b_crashes'; its later tests did not run";
    EXPECT_TRUE(std::regex_match(without_copy_pids(run.err),
                                 std::regex(std::string(EXECUTOR_BIN) +
                                            ": /tmp/swarmrun-PID: undefined Thumb instruction 0xde00 at "
                                            "0x080[0-9a-f]{5}, stopped\n" +
                                            named + "\n")))
        << run.err;
    EXPECT_EQ(run.status, 2);

    std::vector<std::string> report = report_lines(root.path / "report.xml");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], runners == 1 ? "tests=2 failures=0 errors=1 skipped=0"
                                      : "tests=3 failures=0 errors=1 skipped=0");
    const std::string file = "'" + source + "'";
    EXPECT_NE(std::find(report.begin(), report.end(),
                        "case 'b_crashes' class=" + file + " file=" + file + " line='12' error \"" + named +
                            "\" text=None out='about to crash\\n'"),
              report.end())
        << testing::PrintToString(report);
}

INSTANTIATE_TEST_SUITE_P(Runners, CrashWithoutIsolation, testing::Values(1, 2));

}  // namespace
