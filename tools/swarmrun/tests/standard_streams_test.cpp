// swarmrun's standard streams: output that cannot be written ends the run loudly, and a closed
// descriptor is never taken by what swarmrun opens or hands to its runners.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "harness.h"

namespace {

using harness::start_in_shell;

struct LostOutputCase {
    std::string name;
    std::string shell;
    bool runners_start;
    size_t lines_read;  // what the reader got before it went away
    std::string reason;
};

TEST(StandardStreams, OutputThatCannotBeWrittenEndsTheRun)
{
    const LostOutputCase cases[] = {
        {"standard output closed", "echo $$ >swarmrun.pid; exec \"$@\" >&-", false, 0, "Bad file descriptor"},
        {"/dev/full", "echo $$ >swarmrun.pid; exec \"$@\" >/dev/full", true, 0, "No space left on device"},
        {"| head -1",
         "(echo $BASHPID >swarmrun.pid; exec \"$@\") | { head -1; exec 0<&-; : >reader-gone; };"
         " exit ${PIPESTATUS[0]}",
         true, 1, "Broken pipe"},
    };
    // Both runners wait until their processes are known; each reports a result, and once the
    // reader has gone, writes on.
    std::string plan = "@await go\n";
    for (const char *name : {"a", "b"})
        plan += std::string("@test\nGBA Debug: :N") + name +
                "\nGBA Debug: :Pyes\n@await reader-gone\nmore\n@sleep 20000\n";
    for (const LostOutputCase &c : cases) {
        ProjectRoot root;
        if (c.lines_read == 0)
            root.write("reader-gone", "");
        Process shell = start_in_shell(root, c.shell, plan, {"MAKEFLAGS=-j2"});
        pid_t swarmrun = harness::wait_for_pid_file(root.path / "swarmrun.pid");
        ASSERT_GT(swarmrun, 0) << c.name;
        std::vector<pid_t> runners = harness::wait_for_children(swarmrun, c.runners_start ? 2 : 0);
        EXPECT_EQ(runners.size(), c.runners_start ? 2u : 0u) << c.name;
        root.write("go", "");
        Outcome result = shell.finish_by(std::chrono::steady_clock::now() + std::chrono::seconds(10));
        EXPECT_EQ(result.status, 2) << c.name;
        EXPECT_EQ(result.err, "swarmrun: cannot write standard output: " + c.reason + "\n") << c.name;
        EXPECT_EQ(static_cast<size_t>(std::count(result.out.begin(), result.out.end(), '\n')), c.lines_read)
            << c.name << ": " << result.out;
        harness::expect_cleaned_up(runners, c.name);
    }
}

struct DescriptorCase {
    std::string name;
    std::string shell;
    std::vector<std::string> lines;  // what the executor says of its descriptors
};

// The executor's standard input is /dev/null whatever swarmrun's is; a closed standard input or
// error of swarmrun is /dev/null too, and no file of swarmrun's takes its place.
TEST(StandardStreams, ClosedDescriptorsBecomeDevNull)
{
    const DescriptorCase cases[] = {
        {"standard input and error closed", "exec \"$@\" <&- 2>&-", {"fd 0: /dev/null", "fd 2: /dev/null"}},
        {"standard input a pipe", "echo typed | exec \"$@\"", {"fd 0: /dev/null"}},
    };
    for (const DescriptorCase &c : cases) {
        ProjectRoot root;
        Outcome result =
            start_in_shell(root, c.shell, "@descriptors\n@test\nGBA Debug: :Na\nGBA Debug: :Pyes\n", {})
                .finish();
        for (const std::string &line : c.lines)
            EXPECT_NE(result.out.find(line + "\n"), std::string::npos) << c.name << ": " << result.out;
        EXPECT_NE(result.out.find("[0] a: yes\n"), std::string::npos) << c.name << ": " << result.out;
        EXPECT_EQ(result.status, 0) << c.name;
    }
}

}  // namespace
