// merge-reports, which merges the JUnit reports of a sharded run once it has checked that they
// make one whole run: reports of real shards, written by swarmrun, merged or refused; the merge
// written as swarmrun writes its report; an interrupted merge; --help and --version.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>

#include "harness.h"
#include "testsupport/command_line.h"

namespace {

namespace fs = std::filesystem;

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

// The names in a folder that a merge would give its temporary files.
std::vector<std::string> temporary_files_in(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".merge-reports-"))
            names.push_back(entry.path().filename());
    return names;
}

class MergeReports : public testing::Test {
protected:
    ProjectRoot root;

    // Runs shard `shard` of the plan with `runners` runners, and `env`, on the test ROM or on
    // `rom`; its report is report-<name>.xml.
    std::string shard(const std::string &name, const std::string &shard, int runners, bool twin = false,
                      std::vector<std::string> env = {}, const std::string &rom = harness::rom)
    {
        std::string report = "report-" + name + ".xml";
        env.insert(env.end(), {"MAKEFLAGS=-j" + std::to_string(runners), "SWARMRUN_SHARD=" + shard,
                               "SWARMRUN_JUNIT=" + report});
        Outcome run = run_program({.argv = {SWARMRUN_BIN, harness::executor, "objcopy", rom},
                                   .cwd = root.path,
                                   .env = harness::environment(root.write("plan", eight_tests(twin)), env)});
        EXPECT_EQ(run.status, 0) << run.err;
        return report;
    }

    // The three shards of a run of two runners each.
    std::vector<std::string> whole_run()
    {
        return {shard("1", "1/3", 2), shard("2", "2/3", 2), shard("3", "3/3", 2)};
    }

    std::vector<std::string> command(const std::string &output, const std::vector<std::string> &reports) const
    {
        std::vector<std::string> argv = {merge_reports, "-o", output};
        argv.insert(argv.end(), reports.begin(), reports.end());
        return argv;
    }

    Outcome merge_to(const std::string &output, const std::vector<std::string> &reports) const
    {
        return run_program({.argv = command(output, reports), .cwd = root.path});
    }

    Outcome merge(const std::vector<std::string> &reports) const
    {
        return merge_to("merged.xml", reports);
    }

    // The merge run by bash, with its command line in "$@".
    Outcome merge_in_shell(const std::string &shell, const std::string &output,
                           const std::vector<std::string> &reports) const
    {
        std::vector<std::string> argv = {"/bin/bash", "-c", shell, "bash"};
        for (const std::string &word : command(output, reports))
            argv.push_back(word);
        return run_program({.argv = argv, .cwd = root.path});
    }

    // The merge is refused with these lines, and nothing is written.
    void expect_refused(const std::vector<std::string> &reports, const std::string &lines) const
    {
        SCOPED_TRACE(testing::PrintToString(reports));
        Outcome refused = merge(reports);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, lines + "merge-reports: nothing written to merged.xml\n");
        EXPECT_EQ(refused.status, 1);
        EXPECT_FALSE(fs::exists(root.path / "merged.xml"));
    }

    // The report read from text, written to a file of its own.
    std::vector<std::string> read_back(const std::string &text) const
    {
        return report_lines(root.write("read-back.xml", text));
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
                           " failures=0 errors=0 skipped=0 runners=2 shard=" + std::to_string(k) + "/3" +
                           harness::rom_identity());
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
    fs::copy_file(root.path / r2, root.path / "report-2-again.xml");
    fs::create_symlink(r2, root.path / "link-to-2.xml");
    // Two shards of one runner: four tests each.
    const std::string half1 = shard("half-1", "1/2", 1), half2 = shard("half-2", "2/2", 1);
    fs::copy_file(root.path / half1, root.path / "report-half-1-again.xml");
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
         "merge-reports: 2 tests appear twice, in report-2-by-3.xml, report-3.xml: 't4' (test/order_test.c), "
         "'t5' (test/order_test.c)\n"},
        {{r1, r3}, "merge-reports: shard 2/3 is missing\n"},
        // One report given twice, under one name or two, is one line.
        {{r1, r2, r3, r2}, "merge-reports: report-2.xml is given twice\n"},
        {{r1, r2, r3, r2, "link-to-2.xml", "./" + r2},
         "merge-reports: report-2.xml is given 4 times: also as link-to-2.xml, ./report-2.xml\n"},
        // A shard doubled: one line for it and one for its tests.
        {{r1, r2, r3, "report-2-again.xml"},
         "merge-reports: shard 2/3 appears twice: in report-2.xml, report-2-again.xml\n"
         "merge-reports: 2 tests appear twice, in report-2.xml, report-2-again.xml: 't2' "
         "(test/order_test.c), "
         "'t3' (test/order_test.c)\n"},
        {{half1, half2, "report-half-1-again.xml"},
         "merge-reports: shard 1/2 appears twice: in report-half-1.xml, report-half-1-again.xml\n"
         "merge-reports: 4 tests appear twice, in report-half-1.xml, report-half-1-again.xml: "
         "'t0' (test/order_test.c), 't2' (test/order_test.c), 't4' (test/order_test.c) and 1 more\n"},
        {{r1_of_2, r2, r3},
         "merge-reports: shards disagree on the shard count: 2 in report-1-of-2.xml; 3 in report-2.xml, "
         "report-3.xml\n"
         "merge-reports: shard 2/2 is missing\n"
         "merge-reports: shard 1/3 is missing\n"
         "merge-reports: 2 tests appear twice, in report-1-of-2.xml, report-3.xml: 't4' (test/order_test.c), "
         "'t5' (test/order_test.c)\n"},
        // One runner per shard: the two tests named alike ran on shards 1 and 2.
        {{twin1, twin2, twin3},
         "merge-reports: test 'twin' (test/order_test.c) appears twice: in report-twin-1.xml, "
         "report-twin-2.xml\n"},
    };
    for (const auto &c : cases)
        expect_refused(c.reports, c.err);
}

// Shards of two ROMs, or of two selections of the tests, are no one run, however well their
// runner counts and shards fit.
TEST_F(MergeReports, RefusesShardsOfAnotherRomOrSelection)
{
    const std::string other_rom = root.write("other.elf", read_file(harness::rom) + "another build");
    const std::string r1 = shard("1", "1/3", 2), r2 = shard("2", "2/3", 2), r3 = shard("3", "3/3", 2);
    const std::string r2_of_other = shard("2-other", "2/3", 2, false, {}, other_rom);
    const std::string r2_built = shard("2-species", "2/3", 2, false, {"TESTS=species"});
    const std::string r2_chosen = shard("2-chosen", "2/3", 2, false, {"SWARMRUN_TESTS=t2"});
    // As the hashes sort.
    std::string ours = sha256sum(harness::rom), theirs = sha256sum(other_rom);
    const std::string rom_line =
        ours < theirs ? ours + " in report-1.xml, report-3.xml; " + theirs + " in report-2-other.xml"
                      : theirs + " in report-2-other.xml; " + ours + " in report-1.xml, report-3.xml";
    const struct {
        std::vector<std::string> reports;
        std::string err;
    } cases[] = {
        {{r1, r2_of_other, r3}, "merge-reports: shards disagree on the ROM: " + rom_line + "\n"},
        {{r1, r2_built, r3},
         "merge-reports: shards disagree on TESTS: none in report-1.xml, report-3.xml; 'species' in "
         "report-2-species.xml\n"},
        {{r1, r2_chosen, r3},
         "merge-reports: shards disagree on SWARMRUN_TESTS: none in report-1.xml, report-3.xml; 't2' in "
         "report-2-chosen.xml\n"},
    };
    for (const auto &c : cases)
        expect_refused(c.reports, c.err);
    EXPECT_EQ(merge({r1, r2, r3}).status, 0);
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

// An output that is one of the reports, under any name or link, is refused before anything is
// read or written: the report stays as it was, and so do the links to it.
TEST_F(MergeReports, RefusesAnOutputThatIsOneOfTheReports)
{
    const std::vector<std::string> reports = whole_run();
    const std::string original = read_file(root.path / reports[0]);
    fs::create_symlink(reports[0], root.path / "link-to-1.xml");
    fs::create_hard_link(root.path / reports[0], root.path / "hard-link.xml");
    for (const std::string &output : {reports[0], "./" + reports[0], (root.path / reports[0]).string(),
                                      std::string("link-to-1.xml"), std::string("hard-link.xml")}) {
        SCOPED_TRACE(output);
        Outcome refused = merge_to(output, reports);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, "merge-reports: -o '" + output + "' is the report 'report-1.xml'\n");
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(read_file(root.path / reports[0]) == original);
        EXPECT_TRUE(fs::is_symlink(root.path / "link-to-1.xml"));
        EXPECT_EQ(fs::hard_link_count(root.path / reports[0]), 2u);
    }
    // Standard output that goes to a report.
    Outcome refused = merge_in_shell("exec \"$@\" >>report-2.xml", "-", reports);
    EXPECT_EQ(refused.err, "merge-reports: -o '-' is the report 'report-2.xml'\n");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(report_lines((root.path / reports[1]).string()).size(), 4u);
    EXPECT_EQ(temporary_files_in(root.path), std::vector<std::string>{});
}

// A file is replaced whole, through a temporary file beside the file that a chain of links
// leads to; the links stay links.
TEST_F(MergeReports, ReplacesAFileWholeAndKeepsLinks)
{
    const std::vector<std::string> reports = whole_run();
    ASSERT_EQ(merge(reports).status, 0);
    const std::vector<std::string> expected = report_lines((root.path / "merged.xml").string());
    fs::create_directory(root.path / "reports");
    const struct {
        std::string output, written;  // -o, and the file the merge is then in
    } cases[] = {
        {"latest.xml", "reports/merged.xml"},  // a link to an earlier merge
        {"chain.xml", "reports/merged.xml"},   // a link to that link
        {"dangling.xml", "reports/new.xml"},   // a link to a file not there yet
        {"reports/merged.xml", "reports/merged.xml"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output);
        root.write("reports/merged.xml", "an earlier merge\n");
        fs::remove(root.path / "reports/new.xml");
        for (const char *link : {"latest.xml", "chain.xml", "dangling.xml"})
            fs::remove(root.path / link);
        fs::create_symlink("reports/merged.xml", root.path / "latest.xml");
        fs::create_symlink("latest.xml", root.path / "chain.xml");
        fs::create_symlink("reports/new.xml", root.path / "dangling.xml");
        Outcome merged = merge_to(c.output, reports);
        EXPECT_EQ(merged.out, "merge-reports: 3 shards of 2 runners, 8 tests, in " + c.output + "\n");
        EXPECT_EQ(merged.status, 0) << merged.err;
        EXPECT_EQ(report_lines((root.path / c.written).string()), expected);
        for (const char *link : {"latest.xml", "chain.xml", "dangling.xml"})
            EXPECT_TRUE(fs::is_symlink(root.path / link)) << link;
        EXPECT_EQ(temporary_files_in(root.path), std::vector<std::string>{});
        EXPECT_EQ(temporary_files_in(root.path / "reports"), std::vector<std::string>{});
    }
}

// Anything but a regular file is written into and stays what it is: standard output (-o -, and
// its file by any name, with the summary on standard error then), a device, a FIFO.
TEST_F(MergeReports, WritesIntoWhatIsNoRegularFile)
{
    const std::vector<std::string> reports = whole_run();
    ASSERT_EQ(merge(reports).status, 0);
    const std::vector<std::string> expected = report_lines((root.path / "merged.xml").string());
    const std::string summary = "merge-reports: 3 shards of 2 runners, 8 tests, ";

    Outcome to_stdout = merge_to("-", reports);
    EXPECT_EQ(read_back(to_stdout.out), expected);
    EXPECT_EQ(to_stdout.err, summary + "on standard output\n");
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_FALSE(fs::exists(root.path / "-"));

    // A null device of the test's own.
    ASSERT_EQ(mknod((root.path / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << strerror(errno);
    Outcome to_device = merge_to("null", reports);
    EXPECT_EQ(to_device.out, summary + "in null\n");
    EXPECT_EQ(to_device.err, "");
    EXPECT_EQ(to_device.status, 0);
    EXPECT_TRUE(fs::is_character_file(root.path / "null"));

    // Standard output's file, by its name or a link: the merge after what the file held.
    for (const std::string output : {"log.txt", "link-to-log"}) {
        SCOPED_TRACE(output);
        root.write("log.txt", "earlier\n");
        fs::remove(root.path / "link-to-log");
        fs::create_symlink("log.txt", root.path / "link-to-log");
        Outcome appended = merge_in_shell("exec \"$@\" >>log.txt", output, reports);
        EXPECT_EQ(appended.err, summary + "in " + output + "\n");
        EXPECT_EQ(appended.status, 0);
        const std::string log = read_file(root.path / "log.txt");
        ASSERT_TRUE(log.starts_with("earlier\n")) << log;
        EXPECT_EQ(read_back(log.substr(8)), expected);
        EXPECT_TRUE(fs::is_symlink(root.path / "link-to-log"));
    }

    const fs::path fifo = root.path / "merged.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Process to_fifo({.argv = command(fifo, reports), .cwd = root.path, .env = {}});
    const std::string through = read_file(fifo);
    Outcome fifo_merge = to_fifo.finish();
    EXPECT_EQ(fifo_merge.status, 0) << fifo_merge.err;
    EXPECT_EQ(read_back(through), expected);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// /dev/stdout and /dev/null as a CI container's root names them, in a mount namespace whose /dev
// holds only them: written into, and still a link and a device afterwards.
TEST_F(MergeReports, DevStdoutAndDevNullAsRootNamesThem)
{
    const std::string private_dev =
        "mount -t tmpfs tmpfs /dev && ln -s /proc/self/fd/1 /dev/stdout && "
        "mknod -m 666 /dev/null c 1 3 || exit 99\n";
    Outcome probe = run_program({.argv = {"/usr/bin/unshare", "-m", "/bin/bash", "-c", private_dev}});
    if (probe.status != 0)
        GTEST_SKIP() << "no mount namespace of its own here: " << probe.err;
    const std::vector<std::string> reports = whole_run();
    ASSERT_EQ(merge(reports).status, 0);
    const std::vector<std::string> expected = report_lines((root.path / "merged.xml").string());
    auto merge_in_private_dev = [&](const std::string &output) {
        std::vector<std::string> argv = {"/usr/bin/unshare",
                                         "-m",
                                         "/bin/bash",
                                         "-c",
                                         private_dev +
                                             "\"$@\"; status=$?\n"
                                             "[ -L /dev/stdout ] || echo '/dev/stdout is no link' >&2\n"
                                             "[ -c /dev/null ] || echo '/dev/null is no device' >&2\n"
                                             "exit $status\n",
                                         "bash"};
        for (const std::string &word : command(output, reports))
            argv.push_back(word);
        return run_program({.argv = argv, .cwd = root.path});
    };
    Outcome to_stdout = merge_in_private_dev("/dev/stdout");
    EXPECT_EQ(read_back(to_stdout.out), expected);
    EXPECT_EQ(to_stdout.err, "merge-reports: 3 shards of 2 runners, 8 tests, in /dev/stdout\n");
    EXPECT_EQ(to_stdout.status, 0);
    Outcome to_null = merge_in_private_dev("/dev/null");
    EXPECT_EQ(to_null.out, "merge-reports: 3 shards of 2 runners, 8 tests, in /dev/null\n");
    EXPECT_EQ(to_null.err, "");
    EXPECT_EQ(to_null.status, 0);
}

// A shard's report as swarmrun writes it: `tests` passing tests that each printed `output`.
std::string generated_shard(int index, int tests, const std::string &output)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites tests=\"" +
                      std::to_string(tests) + "\">\n  <testsuite name=\"big.elf\" tests=\"" +
                      std::to_string(tests) +
                      "\" time=\"1.000\">\n    <properties>\n"
                      "      <property name=\"runners\" value=\"1\"/>\n"
                      "      <property name=\"shard\" value=\"" +
                      std::to_string(index) +
                      "/3\"/>\n"
                      "      <property name=\"rom.sha256\" value=\"" +
                      std::string(64, 'a') +
                      "\"/>\n"
                      "    </properties>\n";
    for (int k = 0; k < tests; k++)
        xml += "    <testcase name=\"s" + std::to_string(index) + "_" + std::to_string(k) +
               "\" classname=\"test/big_test.c\" time=\"0.001\">\n      <system-out>" + output +
               "</system-out>\n    </testcase>\n";
    return xml + "  </testsuite>\n</testsuites>\n";
}

// Whether the process sleeps, as it does waiting for a FIFO's reader.
bool sleeping(pid_t pid)
{
    std::string state;
    return harness::stat_fields("/proc/" + std::to_string(pid)) >> state && state == "S";
}

// A merge interrupted while it writes ends with one line, by the signal: a file it replaces is as
// it was, without a temporary file beside it; a FIFO holds what went through it.
TEST_F(MergeReports, InterruptedMergeEndsWithOneLine)
{
    // A merge of 66 MB, which takes a while to write.
    const std::string output(1000, 'x');
    std::vector<std::string> reports;
    for (int k = 1; k <= 3; k++)
        reports.push_back(root.write("big-" + std::to_string(k) + ".xml", generated_shard(k, 20000, output)));
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        root.write("merged.xml", "an earlier merge\n");
        Process merging({.argv = command("merged.xml", reports), .cwd = root.path});
        for (int tries = 0; tries < 60000 && temporary_files_in(root.path).empty(); tries++)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(temporary_files_in(root.path).size(), 1u);
        kill(merging.pid, sig);
        Outcome interrupted = merging.finish();
        EXPECT_EQ(interrupted.out, "");
        EXPECT_EQ(interrupted.err, "merge-reports: interrupted by SIG" + std::string(sigabbrev_np(sig)) +
                                       ": nothing written to merged.xml\n");
        EXPECT_EQ(interrupted.status, 128 + sig);
        EXPECT_EQ(read_file(root.path / "merged.xml"), "an earlier merge\n");
        EXPECT_EQ(temporary_files_in(root.path), std::vector<std::string>{});
    }

    // More than a pipe holds.
    reports.clear();
    for (int k = 1; k <= 3; k++)
        reports.push_back(root.write("some-" + std::to_string(k) + ".xml", generated_shard(k, 200, output)));
    const fs::path fifo = root.path / "merged.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Nobody opens the FIFO: the merge waits for a reader until the signal.
    Process waiting({.argv = command(fifo, reports), .cwd = root.path});
    for (int tries = 0; tries < 60000 && !sleeping(waiting.pid); tries++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(waiting.pid, SIGTERM);
    Outcome unread = waiting.finish();
    EXPECT_EQ(unread.err,
              "merge-reports: interrupted by SIGTERM: nothing written to " + fifo.string() + "\n");
    EXPECT_EQ(unread.status, 128 + SIGTERM);
    // A reader that reads nothing: the merge fills the FIFO and waits for room.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    Process stuck({.argv = command(fifo, reports), .cwd = root.path});
    int held = 0;
    for (int tries = 0; tries < 60000 && (ioctl(reader, FIONREAD, &held) != 0 || held < 4096); tries++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(stuck.pid, SIGHUP);
    Outcome part = stuck.finish();
    close(reader);
    EXPECT_EQ(part.err,
              "merge-reports: interrupted by SIGHUP: " + fifo.string() + " holds part of the merge\n");
    EXPECT_EQ(part.status, 128 + SIGHUP);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// --help and --version answer as the other programs do; the version is the tools' own, from
// VERSION beside the program (a game's copy) or at the top of the tools' tree, never a game's.
TEST(MergeReportsCommandLine, HelpAndVersion)
{
    expect_help(merge_reports, "merge-reports",
                {"-o MERGED", "REPORT", "SWARMRUN_SHARD", "SWARMRUN_JUNIT", "TESTS", "SWARMRUN_TESTS",
                 "SHA-256", "standard output", "--version", "python3-junitparser"},
                1);
    expect_version(merge_reports, "merge-reports");

    const struct {
        std::vector<std::pair<std::string, std::string>> files;  // of the tree
        std::string version;
    } cases[] = {
        {{{"tools/swarmrun/VERSION", "1.2.3\n"}, {"CMakeLists.txt", "project(gba_build_tools_fan_game C)\n"}},
         "merge-reports 1.2.3\n"},
        {{{"CMakeLists.txt", "project(gba_build_tools_fan_game C)\n"}, {"VERSION", "9.9.9\n"}},
         "merge-reports: version unknown (no VERSION file of the tools beside it)\n"},
        {{{"CMakeLists.txt", read_file(TOOL_FOLDER "/../../CMakeLists.txt")}, {"VERSION", "7.8.9\n"}},
         "merge-reports 7.8.9\n"},
    };
    for (const auto &c : cases) {
        TempDir tree;
        fs::create_directories(tree.path / "tools/swarmrun");
        fs::copy_file(merge_reports, tree.path / "tools/swarmrun/merge-reports");
        for (const auto &[name, text] : c.files)
            tree.write(name, text);
        Outcome answer = run_program({.argv = {tree.path / "tools/swarmrun/merge-reports", "--version"}});
        EXPECT_EQ(answer.out, c.version);
        EXPECT_EQ(answer.status, 0);
    }
    expect_answers(merge_reports,
                   {
                       {{},
                        "",
                        "usage: merge-reports [-h] -o MERGED REPORT [REPORT ...]\n"
                        "merge-reports: error: the following arguments are required: -o, REPORT\n",
                        2},
                   });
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
    Outcome run = harness::run_plan(root, plan, {"SWARMRUN_JUNIT=report.xml"});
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
