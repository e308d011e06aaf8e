// A test that crashes, hangs, restarts the ROM, reports twice or ends the run fails alone:
// the executor reports it through the ROM's line protocol as a failure that says why, in
// place of any result it gave, and starts the ROM again at the next test. Run directly,
// and under swarmrun on one runner or several, in shards, with a JUnit report: every test
// of the ROM is counted once. A ROM without the kit's runner is stopped at the crash.

#include "expected_output.h"
#include "swarm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "testsupport/report.h"

namespace {

const std::string executor = EXECUTOR_BIN;
const std::string misbehaving_rom = ROM_DIR "/misbehaving_tests.elf";
const std::string misbehaving_source = "romtest/tests/fixtures/misbehaving_tests.c";
const std::string hang_reason =
    "hung: no result within 10 frames, stopped at <spins_in_an_empty_loop>; "
    "ROMTEST_FRAME_LIMIT or -F sets the limit";

// A test of a fixture ROM and what it shows after its name and position: its result's text
// (without the colon and the code), then the lines it and the executor printed before it.
struct ExpectedTest {
    std::string name;
    int line;  // where it is defined
    char code;
    std::vector<std::string> shown;  // the result's text first, as swarmrun shows it
};

// misbehaving_tests.c, in ROM order, with a frame limit of 10.
const std::vector<ExpectedTest> misbehaving_tests = {
    {"passes_first", 20, 'P', {"PASS"}},
    {"runs_an_undefined_instruction",
     25,
     'F',
     {"FAIL: undefined instruction", "about to crash",
      "undefined ARM instruction 0xe7f000f0 at <undefined_arm>"}},
    {"spins_in_an_empty_loop", 31, 'F', {"FAIL: hung", hang_reason}},
    {"calls_a_null_function_pointer",
     37,
     'F',
     {"FAIL: restarted the ROM", "restarted the ROM at its entry point 0x08000000"}},
    {"passes_between", 42, 'P', {"PASS"}},
    {"crashes_while_known_failing",
     47,
     'K',
     {"KNOWN_FAILING: undefined instruction", "undefined Thumb instruction 0xde00 at <undefined_thumb>"}},
    {"calls_the_start_code_after_the_header",
     53,
     'F',
     {"FAIL: restarted the ROM", "restarted the ROM: its start code ran a second time"}},
    {"calls_the_rom_mirror",
     58,
     'F',
     {"FAIL: restarted the ROM", "restarted the ROM: its start code ran a second time"}},
    {"prints_results_in_a_loop",
     63,
     'F',
     {"FAIL: a protocol line of its own", "wrote a line of the test protocol itself: :PPASS"}},
    {"calls_the_test_runner_again",
     69,
     'F',
     {"FAIL: started the test runner again", "started the test runner again"}},
    {"exits_in_the_middle", 74, 'F', {"FAIL: ended the run", "ended the run (exit) before its result"}},
    {"passes_last", 79, 'P', {"PASS"}},
};

std::string position(const std::string &source, const ExpectedTest &test)
{
    return source + ":" + std::to_string(test.line);
}

// The executor's lines of `tests` run in order: name, position, output, then the result.
std::string protocol_lines(const std::string &source, const std::vector<ExpectedTest> &tests)
{
    std::string lines;
    for (const ExpectedTest &test : tests) {
        lines += "GBA Debug: :N" + test.name + "\nGBA Debug: :L" + position(source, test) + "\n";
        for (size_t i = 1; i < test.shown.size(); ++i)
            lines += "GBA Debug: " + test.shown[i] + "\n";
        lines += "GBA Debug: :" + std::string(1, test.code) + test.shown[0] + "\n";
    }
    return lines;
}

std::vector<TestOutcome> outcomes(const std::vector<ExpectedTest> &tests)
{
    std::vector<TestOutcome> result;
    for (const ExpectedTest &test : tests) {
        std::string shown;
        for (const std::string &line : test.shown)
            shown += line + "\n";
        result.push_back({test.name, shown});
    }
    return result;
}

std::vector<CountedTest> counted(const std::string &source, const std::vector<ExpectedTest> &tests)
{
    std::vector<CountedTest> result;
    for (const ExpectedTest &test : tests)
        result.push_back({test.name, position(source, test), test.code});
    return result;
}

Outcome run_executor(const std::vector<std::string> &args, std::vector<std::string> environment = {})
{
    std::vector<std::string> argv = {"/usr/bin/timeout", "120", executor};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program({.argv = argv, .env = environment});
}

TEST(IsolatingExecutor, ReportsEachMisbehavingTestAsFailedAndRunsTheNext)
{
    Outcome run = run_executor({"-l15", "-Rr0", misbehaving_rom}, {"ROMTEST_FRAME_LIMIT=10"});
    EXPECT_EQ(without_addresses(run.out),
              without_addresses(protocol_lines(misbehaving_source, misbehaving_tests)));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);

    // Hidden by the log filter, the lines change nothing of the run but what is printed.
    run = run_executor({"-l0", "-Rr0", misbehaving_rom}, {"ROMTEST_FRAME_LIMIT=10"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
}

// A known failure does not fail the run; a failure before the restart still does, though
// the ROM's own count starts again with it.
TEST(IsolatingExecutor, AKnownFailingCrashCountsAsKnownFailing)
{
    const std::string source = "romtest/tests/fixtures/known_failing_crash.c";
    const ExpectedTest crash = {
        "crashes_while_known_failing",
        14,
        'K',
        {"KNOWN_FAILING: undefined instruction", "undefined Thumb instruction 0xde00 at <undefined_thumb>"}};
    const ExpectedTest last = {"passes_last", 20, 'P', {"PASS"}};
    const ExpectedTest failing = {
        "fails_first", 8, 'F', {"FAIL", source + ":10: EXPECT(1 + 1 == 3) failed in <fails_first>"}};
    const struct {
        const char *rom;
        std::vector<ExpectedTest> tests;
        int status;
    } cases[] = {
        {"known_failing_crash.elf", {crash, last}, 0},
        {"failure_before_crash.elf", {failing, crash, last}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rom);
        Outcome run = run_executor({"-l15", "-Rr0", ROM_DIR "/" + std::string(c.rom)});
        EXPECT_EQ(without_addresses(run.out), without_addresses(protocol_lines(source, c.tests)));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, c.status);
    }
}

// Without the kit's runner nothing is isolated: the ROM's lines go out as they come, and the
// crash stops it with one line on standard error and status 2.
TEST(IsolatingExecutor, StopsARomWithoutTheKitsRunnerAtTheCrash)
{
    const std::string rom = ROM_DIR "/hand_written_results.elf";
    Outcome run = run_executor({"-l15", "-Rr0", rom});
    EXPECT_EQ(run.out, "GBA Debug: :Na_passes\nGBA Debug: :PPASS\nGBA Debug: :Nb_crashes\n");
    EXPECT_TRUE(
        std::regex_match(run.err, std::regex(executor + ": " + rom +
                                             ": undefined Thumb instruction 0xde00 at 0x080[0-9a-f]{5}, "
                                             "stopped\n")))
        << run.err;
    EXPECT_EQ(run.status, 2);
}

// A test that crashes between two that pass: the third runs and passes.
TEST(IsolatedRun, ACrashingTestFailsAloneWithWhatItPrinted)
{
    const std::vector<ExpectedTest> tests = {
        {"a_passes", 7, 'P', {"PASS"}},
        {"b_crashes",
         12,
         'F',
         {"FAIL: undefined instruction", "about to crash",
          "undefined Thumb instruction 0xde00 at <undefined_thumb>"}},
        {"c_passes", 18, 'P', {"PASS"}},
    };
    Outcome run = run_swarm(ROM_DIR "/crashing_test.elf", 1);
    expect_run(run, outcomes(tests), 1,
               expected_summary(counted("romtest/tests/fixtures/crashing_test.c", tests), 1), 1);
}

// Each case of a report as "name: outcome 'message'", in name order.
std::vector<std::string> case_outcomes(const std::vector<std::string> &report)
{
    static const std::regex case_line(
        "case '([^']*)' .* (passed|(failure|skipped|error) '[^']*')( text=.*)? out=.*");
    std::vector<std::string> cases;
    for (const std::string &line : report) {
        std::smatch match;
        if (std::regex_match(line, match, case_line))
            cases.push_back(match[1].str() + ": " + match[2].str());
        else if (line.starts_with("case "))
            ADD_FAILURE() << "unexpected case line: " << line;
    }
    std::sort(cases.begin(), cases.end());
    return cases;
}

// The cases the report of a run of misbehaving_tests.c holds, in name order.
std::vector<std::string> expected_cases()
{
    std::vector<std::string> cases;
    for (const ExpectedTest &test : misbehaving_tests) {
        std::string outcome = "passed";
        if (test.code == 'F')
            outcome = "failure '" + test.shown[0] + "'";
        else if (test.code == 'K')
            outcome = "skipped 'known failing: " + test.shown[0] + "'";
        cases.push_back(test.name + ": " + outcome);
    }
    std::sort(cases.begin(), cases.end());
    return cases;
}

const std::string counts = "tests=12 failures=8 errors=0 skipped=1";

class IsolatedRun : public testing::TestWithParam<int> {};

// Each test on its runner, once, in the summary and in the report; the run ends.
TEST_P(IsolatedRun, EveryTestIsCountedOnceInTheSummaryAndTheReport)
{
    int runners = GetParam();
    ProjectRoot root;
    Outcome run = run_swarm_in(root, EXECUTOR_BIN, misbehaving_rom, runners,
                               {"ROMTEST_FRAME_LIMIT=10", "SWARMRUN_JUNIT=report.xml"});
    ASSERT_NE(run.status, 124) << "swarmrun did not end";
    expect_run(run, outcomes(misbehaving_tests), runners,
               expected_summary(counted(misbehaving_source, misbehaving_tests), runners), 1);
    std::vector<std::string> report = report_lines(root.path / "report.xml");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], counts);
    EXPECT_EQ(case_outcomes(report), expected_cases());
}

INSTANTIATE_TEST_SUITE_P(Runners, IsolatedRun, testing::Values(1, 4));

// Two machines of two runners: the merged reports hold every test once.
TEST(IsolatedRunInCi, TheShardsReportsMergeIntoEveryTestOnce)
{
    ProjectRoot root;
    std::vector<std::string> reports;
    for (const char *shard : {"1/2", "2/2"}) {
        SCOPED_TRACE(shard);
        std::string report = root.path / ("shard-" + std::string(1, shard[0]) + ".xml");
        Outcome run = run_swarm_in(
            root, EXECUTOR_BIN, misbehaving_rom, 2,
            {"ROMTEST_FRAME_LIMIT=10", "SWARMRUN_SHARD=" + std::string(shard), "SWARMRUN_JUNIT=" + report});
        ASSERT_NE(run.status, 124) << "swarmrun did not end";
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 1);
        reports.push_back(report);
    }
    std::string merged = root.path / "merged.xml";
    Outcome merge =
        run_program({{"/usr/bin/python3", "-m", "junitparser", "merge", reports[0], reports[1], merged}});
    ASSERT_EQ(merge.status, 0) << merge.err;
    std::vector<std::string> report = report_lines(merged);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], counts);
    EXPECT_EQ(case_outcomes(report), expected_cases());
}

// What the emulator says of a test, such as a jump into nowhere, is held back with the test's
// own output: shown under its result with the caller named, and kept in its report entry,
// never under another runner's result.
TEST(IsolatedRun, TheEmulatorsMessageStaysWithItsTest)
{
    ProjectRoot root;
    Outcome run =
        run_swarm_in(root, EXECUTOR_BIN, ROM_DIR "/invalid_jump.elf", 4, {"SWARMRUN_JUNIT=report.xml"});
    ASSERT_NE(run.status, 124) << "swarmrun did not end";
    EXPECT_EQ(run.status, 1);
    const std::string message = "GBA Memory: Jumped to invalid address: 0E000000 (lr <jumps_into_nowhere+0x";
    size_t summary_start = run.out.find("\n\n") + 1;
    ASSERT_NE(summary_start, 0u) << run.out;
    int blocks_with_it = 0;
    for (const auto &[runner, blocks] : blocks_by_runner(run.out.substr(0, summary_start))) {
        for (const std::string &block : blocks) {
            bool jumped = block.starts_with("[1] jumps_into_nowhere: FAIL: undefined instruction\njumping\n");
            EXPECT_EQ(block.find(message) != std::string::npos, jumped) << block;
            blocks_with_it += jumped;
        }
    }
    EXPECT_EQ(blocks_with_it, 1) << run.out;
    EXPECT_EQ(run.out.find("GBA Memory"), run.out.find(message)) << "the message elsewhere:\n" << run.out;

    int cases_with_it = 0;
    for (const std::string &line : report_lines(root.path / "report.xml")) {
        if (!line.starts_with("case "))
            continue;
        bool jumped = line.starts_with("case 'jumps_into_nowhere' ");
        EXPECT_EQ(line.find(message) != std::string::npos, jumped) << line;
        cases_with_it += jumped;
    }
    EXPECT_EQ(cases_with_it, 1);
}

}  // namespace
