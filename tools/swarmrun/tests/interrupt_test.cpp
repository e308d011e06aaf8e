// Ending swarmrun early: by a signal, or by a fatal error while runners are live.
// Whatever the moment, it ends with status 2, every runner ended, and no ROM copy left.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "harness.h"

namespace {

using harness::children_of;
using harness::expect_cleaned_up;
using harness::ProjectRoot;
using harness::wait_for_children;

harness::Process start(const ProjectRoot &root, const std::string &plan, int runners)
{
    return harness::start_plan(root, plan, {"MAKEFLAGS=-j" + std::to_string(runners)});
}

TEST(Interrupt, SignalWhileRunnersRun)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        ProjectRoot root;
        harness::Process swarmrun = start(root, "ready\n@sleep 20000\n", 3);
        swarmrun.read_until("ready\n", 3);
        std::vector<pid_t> runners = children_of(swarmrun.pid);
        ASSERT_EQ(runners.size(), 3u);
        kill(swarmrun.pid, sig);
        harness::Result result = swarmrun.finish();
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
    harness::Process swarmrun(
        {"/usr/bin/nohup", SWARMRUN_BIN, harness::executor, "objcopy", harness::rom},
        harness::environment(root.write("plan", "ready\n@await hung-up\n@test\nGBA Debug: :Pok\n")),
        root.path);
    swarmrun.read_until("ready\n", 1);
    kill(swarmrun.pid, SIGHUP);
    root.write("hung-up", "");
    harness::Result result = swarmrun.finish();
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
    harness::Process swarmrun = start(root, "ready\n@await closed\nmore\n@sleep 20000\n", 2);
    swarmrun.read_until("ready\n", 2);
    std::vector<pid_t> runners = children_of(swarmrun.pid);
    ASSERT_EQ(runners.size(), 2u);
    swarmrun.close_output();
    root.write("closed", "");
    harness::Result result = swarmrun.finish();
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 2);
    expect_cleaned_up(runners, "SIGPIPE");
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
    harness::Process swarmrun = start(root, "ready\n", 4);
    std::vector<pid_t> runners = wait_for_children(swarmrun.pid, 4);
    ASSERT_EQ(runners.size(), 4u);
    kill(swarmrun.pid, SIGTERM);
    root.write("signalled", "");
    harness::Result result = swarmrun.finish();
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 2);
    expect_cleaned_up(runners, "SIGTERM during set-up");
}

// A fatal error in the poll loop ends the runners still at work: runner 0 sends too long a
// name once both runners are at work.
TEST(Interrupt, FatalErrorWhileRunnersRun)
{
    ProjectRoot root;
    harness::Process swarmrun = start(root,
                                      "@test\nready\n@await both-ready\nGBA Debug: :N" +
                                          std::string(256, 'n') + "\n@test\nready\n@sleep 20000\n",
                                      2);
    swarmrun.read_until("ready\n", 2);
    std::vector<pid_t> runners = children_of(swarmrun.pid);
    ASSERT_EQ(runners.size(), 2u);
    root.write("both-ready", "");
    harness::Result result = swarmrun.finish();
    EXPECT_EQ(result.err, "test_name too long\n");
    EXPECT_EQ(result.status, 2);
    expect_cleaned_up(runners, "test_name too long");
}

}  // namespace
