// A reader that never reads, of the report or of standard output, never holds an interrupt up:
// swarmrun ends its runners, gives up on what it cannot write, and exits with status 2.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "harness.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using std::chrono::steady_clock;

// A generous guard against a hang: the runners' grace period and the wait on the reader fit in it.
constexpr seconds hang_guard(3);

// A run ends as an interrupt ends it: status 2, no runner or copy left.
void expect_interrupted(const Outcome &result, const std::vector<pid_t> &runners, const std::string &what)
{
    EXPECT_EQ(result.status, 2) << what;
    harness::expect_cleaned_up(runners, what);
}

// The report is a FIFO that nobody opens: interrupted while the runners run, or once the run
// is over, when swarmrun waits for a reader.
TEST(BlockedOutput, ReportFifoWithoutReader)
{
    for (int sig : {SIGINT, SIGTERM})
        for (bool mid_run : {true, false}) {
            std::string what = std::string(strsignal(sig)) + (mid_run ? " mid-run" : " after the summary");
            ProjectRoot root;
            fs::path fifo = root.path / "report.fifo";
            ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
            // Both runners wait; the run ends once they go on.
            std::string plan = mid_run ? "ready\n@sleep 20000\n" : "ready\n@await go\n@test\nGBA Debug: :P\n";
            Process swarmrun =
                harness::start_plan(root, plan, {"MAKEFLAGS=-j2", "SWARMRUN_JUNIT=" + fifo.string()});
            swarmrun.read_until("ready\n", 2);
            std::vector<pid_t> runners = harness::children_of(swarmrun.pid);
            ASSERT_EQ(runners.size(), 2u) << what;
            if (!mid_run) {
                root.write("go", "");
                swarmrun.read_until("TOTAL", 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            kill(swarmrun.pid, sig);
            Outcome result = swarmrun.finish_by(steady_clock::now() + hang_guard);
            expect_interrupted(result, runners, what);
            EXPECT_EQ(result.err,
                      "swarmrun: cannot write '" + fifo.string() + "': given up after the interrupt\n")
                << what;
            EXPECT_TRUE(fs::is_fifo(fifo)) << what;
        }
}

// A reader that comes soon after the interrupt gets the report of the interrupted run, written
// once the runners have ended, even one that takes its grace period; the run still ends with
// status 2.
TEST(BlockedOutput, ReaderThatComesAfterTheInterruptGetsTheReport)
{
    ProjectRoot root;
    fs::path fifo = root.path / "report.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Process swarmrun =
        harness::start_plan(root, "@trap-term got-term\n@test\nGBA Debug: :Nlong\nready\n@sleep 20000\n",
                            {"SWARMRUN_JUNIT=" + fifo.string()});
    swarmrun.read_until("ready\n", 1);
    std::vector<pid_t> runners = harness::children_of(swarmrun.pid);
    ASSERT_EQ(runners.size(), 1u);
    kill(swarmrun.pid, SIGINT);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The first bytes of the report come once the runners are gone.
    pollfd first = {reader, POLLIN, 0};
    ASSERT_EQ(poll(&first, 1, 4000), 1);
    harness::expect_cleaned_up(runners, "the report's first bytes");
    std::string report;
    char buffer[4096];
    for (pollfd more = {reader, POLLIN, 0}; poll(&more, 1, 3000) == 1;) {
        ssize_t n = read(reader, buffer, sizeof buffer);
        if (n <= 0)
            break;
        report.append(buffer, size_t(n));
    }
    close(reader);
    Outcome result = swarmrun.finish_by(steady_clock::now() + hang_guard);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "");
    std::vector<std::string> lines = report_lines(root.write("read-back.xml", report));
    ASSERT_EQ(lines.size(), 3u) << report;
    EXPECT_EQ(lines[0], "tests=1 failures=0 errors=1 skipped=0");
    EXPECT_NE(lines[2].find("case 'long' "), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(" error 'interrupted' "), std::string::npos) << lines[2];
}

// Standard output is a FIFO whose reader never reads: swarmrun's writes fill it and wait.
TEST(BlockedOutput, StandardOutputNobodyReads)
{
    for (int sig : {SIGINT, SIGTERM}) {
        ProjectRoot root;
        fs::path fifo = root.path / "out.fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        // More than the FIFO holds, in lines that swarmrun prints as they come.
        std::string plan;
        for (int k = 0; k < 2000; k++)
            plan += std::string(99, 'o') + "\n";
        Process shell = harness::start_in_shell(root, "echo $$ >swarmrun.pid; exec \"$@\" >out.fifo",
                                                plan + "@sleep 20000\n", {"MAKEFLAGS=-j2"});
        pid_t swarmrun = harness::wait_for_pid_file(root.path / "swarmrun.pid");
        ASSERT_GT(swarmrun, 0);
        // Full: what it holds has stopped growing, well past what a write of a line could leave.
        int held = 0;
        for (int tries = 0, before = -1; tries < 500 && (held < 32768 || held != before); tries++) {
            before = held;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ioctl(reader, FIONREAD, &held);
        }
        ASSERT_GE(held, 32768) << "the FIFO never filled";
        std::vector<pid_t> runners = harness::children_of(swarmrun);
        ASSERT_EQ(runners.size(), 2u);
        kill(swarmrun, sig);
        Outcome result = shell.finish_by(steady_clock::now() + hang_guard);
        expect_interrupted(result, runners, strsignal(sig));
        EXPECT_EQ(result.err, "") << strsignal(sig);
        close(reader);
    }
}

}  // namespace
