// Ending swarmrun early: by a signal, or by a fatal error while runners are live.
// Whatever the moment, it ends with status 2, every runner ended, and no ROM copy left.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "cleanup.h"
#include "harness.h"

namespace {

using harness::children_of;
using harness::expect_cleaned_up;
using harness::processes_in_groups;
using harness::wait_for_children;

Process start(const ProjectRoot &root, const std::string &plan, int runners)
{
    return harness::start_plan(root, plan, {"MAKEFLAGS=-j" + std::to_string(runners)});
}

TEST(Interrupt, SignalWhileRunnersRun)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        ProjectRoot root;
        Process swarmrun = start(root, "ready\n@sleep 20000\n", 3);
        swarmrun.read_until("ready\n", 3);
        std::vector<pid_t> runners = children_of(swarmrun.pid);
        ASSERT_EQ(runners.size(), 3u);
        kill(swarmrun.pid, sig);
        Outcome result = swarmrun.finish();
        EXPECT_EQ(result.out, "ready\nready\nready\n") << strsignal(sig);
        EXPECT_EQ(result.err, "") << strsignal(sig);
        EXPECT_EQ(result.status, 2) << strsignal(sig);
        expect_cleaned_up(runners, strsignal(sig));
    }
}

// Started by nohup, swarmrun leaves a hang-up to nohup's choice and runs to the end.
TEST(Interrupt, HangUpIgnoredUnderNohup)
{
    ProjectRoot root;
    Process swarmrun(
        {.argv = {"/usr/bin/nohup", SWARMRUN_BIN, harness::executor, "objcopy", harness::rom},
         .cwd = root.path,
         .env = harness::environment(root.write("plan", "ready\n@await hung-up\n@test\nGBA Debug: :Pok\n"))});
    swarmrun.read_until("ready\n", 1);
    kill(swarmrun.pid, SIGHUP);
    root.write("hung-up", "");
    Outcome result = swarmrun.finish();
    EXPECT_EQ(result.out,
              "ready\n[0] WAITING...: ok\n"
              "\n"
              "- Tests \e[32mPASSED\e[0m:          1\n"
              "- Tests \e[34mTOTAL\e[0m:           1\n"
              "\n");
    EXPECT_EQ(result.status, 0);
}

// As in swarmrun | head: the reader of its output goes away while runners still write.
TEST(Interrupt, ReaderOfOutputGoesAway)
{
    ProjectRoot root;
    Process swarmrun = start(root, "ready\n@await closed\nmore\n@sleep 20000\n", 2);
    swarmrun.read_until("ready\n", 2);
    std::vector<pid_t> runners = children_of(swarmrun.pid);
    ASSERT_EQ(runners.size(), 2u);
    swarmrun.close_output();
    root.write("closed", "");
    Outcome result = swarmrun.finish();
    EXPECT_EQ(result.err, "swarmrun: cannot write standard output: Broken pipe\n");
    EXPECT_EQ(result.status, 2);
    expect_cleaned_up(runners, "SIGPIPE");
}

struct GroupCase {
    std::string name;
    bool wrapper;  // the executor is a shell script that runs the stand-in as its child
    std::string plan;
};

// Whatever a runner started ends with the run, what ignores SIGTERM included: SIGKILL follows
// the grace period.
TEST(Interrupt, EveryProcessARunnerStartedEnds)
{
    const GroupCase cases[] = {
        {"executor traps SIGTERM", false, "@trap-term got-term\nready\n@sleep 60000\n"},
        {"wrapper script whose executor sleeps", true, "ready\n@sleep 60000\n"},
        {"wrapper script whose executor traps SIGTERM", true, "@trap-term got-term\nready\n@sleep 60000\n"},
        // Runner 1 has no test: its executor ends at once and leaves its child to the run, while
        // runner 0's test keeps the run going until the interrupt.
        {"executor left a sleeping child", false, "@sleeper\nready\n@test\n@sleep 60000\n"},
        {"executor left a child that traps SIGTERM", false,
         "@trap-term got-term\n@sleeper\nready\n@test\n@sleep 60000\n"},
    };
    for (const GroupCase &c : cases) {
        ProjectRoot root;
        std::string executor =
            c.wrapper ? root.script("wrapper", "'" + harness::executor + "' \"$@\"\n") : harness::executor;
        Process swarmrun({.argv = {SWARMRUN_BIN, executor, "objcopy", harness::rom},
                          .cwd = root.path,
                          .env = harness::environment(root.write("plan", c.plan), {"MAKEFLAGS=-j2"})});
        swarmrun.read_until("ready\n", 2);
        // Each runner leads the process group of all it starts.
        std::vector<pid_t> groups = harness::wait_for_runner_groups(swarmrun.pid, 2);
        ASSERT_EQ(groups.size(), 2u) << c.name;
        kill(swarmrun.pid, SIGINT);
        // A hang guard, a second beyond the grace period.
        Outcome result = swarmrun.finish_by(std::chrono::steady_clock::now() + std::chrono::seconds(3));
        EXPECT_EQ(result.status, 2) << c.name;
        EXPECT_EQ(result.err, "") << c.name;
        EXPECT_EQ(processes_in_groups(groups), std::vector<pid_t>{}) << c.name;
        expect_cleaned_up(groups, c.name);
        for (pid_t group : groups)
            kill(-group, SIGKILL);
    }
}

// An executor that leaves a daemon behind, in a session of its own out of its runner's group:
// the daemon comes to swarmrun as its parent ends and is ended with the run, whether the run is
// interrupted or completes; a completed run does not wait for the daemon to let go of the
// runner's output.
TEST(Interrupt, OrphanDaemonEndsWithTheRun)
{
    for (bool interrupted : {true, false}) {
        std::string what = interrupted ? "SIGINT" : "a completed run";
        ProjectRoot root;
        std::string plan = "@daemon " + (root.path / "daemon.pid").string() + "\nready\n";
        plan += interrupted ? "@sleep 60000\n" : "@await go\n@test\nGBA Debug: :Na\nGBA Debug: :Pyes\n";
        Process swarmrun = start(root, plan, 1);
        swarmrun.read_until("ready\n", 1);
        std::vector<pid_t> runners = children_of(swarmrun.pid);
        ASSERT_EQ(runners.size(), 1u) << what;
        pid_t daemon = harness::wait_for_pid_file(root.path / "daemon.pid");
        ASSERT_GT(daemon, 0) << what;
        if (interrupted)
            kill(swarmrun.pid, SIGINT);
        else
            root.write("go", "");
        // A hang guard, a second beyond the grace period.
        Outcome result = swarmrun.finish_by(std::chrono::steady_clock::now() + std::chrono::seconds(3));
        EXPECT_EQ(result.status, interrupted ? 2 : 0) << what;
        EXPECT_EQ(result.err, "") << what;
        if (!interrupted) {
            EXPECT_NE(result.out.find("[0] a: yes\n"), std::string::npos) << result.out;
        }
        EXPECT_FALSE(harness::is_alive(daemon)) << "daemon " << daemon << " after " << what;
        expect_cleaned_up(runners, what);
        kill(daemon, SIGKILL);
    }
}

// A second interrupt while the runners are given time to end sends SIGKILL at once.
TEST(Interrupt, SecondSignalCutsTheGracePeriodShort)
{
    ProjectRoot root;
    Process swarmrun = start(root, "@trap-term got-term\nready\n@sleep 60000\n", 1);
    swarmrun.read_until("ready\n", 1);
    std::vector<pid_t> groups = children_of(swarmrun.pid);
    ASSERT_EQ(groups.size(), 1u);
    auto first_signal = std::chrono::steady_clock::now();
    kill(swarmrun.pid, SIGINT);
    // The executor caught its SIGTERM: the grace period runs.
    for (int tries = 0; tries < 1000 && !std::filesystem::exists(root.path / "got-term"); tries++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(std::filesystem::exists(root.path / "got-term"));
    kill(swarmrun.pid, SIGINT);
    Outcome result = swarmrun.finish_by(first_signal + std::chrono::milliseconds(grace_ms));
    EXPECT_EQ(result.status, 2) << "still running when the grace period would have ended";
    EXPECT_EQ(processes_in_groups(groups), std::vector<pid_t>{});
    expect_cleaned_up(groups, "a second SIGINT");
    kill(-groups[0], SIGKILL);
}

// The runners are still setting up: their ROM copies are being made and patched. The patch
// tool goes on only once the signal is sent, so no runner can reach its tests before.
TEST(Interrupt, SignalWhileRunnersSetUp)
{
    ProjectRoot root("");
    std::filesystem::rename(root.script("symset",
                                        "while [ ! -e signalled ]; do sleep 0.01; done\n"
                                        "exec " SYMSET_BIN " \"$@\"\n"),
                            root.path / "tools/symset/symset");
    Process swarmrun = start(root, "ready\n", 4);
    std::vector<pid_t> runners = wait_for_children(swarmrun.pid, 4);
    ASSERT_EQ(runners.size(), 4u);
    kill(swarmrun.pid, SIGTERM);
    root.write("signalled", "");
    Outcome result = swarmrun.finish();
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 2);
    expect_cleaned_up(runners, "SIGTERM during set-up");
}

// A fatal error in the poll loop ends the runners still at work: runner 0 sends too long a
// name once both runners are at work.
TEST(Interrupt, FatalErrorWhileRunnersRun)
{
    ProjectRoot root;
    Process swarmrun = start(root,
                             "@test\nready\n@await both-ready\nGBA Debug: :N" + std::string(256, 'n') +
                                 "\n@test\nready\n@sleep 20000\n",
                             2);
    swarmrun.read_until("ready\n", 2);
    std::vector<pid_t> runners = children_of(swarmrun.pid);
    ASSERT_EQ(runners.size(), 2u);
    root.write("both-ready", "");
    Outcome result = swarmrun.finish();
    EXPECT_EQ(result.err, "test_name too long\n");
    EXPECT_EQ(result.status, 2);
    expect_cleaned_up(runners, "test_name too long");
}

}  // namespace
