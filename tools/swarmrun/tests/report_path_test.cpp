// Where the JUnit report goes (SWARMRUN_JUNIT): a file is replaced whole, what renaming over it
// would cost the user is written into instead, and the ROM is never taken.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <thread>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

const std::string plan =
    "@test\n"
    "GBA Debug: :Nalpha\n"
    "GBA: held back\n"
    "GBA Debug: :Fbroken\n"
    "@test\n"
    "GBA Debug: :Nbeta\n"
    "GBA Debug: :P\n";

// The lines read_report gives for the report of plan.
std::vector<std::string> report_of_plan()
{
    const std::string rom = "'" + harness::rom + "'";
    return {
        "tests=2 failures=1 errors=0 skipped=0",
        "suite " + rom + " tests=2 failures=1 errors=0 skipped=0 runners=1 shard=1/1" +
            harness::rom_identity(),
        "case 'alpha' class=" + rom + " file=" + rom +
            " line=None failure 'broken' text='held back\\n' out=None",
        "case 'beta' class=" + rom + " file=" + rom + " line=None passed out=None",
    };
}

// The report read from text, written to a file of its own.
std::vector<std::string> read_back(const ProjectRoot &root, const std::string &text)
{
    return report_lines(root.write("read-back.xml", text));
}

struct StandardOutputCase {
    std::string report;    // SWARMRUN_JUNIT: a name of the file standard output is redirected to
    std::string redirect;  // > or >>
};

// With standard output redirected to a file, a report written to that same file comes after
// the summary: no line of the run is lost, nor what the file held before (>>).
TEST(ReportPath, StandardOutputsFileIsAppendedTo)
{
    const StandardOutputCase cases[] = {
        {"/dev/stdout", ">"}, {"/dev/stdout", ">>"}, {"/dev/fd/1", ">"},   {"/proc/self/fd/1", ">>"},
        {"log.txt", ">"},     {"link-to-log", ">>"}, {"/dev/stderr", ">"},
    };
    ProjectRoot root;
    Outcome plain = harness::run_plan(root, plan);
    ASSERT_EQ(plain.status, 0);
    for (const StandardOutputCase &c : cases) {
        std::string what = c.report + " " + c.redirect;
        fs::remove(root.path / "log.txt");
        fs::remove(root.path / "link-to-log");
        fs::create_symlink("log.txt", root.path / "link-to-log");
        root.write("log.txt", "earlier\n");
        std::string shell =
            "exec \"$@\" " + c.redirect + " log.txt" + (c.report == "/dev/stderr" ? " 2>&1" : "");
        Outcome result = harness::start_in_shell(root, shell, plan, {"SWARMRUN_JUNIT=" + c.report}).finish();
        EXPECT_EQ(result.status, 0) << what;
        EXPECT_EQ(result.err, "") << what;
        std::string log = read_file(root.path / "log.txt");
        std::string before = (c.redirect == ">>" ? "earlier\n" : "") + plain.out;
        ASSERT_EQ(log.substr(0, before.size()), before) << what;
        EXPECT_EQ(read_back(root, log.substr(before.size())), report_of_plan()) << what;
        EXPECT_TRUE(fs::is_symlink(root.path / "link-to-log")) << what;
    }
}

// A report that names the ROM, under any name or link, is refused before anything starts, and
// the ROM stays as it was.
TEST(ReportPath, RomIsRefused)
{
    ProjectRoot root;
    fs::path rom = root.path / "build/test.elf";
    fs::create_directories(rom.parent_path());
    fs::copy_file(harness::rom, rom);
    fs::create_symlink("build/test.elf", root.path / "rom-link");
    fs::create_hard_link(rom, root.path / "hard-link.elf");
    const std::string original = read_file(rom);
    for (const std::string &report :
         {rom.string(), std::string("build/test.elf"), std::string("./build/../build/test.elf"),
          std::string("rom-link"), std::string("hard-link.elf")}) {
        Process swarmrun({.argv = {SWARMRUN_BIN, harness::executor, "objcopy", "build/test.elf"},
                          .cwd = root.path,
                          .env = harness::environment(root.write("plan", "started\n" + plan),
                                                      {"SWARMRUN_JUNIT=" + report, "MAKE_TERMOUT="})});
        Outcome result = swarmrun.finish();
        EXPECT_EQ(result.err, "swarmrun: SWARMRUN_JUNIT '" + report + "' is the ROM\n");
        EXPECT_EQ(result.status, 2) << report;
        EXPECT_EQ(result.out, "") << report;
        EXPECT_TRUE(read_file(rom) == original) << report;
        EXPECT_TRUE(fs::is_symlink(root.path / "rom-link")) << report;
        EXPECT_EQ(fs::hard_link_count(rom), 2u) << report;
    }
}

// A link that leads nowhere yet, and a name as long as a name may be.
TEST(ReportPath, FilesThatAreNotThereYet)
{
    const std::string longest(NAME_MAX, 'r');
    const struct {
        std::string report, written;  // SWARMRUN_JUNIT, and the file the report is then in
    } cases[] = {
        {"dangling", "reports/latest.xml"},
        {"chain", "reports/latest.xml"},
        {longest, longest},
        {"reports/" + longest, "reports/" + longest},
    };
    for (const auto &c : cases) {
        ProjectRoot root;
        fs::create_directory(root.path / "reports");
        fs::create_symlink("reports/latest.xml", root.path / "dangling");
        fs::create_symlink("dangling", root.path / "chain");
        Outcome result = harness::run_plan(root, plan, {"SWARMRUN_JUNIT=" + c.report});
        EXPECT_EQ(result.err, "") << c.report;
        EXPECT_EQ(result.status, 0) << c.report;
        EXPECT_EQ(report_lines((root.path / c.written).string()), report_of_plan()) << c.report;
        EXPECT_TRUE(fs::is_symlink(root.path / "dangling")) << c.report;
        EXPECT_TRUE(fs::is_symlink(root.path / "chain")) << c.report;
    }
}

// A FIFO gets the report once a reader comes, and stays a FIFO.
TEST(ReportPath, FifoIsWrittenIntoWhenItsReaderComes)
{
    ProjectRoot root;
    fs::path fifo = root.path / "report.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Process swarmrun = harness::start_plan(root, plan, {"SWARMRUN_JUNIT=" + fifo.string()});
    // The run is over before anyone reads.
    swarmrun.read_until("TOTAL", 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string report = read_file(fifo);
    Outcome result = swarmrun.finish();
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_back(root, report), report_of_plan());
    EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
