// merge-reports, which merges the JUnit reports of a sharded run once it has checked that they
// make one whole run: reports of real shards, written by swarmrun, merged or refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "harness.h"

namespace {

using harness::run_plan;

const std::string merge_reports = TOOL_FOLDER "/merge-reports";

// Eight tests, t0 to t7, with their file; `twin` names the first two alike.
std::string eight_tests(bool twin = false)
{
    std::string plan;
    for (int k = 0; k < 8; k++) {
        std::string name = twin && k < 2 ? "twin" : "t" + std::to_string(k);
        plan += "@test\nGBA Debug: :N" + name + "\nGBA Debug: :Ltest/order_test.c:" + std::to_string(k + 1) +
                "\nGBA Debug: :P\n";
    }
    return plan;
}

// The report's lines with the cases of each suite sorted: a suite lists them as its runners
// reported them.
std::vector<std::string> sorted_within_suites(std::vector<std::string> lines)
{
    for (auto suite = lines.begin(); suite != lines.end();) {
        auto next = std::find_if(suite + 1, lines.end(),
                                 [](const std::string &line) { return line.starts_with("suite "); });
        std::sort(suite + 1, next);
        suite = next;
    }
    return lines;
}

class MergeReports : public testing::Test {
protected:
    ProjectRoot root;

    // Runs shard `shard` of the plan with `runners` runners; its report is report-<name>.xml.
    std::string shard(const std::string &name, const std::string &shard, int runners, bool twin = false)
    {
        std::string report = "report-" + name + ".xml";
        Outcome run = run_plan(root, eight_tests(twin),
                               {"MAKEFLAGS=-j" + std::to_string(runners), "SWARMRUN_SHARD=" + shard,
                                "SWARMRUN_JUNIT=" + report});
        EXPECT_EQ(run.status, 0) << run.err;
        return report;
    }

    Outcome merge(std::vector<std::string> reports)
    {
        reports.insert(reports.begin(), {merge_reports, "-o", "merged.xml"});
        return run_program({.argv = reports, .cwd = root.path});
    }

    bool merged_exists() const
    {
        return std::filesystem::exists(root.path / "merged.xml");
    }
};

TEST_F(MergeReports, ShardsOfOneRunMergeInShardOrder)
{
    std::vector<std::string> reports = {shard("3", "3/3", 2), shard("1", "1/3", 2), shard("2", "2/3", 2)};
    Outcome merged = merge(reports);
    EXPECT_EQ(merged.out, "merge-reports: 3 shards of 2 runners, 8 tests, in merged.xml\n");
    EXPECT_EQ(merged.err, "");
    EXPECT_EQ(merged.status, 0);

    // Six runners in all: shard K runs tests 2(K-1) and 2K-1, and the two after them six on.
    std::vector<std::string> expected = {"tests=8 failures=0 errors=0 skipped=0"};
    for (int k : {1, 2, 3}) {
        expected.push_back("suite '" + harness::rom + "' tests=" + (k < 2 ? "4" : "2") +
                           " failures=0 errors=0 skipped=0 runners=2 shard=" + std::to_string(k) + "/3");
        std::vector<int> tests = {2 * (k - 1), 2 * k - 1};
        if (k == 1)
            tests = {0, 1, 6, 7};
        for (int t : tests)
            expected.push_back("case 't" + std::to_string(t) +
                               "' class='test/order_test.c' file='test/order_test.c' line='" +
                               std::to_string(t + 1) + "' passed out=None");
    }
    EXPECT_EQ(sorted_within_suites(report_lines((root.path / "merged.xml").string())), expected);
}

TEST_F(MergeReports, RefusesShardsThatAreNotOneWholeRun)
{
    const std::string r1 = shard("1", "1/3", 2), r2 = shard("2", "2/3", 2), r3 = shard("3", "3/3", 2);
    const std::string r2_by_3 = shard("2-by-3", "2/3", 3), r1_of_2 = shard("1-of-2", "1/2", 2);
    const std::string twin1 = shard("twin-1", "1/3", 1, true), twin2 = shard("twin-2", "2/3", 1, true),
                      twin3 = shard("twin-3", "3/3", 1, true);
    const std::string nothing_written = "merge-reports: nothing written to merged.xml\n";
    const struct {
        std::vector<std::string> reports;
        std::string err;
    } cases[] = {
        // With -j3 on shard 2 of 9 runners it ran t3, t4 and t5; shard 3 of 6 ran t4 and t5
        // again, and t2 never ran.
        {{r1, r2_by_3, r3},
         "merge-reports: shards disagree on the runner count: 2 in report-1.xml, report-3.xml; "
         "3 in report-2-by-3.xml\n"
         "merge-reports: every shard must run with the same make -j: tests ran twice or not at all\n"
         "merge-reports: test 't4' (test/order_test.c) appears twice: in report-2-by-3.xml, report-3.xml\n"
         "merge-reports: test 't5' (test/order_test.c) appears twice: in report-2-by-3.xml, report-3.xml\n"},
        {{r1, r3}, "merge-reports: shard 2/3 is missing\n"},
        {{r1, r2, r3, r2},
         "merge-reports: shard 2/3 appears twice: in report-2.xml, report-2.xml\n"
         "merge-reports: test 't2' (test/order_test.c) appears twice: in report-2.xml, report-2.xml\n"
         "merge-reports: test 't3' (test/order_test.c) appears twice: in report-2.xml, report-2.xml\n"},
        {{r1_of_2, r2, r3},
         "merge-reports: shards disagree on the shard count: 2 in report-1-of-2.xml; 3 in report-2.xml, "
         "report-3.xml\n"
         "merge-reports: shard 2/2 is missing\n"
         "merge-reports: shard 1/3 is missing\n"
         "merge-reports: test 't4' (test/order_test.c) appears twice: in report-1-of-2.xml, report-3.xml\n"
         "merge-reports: test 't5' (test/order_test.c) appears twice: in report-1-of-2.xml, report-3.xml\n"},
        // One runner per shard: the two tests named alike ran on shards 1 and 2.
        {{twin1, twin2, twin3},
         "merge-reports: test 'twin' (test/order_test.c) appears twice: in report-twin-1.xml, "
         "report-twin-2.xml\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.reports));
        Outcome refused = merge(c.reports);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, c.err + nothing_written);
        EXPECT_EQ(refused.status, 1);
        EXPECT_FALSE(merged_exists());
    }
}

TEST_F(MergeReports, RefusesWhatIsNoShardReport)
{
    root.write("empty.xml", "");
    root.write("plain.xml", "<testsuites><testsuite name=\"other\" tests=\"0\"/></testsuites>\n");
    const std::string earlier = root.write("merged.xml", "an earlier merge\n");
    const struct {
        std::vector<std::string> reports;
        std::string err;
    } cases[] = {
        {{"missing.xml"}, "merge-reports: missing.xml: cannot read the report: "},
        {{"empty.xml"}, "merge-reports: empty.xml: cannot read the report: "},
        {{"plain.xml"},
         "merge-reports: plain.xml: suite 'other' has no runners and shard properties: not a report of "
         "swarmrun\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.reports));
        Outcome refused = merge(c.reports);
        EXPECT_TRUE(refused.err.starts_with(c.err)) << refused.err;
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(read_file(earlier), "an earlier merge\n");
    }
}

// failed-tests, which turns the failures, errors and hangs of reports into the run-time
// selection of exactly those tests: a real report of the stand-in with every outcome.
TEST(FailedTests, SelectsExactlyTheTestsThatFailedErroredOrHung)
{
    ProjectRoot root;
    const std::string failed_tests = TOOL_FOLDER "/failed-tests";
    std::string plan =
        "@test\nGBA Debug: :Npassed\nGBA Debug: :P\n"
        "@test\nGBA Debug: :Nfailed\nGBA Debug: :FFAIL\n"
        "@test\nGBA Debug: :Nhung\nGBA Debug: :FFAIL: hung\n"
        "@test\nGBA Debug: :Nknown\nGBA Debug: :KKNOWN_FAILING\n"
        "@test\nGBA Debug: :Nto_do\nGBA Debug: :TTO_DO\n"
        "@test\nGBA Debug: :Nfailed_prefix_of_others\nGBA Debug: :FFAIL\n"
        "@test\nGBA Debug: :Ndied\n@exit-now 3\n";
    Outcome run = run_plan(root, plan, {"SWARMRUN_JUNIT=report.xml"});
    ASSERT_EQ(run.status, 3) << run.err;
    Outcome selection = run_program({.argv = {failed_tests, "report.xml"}, .cwd = root.path});
    EXPECT_EQ(selection.out, "=failed =hung =failed_prefix_of_others =died\n");
    EXPECT_EQ(selection.err, "");
    EXPECT_EQ(selection.status, 0);

    const struct {
        std::vector<std::string> args;
        std::string err;
        int status;
    } refusals[] = {
        {{"missing.xml"}, "failed-tests: missing.xml: cannot read the report: ", 1},
        {{}, "usage: failed-tests REPORT...\n", 2},
        {{"-x"}, "usage: failed-tests REPORT...\n", 2},
    };
    for (const auto &c : refusals) {
        std::vector<std::string> argv = {failed_tests};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Outcome refused = run_program({.argv = argv, .cwd = root.path});
        EXPECT_EQ(refused.out, "");
        EXPECT_TRUE(refused.err.starts_with(c.err)) << refused.err;
        EXPECT_EQ(refused.status, c.status);
    }
}

}  // namespace
