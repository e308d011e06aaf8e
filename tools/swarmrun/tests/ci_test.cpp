// swarmrun in CI: the JUnit report (SWARMRUN_JUNIT) as CI's readers take it, one shard of a
// suite split over machines (SWARMRUN_SHARD), and text without colours (NO_COLOR).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "harness.h"

namespace {

using harness::run_plan;

std::string contents(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string every_outcome =
    "@test\n"
    "GBA Debug: :Nalpha\n"
    "GBA Debug: :Lsrc/alpha.c:10\n"
    "GBA: buffer at <0x2000010>\n"
    "GBA Debug: :Fexpected 1, got 2\n"
    "@test\n"
    "GBA Debug: :Nbeta\n"
    "GBA Debug: :Lsrc/beta.c:20\n"
    "GBA Debug: :PPASS\n"
    "@test\n"
    "GBA Debug: :Ngamma\n"
    "GBA Debug: :Lsrc/gamma.c:30\n"
    "GBA Debug: :KKNOWN_FAILING\n"
    "@test\n"
    "GBA Debug: :Ndelta\n"
    "GBA Debug: :TTO_DO\n"
    "@test\n"
    "GBA Debug: :Nepsilon\n"
    "GBA Debug: :Lsrc/epsilon.c:50\n"
    "GBA Debug: :AASSUMPTIONS_FAILED\n"
    "@test\n"
    "GBA Debug: :Nzeta\n"
    "GBA Debug: :Lsrc/zeta.c:60\n"
    "GBA: called <0x8000120>\n"
    "GBA Debug: :UKNOWN_FAILING, but PASSED\n"
    "@test\n"
    "GBA Debug: :PPASS\n";

// Every outcome as CI reads it; the run prints what it prints without the report.
TEST(CiReport, EveryOutcomeAsCiReadsIt)
{
    ProjectRoot root;
    Outcome plain = run_plan(root, every_outcome);
    // A relative path names a file in swarmrun's working folder, the project root.
    Outcome result = run_plan(root, every_outcome, {"SWARMRUN_JUNIT=report.xml"});
    EXPECT_EQ(result.out, plain.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);

    Outcome report = read_report((root.path / "report.xml").string());
    ASSERT_EQ(report.status, 0) << report.err;
    const std::string rom = "'" + harness::rom + "'";
    EXPECT_EQ(lines_of(report.out),
              (std::vector<std::string>{
                  "tests=7 failures=1 errors=0 skipped=3",
                  "suite " + rom + " tests=7 failures=1 errors=0 skipped=3 runners=1 shard=1/1" +
                      harness::rom_identity(),
                  // The held-back output once, as the failure's text.
                  "case 'alpha' class='src/alpha.c' file='src/alpha.c' line='10' failure 'expected 1, got 2' "
                  "text='buffer at <gTestBuffer>\\n' out=None",
                  "case 'beta' class='src/beta.c' file='src/beta.c' line='20' passed out=None",
                  "case 'gamma' class='src/gamma.c' file='src/gamma.c' line='30' skipped 'known failing: "
                  "KNOWN_FAILING' text=None out=None",
                  // No position of its own: the ROM stands in.
                  "case 'delta' class=" + rom + " file=" + rom +
                      " line=None skipped 'to do: TO_DO' text=None out=None",
                  "case 'epsilon' class='src/epsilon.c' file='src/epsilon.c' line='50' skipped 'assumptions "
                  "failed: "
                  "ASSUMPTIONS_FAILED' text=None out=None",
                  "case 'zeta' class='src/zeta.c' file='src/zeta.c' line='60' passed "
                  "out='marked known failing, but passed\\ncalled <TestFunc+0x20>\\n'",
                  "case 'WAITING...' class=" + rom + " file=" + rom + " line=None passed out=None",
              }));
    EXPECT_EQ(lines_of(report.out)[0], harness::report_counts_of(result.out));
}

// The report says which ROM ran (its file's SHA-256, as sha256sum prints it) and which of its
// tests were asked for, so that the shards of a run can prove that they are one run; the run
// prints what it prints without them.
TEST(CiReport, NamesTheRomAndTheSelection)
{
    ProjectRoot root;
    const std::string other = root.path / "other.elf";
    write_file(other, contents(harness::rom) + "another build");
    const struct {
        std::string rom;
        std::vector<std::string> env;
        std::string properties;  // after runners and shard
    } cases[] = {
        {harness::rom, {}, " rom.sha256=" + sha256sum(harness::rom) + " tests= swarmrun.tests="},
        {other, {}, " rom.sha256=" + sha256sum(other) + " tests= swarmrun.tests="},
        {harness::rom,
         {"TESTS=party", "SWARMRUN_TESTS=party_sizes"},
         " rom.sha256=" + sha256sum(harness::rom) + " tests=party swarmrun.tests=party_sizes"},
        {harness::rom,
         {"TESTS=", "SWARMRUN_TESTS="},
         " rom.sha256=" + sha256sum(harness::rom) + " tests= swarmrun.tests="},
    };
    const std::string plan = root.write("plan", "@test\nGBA Debug: :Nalpha\nGBA Debug: :P\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.env) + " " + c.rom);
        auto run = [&](std::vector<std::string> more) {
            more.insert(more.end(), c.env.begin(), c.env.end());
            return run_program({.argv = {SWARMRUN_BIN, harness::executor, "objcopy", c.rom},
                                .cwd = root.path,
                                .env = harness::environment(plan, more)});
        };
        Outcome plain = run({});
        Outcome reported = run({"SWARMRUN_JUNIT=report.xml"});
        EXPECT_EQ(reported.out, plain.out);
        EXPECT_EQ(reported.err, "");
        EXPECT_EQ(reported.status, 0);
        std::vector<std::string> lines = report_lines((root.path / "report.xml").string());
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_TRUE(lines[1].ends_with(" runners=1 shard=1/1" + c.properties)) << lines[1];
    }
}

double time_of(const std::string &case_line)
{
    size_t at = case_line.rfind(" time=");
    return at == std::string::npos ? -1 : std::atof(case_line.c_str() + at + 6);
}

// A test's time runs from its N line, or from the runner's previous result when it has none.
TEST(CiReport, TimeFromTheNameLineOrThePreviousResult)
{
    ProjectRoot root;
    Outcome result = run_plan(root,
                              "@test\n@sleep 1000\nGBA Debug: :Nnamed\n@sleep 100\nGBA Debug: :P\n"
                              "@test\n@sleep 100\nGBA Debug: :P\n",
                              {"SWARMRUN_JUNIT=report.xml"});
    ASSERT_EQ(result.status, 0);
    Outcome report = read_report((root.path / "report.xml").string(), true);
    ASSERT_EQ(report.status, 0) << report.err;
    std::vector<std::string> lines = lines_of(report.out);
    ASSERT_EQ(lines.size(), 4u) << report.out;
    for (const std::string &line : {lines[2], lines[3]}) {
        // About the 100 ms slept within the test (the N line may reach swarmrun a little late);
        // the second before the N line is not counted.
        EXPECT_GE(time_of(line), 0.05) << line;
        EXPECT_LT(time_of(line), 1.0) << line;
    }
}

// Names, positions, payloads and output with every kind of byte a ROM may send.
TEST(CiReport, HostileStreamGivesAWellFormedReport)
{
    const std::string nasty =
        std::string("nul") + '\0' + "byte \x01\x1b[31m\x7f bad\xff\xc3( ]]> \"quoted\" 'single' & <tag>\r";
    std::string plan;
    for (int k = 0; k < 6; k++) {
        plan += "@test\nGBA Debug: :N" + std::to_string(k) + nasty + "\nGBA Debug: :L" + nasty + ":" +
                std::to_string(k) + "\nGBA: " + nasty + "\nGBA Debug: <![CDATA[" + nasty + "]]>\n" +
                "GBA Debug: :" + "PFKTAU"[k] + nasty + "\n";
    }
    ProjectRoot root;
    Outcome result = run_plan(root, plan, {"MAKEFLAGS=-j2", "SWARMRUN_JUNIT=report.xml"});
    EXPECT_EQ(result.status, 0);
    Outcome report = read_report((root.path / "report.xml").string());
    ASSERT_EQ(report.status, 0) << report.err << contents(root.path / "report.xml");
    EXPECT_EQ(lines_of(report.out)[0], harness::report_counts_of(result.out));
    EXPECT_EQ(lines_of(report.out)[0], "tests=6 failures=1 errors=0 skipped=3");
    // The payload of the failure, as junitparser reads it back: the NUL byte, the control
    // characters and the invalid bytes replaced, the rest as sent.
    EXPECT_NE(report.out.find(
                  "failure 'nul\ufffdbyte \ufffd\ufffd[31m\\x7f bad\ufffd\ufffd( ]]> \"quoted\" \\'single\\' "
                  "& <tag>\\r' text="),
              std::string::npos)
        << report.out;
}

struct WriteFailureCase {
    std::string path;  // under the project root unless absolute
    std::string reason;
    std::string directives;
    int status;
};

// The run and its summary stand; the missing report raises the status to at least 2.
TEST(CiReport, ReportThatCannotBeWrittenFailsTheRun)
{
    const WriteFailureCase cases[] = {
        {"/dev/full", "No space left on device", "", 2},
        {"missing/report.xml", "No such file or directory", "@exit 0 1\n", 2},
        {"a-folder", "Is a directory", "@exit 0 3\n", 3},
    };
    for (const WriteFailureCase &c : cases) {
        ProjectRoot root;
        std::filesystem::create_directory(root.path / "a-folder");
        std::string path = c.path[0] == '/' ? c.path : (root.path / c.path).string();
        Outcome result = run_plan(root, "@test\nGBA Debug: :Na\nGBA Debug: :P\n" + c.directives,
                                  {"SWARMRUN_JUNIT=" + path});
        EXPECT_EQ(result.err, "swarmrun: cannot write '" + path + "': " + c.reason + "\n");
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_TRUE(result.out.ends_with("- Tests \e[34mTOTAL\e[0m:           1\n\n")) << result.out;
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(root.path))
            names.insert(entry.path().filename());
        EXPECT_EQ(names, (std::set<std::string>{"a-folder", "plan", "tools"})) << c.path;
    }
}

// An earlier report is replaced whole.
TEST(CiReport, EarlierReportIsReplaced)
{
    ProjectRoot root;
    root.write("report.xml", std::string(100000, 'x'));
    Outcome result = run_plan(root, "@test\nGBA Debug: :Na\nGBA Debug: :P\n", {"SWARMRUN_JUNIT=report.xml"});
    ASSERT_EQ(result.status, 0);
    Outcome report = read_report((root.path / "report.xml").string());
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(lines_of(report.out)[0], "tests=1 failures=0 errors=0 skipped=0");
}

// A run cut short still reports: the results so far, and the test each runner was in as an
// error. 0 stands for a reader of swarmrun's output that goes away.
TEST(CiReport, InterruptedRunReportsItsTestInProgress)
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP, 0}) {
        ProjectRoot root;
        Process swarmrun({.argv = {SWARMRUN_BIN, harness::executor, "objcopy", harness::rom},
                          .cwd = root.path,
                          .env = harness::environment(root.write("plan",
                                                                 "@test\n"
                                                                 "GBA Debug: :Nfirst\n"
                                                                 "GBA Debug: :Lsrc/first.c:1\n"
                                                                 "GBA Debug: :Pdone\n"
                                                                 "@test\n"
                                                                 "GBA Debug: :Nsecond\n"
                                                                 "GBA Debug: :Fbroken\n"
                                                                 "@test\n"
                                                                 "GBA Debug: :Nheld\n"
                                                                 "GBA Debug: :Lsrc/held.c:7\n"
                                                                 "GBA: log before the hang\n"
                                                                 "holding\n"
                                                                 "@await reader-gone\n"
                                                                 "more output\n"
                                                                 "@await never\n"),
                                                      {"MAKEFLAGS=-j2", "SWARMRUN_JUNIT=report.xml"})});
        swarmrun.read_until("holding\n", 1);
        swarmrun.read_until("[1] second: broken\n", 1);
        if (sig != 0) {
            kill(swarmrun.pid, sig);
        } else {
            swarmrun.close_output();
            root.write("reader-gone", "");
        }
        Outcome result = swarmrun.finish();
        EXPECT_EQ(result.status, 2) << sig;
        Outcome report = read_report((root.path / "report.xml").string());
        ASSERT_EQ(report.status, 0) << report.err;
        std::vector<std::string> lines = lines_of(report.out);
        ASSERT_EQ(lines.size(), 5u) << report.out;
        EXPECT_EQ(lines[0], "tests=3 failures=1 errors=1 skipped=0");
        std::sort(lines.begin() + 2, lines.end());
        const std::string rom = "'" + harness::rom + "'";
        EXPECT_EQ(
            std::vector<std::string>(lines.begin() + 2, lines.end()),
            (std::vector<std::string>{
                "case 'first' class='src/first.c' file='src/first.c' line='1' passed out=None",
                "case 'held' class='src/held.c' file='src/held.c' line='7' error 'interrupted' text=None "
                "out='log before the hang\\n'",
                "case 'second' class=" + rom + " file=" + rom +
                    " line=None failure 'broken' text=None out=None",
            }))
            << sig;
    }
}

// A runner that dies in a test leaves it in the report as an error, named as on standard error,
// with its held-back output and the last line it could not end.
TEST(CiReport, RunnerThatDiesInATestLeavesAnError)
{
    const struct {
        std::string shard, ending, message;
    } cases[] = {
        {"", "@kill 1 9\n",
         "runner 1 killed by signal 9 (Killed) during test 'doomed'; its later tests did not run"},
        {"", "@exit 1 3\n",
         "runner 1 exited with status 3 during test 'doomed'; its later tests did not run"},
        // Named by its index in the whole run.
        {"2/2", "@kill 3 9\n",
         "runner 3 killed by signal 9 (Killed) during test 'doomed'; its later tests did not run"},
    };
    for (const auto &c : cases) {
        ProjectRoot root;
        std::string plan;
        for (int k = 0; k < 3; k++)
            plan += "@test\nGBA Debug: :Nfine\nGBA Debug: :P\n";
        plan += "@test\nGBA Debug: :Ndoomed\nGBA Debug: :Lsrc/doom.c:4\nGBA: last log\n@write final words\n";
        Outcome result =
            run_plan(root, plan + c.ending,
                     {"MAKEFLAGS=-j2", "SWARMRUN_SHARD=" + c.shard, "SWARMRUN_JUNIT=report.xml"});
        EXPECT_EQ(result.err, c.message + "\n");
        Outcome report = read_report((root.path / "report.xml").string());
        ASSERT_EQ(report.status, 0) << report.err;
        EXPECT_EQ(lines_of(report.out)[0], harness::report_counts_of(result.out, 1));
        EXPECT_NE(report.out.find("\ncase 'doomed' class='src/doom.c' file='src/doom.c' line='4' error \"" +
                                  c.message + "\" text=None out='last log\\nfinal words\\n'\n"),
                  std::string::npos)
            << report.out;
    }
}

// Test k of a plan is played by the runner whose global index is k modulo the runner count
// of the whole run, so the result lines show which tests each shard ran.
std::string numbered_tests(int count)
{
    std::string plan;
    for (int k = 0; k < count; k++)
        plan += "@test\nGBA Debug: :Nt" + std::to_string(k) + "\nGBA Debug: :P\n";
    return plan;
}

struct ShardRun {
    std::string shard;
    int runners;
    std::map<std::string, std::string> index_of_test;  // test name to the index its result line shows
};

TEST(CiShard, EveryTestRunsOnceAcrossTheShardsOnGlobalRunners)
{
    const int tests = 30;
    for (int runners : {2, 4}) {
        std::map<std::string, std::string> index_of_test;
        for (int k = 1; k <= 3; k++) {
            ProjectRoot root;
            std::string shard = std::to_string(k) + "/3";
            Outcome result = run_plan(root, numbered_tests(tests),
                                      {"MAKEFLAGS=-j" + std::to_string(runners), "SWARMRUN_SHARD=" + shard,
                                       "SWARMRUN_JUNIT=report.xml"});
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(result.status, 0);
            for (const std::string &line : lines_of(result.out.substr(0, result.out.find("\n\n")))) {
                size_t name = line.find("] ") + 2;
                std::string test = line.substr(name, line.find(':') - name);
                EXPECT_TRUE(index_of_test.emplace(test, line.substr(1, name - 3)).second)
                    << test << " ran twice";
            }
            Outcome report = read_report((root.path / "report.xml").string());
            ASSERT_EQ(report.status, 0) << report.err;
            EXPECT_EQ(lines_of(report.out)[0], harness::report_counts_of(result.out));
            EXPECT_NE(report.out.find(" runners=" + std::to_string(runners) + " shard=" + shard +
                                      harness::rom_identity() + "\n"),
                      std::string::npos)
                << report.out;
        }
        ASSERT_EQ(index_of_test.size(), size_t(tests)) << runners << " runners";
        // Shard K's runners are (K - 1) n to K n - 1 of 3 n, printed with the digits of 3 n.
        int total = 3 * runners;
        for (int k = 0; k < tests; k++) {
            char index[16];
            snprintf(index, sizeof index, "%0*d", total > 10 ? 2 : 1, k % total);
            EXPECT_EQ(index_of_test["t" + std::to_string(k)], index) << "t" << k << " of " << runners;
        }
    }
}

// A refused value ends the run before anything starts: nothing is drawn, no runner started.
TEST(CiShard, RefusedValueEndsTheRunBeforeAnythingStarts)
{
    const std::pair<std::string, int> cases[] = {
        {"0/3", 2},  {"4/3", 2},  {"3", 2},    {"1/", 2},    {"a/b", 2}, {" 1/3", 2},
        {"1/3x", 2}, {"-1/3", 2}, {"1/8", 32}, {"1/128", 2}, {"/", 2},   {"1/256", 0},
    };
    for (const auto &[value, runners] : cases) {
        ProjectRoot root;
        Outcome result = run_plan(root, "started\n",
                                  {"MAKEFLAGS=-j" + std::to_string(runners), "SWARMRUN_SHARD=" + value,
                                   "MAKE_TERMOUT=", "SWARMRUN_JUNIT=report.xml"});
        EXPECT_EQ(result.err,
                  "swarmrun: SWARMRUN_SHARD must be K/M with 1 <= K <= M, and M times the runner "
                  "count at most 255: '" +
                      value + "'\n");
        EXPECT_EQ(result.status, 2) << value;
        EXPECT_EQ(result.out, "") << value;
        EXPECT_FALSE(std::filesystem::exists(root.path / "report.xml")) << value;
    }
}

// The largest split the ROM's byte-sized counters allow, and a shard of a run without runners.
TEST(CiShard, EdgesOfTheRange)
{
    ProjectRoot root;
    Outcome largest = run_plan(root, numbered_tests(255), {"MAKEFLAGS=-j5", "SWARMRUN_SHARD=51/51"});
    EXPECT_EQ(largest.status, 0) << largest.err;
    EXPECT_NE(largest.out.find("[254] t254: \n"), std::string::npos) << largest.out;
    EXPECT_NE(largest.out.find("[250] t250: \n"), std::string::npos) << largest.out;
    EXPECT_NE(largest.out.find("- Tests \e[34mTOTAL\e[0m:           5\n"), std::string::npos);

    Outcome none = run_plan(root, numbered_tests(3), {"MAKEFLAGS=-j0", "SWARMRUN_SHARD=2/3"});
    EXPECT_EQ(none.out, "\nNo tests found.\n\n");
    EXPECT_EQ(none.status, 0);
}

// What a run writes with NO_COLOR set is what it writes without, less the SGR sequences: the
// summary's colours and those the ROM sends, in output, names, positions and results, on
// standard output and standard error.
TEST(CiNoColor, SameTextWithoutColours)
{
    const std::string plan =
        "\e[35mbooting\e[0m\n"
        "@test\n"
        "GBA Debug: :N\e[1mbold\e[0m\n"
        "GBA Debug: :L\e[36msrc/b.c:2\e[0m\n"
        "GBA: \e[33mlog\e[0m\n"
        "GBA Debug: :F\e[31mfailed\e[0m\n"
        "@test\n"
        "GBA Debug: :Nplain\n"
        "GBA Debug: :K\e[33mknown\e[0m\n"
        "GBA Debug: :N\e[4mdying\e[0m\n"
        "@write \e[31mlast words\n"
        "@kill 1 9\n";
    ProjectRoot root;
    Outcome coloured = run_plan(root, plan, {"MAKEFLAGS=-j2"});
    Outcome empty = run_plan(root, plan, {"MAKEFLAGS=-j2", "NO_COLOR="});
    Outcome plain = run_plan(root, plan, {"MAKEFLAGS=-j2", "NO_COLOR=1", "SWARMRUN_JUNIT=report.xml"});
    ASSERT_NE(coloured.out.find("\e[31mFAILED"), std::string::npos);
    ASSERT_NE(coloured.err.find("\e[4mdying"), std::string::npos);
    // Runners interleave their lines: each runner's lines keep their order.
    auto sorted = [](const std::string &text) {
        std::vector<std::string> lines = lines_of(text);
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    EXPECT_EQ(sorted(empty.out), sorted(coloured.out));
    EXPECT_EQ(sorted(plain.out), sorted(harness::without_colours(coloured.out)));
    EXPECT_EQ(plain.out.find('\e'), std::string::npos) << plain.out;
    EXPECT_EQ(plain.err,
              "runner 1 killed by signal 9 (Killed) during test 'dying'; its later tests did not run\n");
    EXPECT_EQ(plain.status, coloured.status);
    Outcome report = read_report((root.path / "report.xml").string());
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_NE(
        report.out.find("case 'bold' class='src/b.c' file='src/b.c' line='2' failure 'failed' text='log\\n'"),
        std::string::npos)
        << report.out;
}

// Sequences that removing others would make, and a symbol whose name carries one: nothing
// swarmrun writes carries SGR sequences, neither the console nor the report.
TEST(CiNoColor, NothingLeftOfNestedSequencesOrSymbolNames)
{
    ProjectRoot root;
    // The test ROM with TestFunc named in red.
    std::string image = read_file(harness::rom);
    size_t name = image.find(std::string("TestFunc\0", 9));
    ASSERT_NE(name, std::string::npos);
    image.replace(name, 8, "\e[31mTFn");
    std::string rom = root.write("red.elf", image);
    const std::string plan =
        "\e[\e[0m31mbooting\e[\e[\e[0m0m0m\n"
        "@test\n"
        "GBA Debug: :N\e[1\e[0mmnested\n"
        "GBA Debug: :Lsrc/\e[3\e[0m3mn.c:1\n"
        "GBA: at <0x8000120>, \e[\e[0m31mred\n"
        "GBA Debug: :F\e[\e[0m31mfailed\n";
    Process swarmrun(
        {.argv = {SWARMRUN_BIN, harness::executor, "objcopy", rom},
         .cwd = root.path,
         .env = harness::environment(root.write("plan", plan), {"NO_COLOR=1", "SWARMRUN_JUNIT=report.xml"})});
    Outcome result = swarmrun.finish();
    EXPECT_EQ(result.out,
              "booting\n"
              "[0] nested: failed\n"
              "at <TFn+0x20>, red\n"
              "\n"
              "  FAILED tests:\n"
              "  - src/n.c:1 - nested.\n"
              "\n"
              "- Tests FAILED :         1    Add TESTS='X' to run tests with the defined prefix.\n"
              "- Tests PASSED:          0\n"
              "- Tests TOTAL:           1\n"
              "\n");
    EXPECT_EQ(result.status, 0);
    std::vector<std::string> lines = report_lines((root.path / "report.xml").string());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2],
              "case 'nested' class='src/n.c' file='src/n.c' line='1' failure 'failed' "
              "text='at <TFn+0x20>, red\\n' out=None");
    EXPECT_EQ(read_file((root.path / "report.xml").string()).find('\e'), std::string::npos);
}

}  // namespace
