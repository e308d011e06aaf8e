// A runner's set-up: the patch tool's call, and the failures that end only that runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "harness.h"

namespace {

std::vector<std::string> sorted_lines(const std::string &text)
{
    std::vector<std::string> lines = lines_of(text);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A patch tool call with its ROM copy, " /tmp/swarmrun-" and five or more digits, written " COPY ".
std::string with_copy_named(const std::string &call)
{
    const std::string copy = " /tmp/swarmrun-";
    size_t at = call.find(copy);
    if (at == std::string::npos)
        return call;
    size_t digits = at + copy.size();
    size_t end = call.find_first_not_of("0123456789", digits);
    if (end == std::string::npos || end - digits < 5 || call[end] != ' ')
        return call;
    return call.substr(0, at) + " COPY " + call.substr(end + 1);
}

const char one_test[] = "@test\nGBA Debug: :Nonly\nGBA Debug: :Pyes\n";

struct SetupFailureCase {
    std::string name;
    std::string patch_tool;  // script body; empty: no patch tool at all
    std::string path;        // PATH of the run; empty: the test's own
    std::vector<std::string> err;
    std::string folder = "";  // where swarmrun runs, in the project root
    bool hint = false;        // the last line says where swarmrun must run
};

TEST(Setup, FailuresEndTheirRunnerWithStatusTwo)
{
    const std::string missing = "execlp symset failed: No such file or directory";
    const SetupFailureCase cases[] = {
        {"patch tool missing", "", "", {missing, "symset exited with an error"}, "", true},
        {"run from a subfolder",
         "exec " SYMSET_BIN " \"$@\"\n",
         "",
         {missing, "symset exited with an error"},
         "src",
         true},
        {"patch tool fails", "exit 1\n", "", {"symset exited with an error"}},
        {"patch tool killed", "kill -9 $$\n", "", {"symset exited with an error"}},
        {"no stdbuf on PATH",
         "exec " SYMSET_BIN " \"$@\"\n",
         "/nonexistent",
         {"execl stdbuf mgba-rom-test failed: No such file or directory"}},
    };
    for (const SetupFailureCase &c : cases) {
        ProjectRoot root("");
        if (!c.patch_tool.empty())
            std::filesystem::rename(root.script("symset", c.patch_tool), root.path / "tools/symset/symset");
        const std::filesystem::path folder = c.folder.empty() ? root.path : root.path / c.folder;
        std::filesystem::create_directories(folder);
        std::vector<std::string> env = harness::environment(root.write("plan", one_test));
        if (!c.path.empty())
            env.push_back("PATH=" + c.path);
        env.push_back("MAKEFLAGS=-j2");
        Outcome result = run_program(
            {.argv = {SWARMRUN_BIN, harness::executor, "objcopy", harness::rom}, .cwd = folder, .env = env});
        std::vector<std::string> err = lines_of(result.err);
        if (c.hint) {
            ASSERT_FALSE(err.empty()) << c.name;
            EXPECT_EQ(err.back(),
                      "swarmrun: no tools/symset/symset to run in " + folder.string() +
                          ": run swarmrun from the game's root, where tools/symset/symset must be")
                << c.name;
            err.pop_back();
        }
        std::vector<std::string> expected_err;
        for (int runner = 0; runner < 2; runner++)
            expected_err.insert(expected_err.end(), c.err.begin(), c.err.end());
        std::sort(expected_err.begin(), expected_err.end());
        std::sort(err.begin(), err.end());
        EXPECT_EQ(err, expected_err) << c.name;
        EXPECT_EQ(result.out, "\nNo tests found.\n\n") << c.name;
        EXPECT_EQ(result.status, 2) << c.name;
    }
}

// The patch tool is run by its path from the project root with the runner count and the
// runner's index, each as a backslash, x and two hexadecimal digits.
TEST(Setup, PatchToolArguments)
{
    ProjectRoot root("");
    std::filesystem::rename(root.script("symset", "echo \"$0 $*\" >>calls\nexec " SYMSET_BIN " \"$@\"\n"),
                            root.path / "tools/symset/symset");
    std::string plan;
    for (int k = 0; k < 12; k++)
        plan += "@test\nGBA Debug: :Nt" + std::to_string(k) + "\nGBA Debug: :P\n";
    Outcome result = harness::run_plan(root, plan, {"MAKEFLAGS=-j12"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("[11] t11: \n"), std::string::npos) << result.out;

    std::ifstream calls_file(root.path / "calls");
    std::stringstream calls;
    calls << calls_file.rdbuf();
    // Sorted once the copies are named: process ids wrap around, so they give no order.
    std::vector<std::string> seen;
    for (const std::string &call : sorted_lines(calls.str()))
        seen.push_back(with_copy_named(call));
    std::sort(seen.begin(), seen.end());
    std::vector<std::string> expected;
    for (int index = 0; index < 12; index++) {
        char hex[8];
        snprintf(hex, sizeof hex, "\\x%02x", index);
        expected.push_back(std::string("tools/symset/symset COPY gTestRunnerN \\x0c gTestRunnerI ") + hex);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

}  // namespace
