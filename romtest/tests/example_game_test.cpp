// The example game, examples/game/, as a game's developer takes it: copied out of the tree,
// the tools put into it by scripts/add-tools and built there by its own Makefile (the
// example_game fixture does that once), then its checks run from its root with make, and
// its CI files' jobs run here in order, their shards merged with the check.

#include "swarm.h"
#include "testsupport/command_line.h"
#include "testsupport/report.h"
#include "testsupport/temp_dir.h"
#include "testsupport/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> battle_tests = {
    "battle_types_beat_their_prey",
    "battle_types_resist_themselves_and_their_prey",
    "battle_damage_grows_with_level",
    "battle_super_effective_hits_harder",
    "battle_every_move_with_power_does_damage",
};
const std::vector<std::string> party_tests = {
    "party_sizes_follow_the_source",
    "party_levels_from_the_member_or_the_pragma",
    "party_hard_keeper_outlevels_the_normal_one",
    "party_attributes_reach_the_table",
    "party_picks_the_move_that_hits_hardest",
};

std::multiset<std::string> names(std::vector<std::string> a, const std::vector<std::string> &b = {})
{
    a.insert(a.end(), b.begin(), b.end());
    return {a.begin(), a.end()};
}

// The packages the game's CI must install: to build and run its tests, and to merge reports.
const std::vector<std::string> packages = {
    "g++", "make", "libmgba-dev", "gcc-arm-none-eabi", "binutils-arm-none-eabi", "python3-junitparser"};

class ExampleGame : public testing::Test {
protected:
    TempDir temp;
    fs::path game = temp.path / "game";

    void SetUp() override
    {
        // cp -a keeps the dates, and with them what the setup's make built.
        Outcome copied = run_program({.argv = {"/bin/cp", "-a", EXAMPLE_GAME, game}});
        ASSERT_EQ(copied.status, 0) << copied.err;
    }

    Outcome make(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), {"/usr/bin/timeout", "240", "make", "-s"});
        return run_program({.argv = arguments, .cwd = game, .env = {asan_options_for_stdbuf()}});
    }

    Outcome run_ci(const std::string &file) const
    {
        std::vector<std::string> argv = {"/usr/bin/timeout", "240", CI_JOBS, file};
        argv.insert(argv.end(), packages.begin(), packages.end());
        return run_program({.argv = argv, .cwd = game, .env = {asan_options_for_stdbuf()}});
    }

    // The merged report: the counts, each shard's suite in order, and the names of its cases.
    void expect_merged_report(const std::string &log) const
    {
        EXPECT_NE(log.find("merge-reports: 3 shards of 4 runners, 10 tests, in report.xml\n"),
                  std::string::npos)
            << log;
        std::vector<std::string> lines = report_lines(game / "report.xml");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "tests=10 failures=0 errors=0 skipped=0");
        std::vector<std::string> shards;
        std::multiset<std::string> cases;
        for (const std::string &line : lines) {
            if (line.starts_with("suite "))
                shards.push_back(line.substr(line.find(" runners=")));
            if (line.starts_with("case '"))
                cases.insert(line.substr(6, line.find('\'', 6) - 6));
        }
        EXPECT_EQ(shards, (std::vector<std::string>{" runners=4 shard=1/3", " runners=4 shard=2/3",
                                                    " runners=4 shard=3/3"}));
        EXPECT_EQ(cases, names(battle_tests, party_tests));
    }
};

// The runners and the names of the tests that passed, from "[N] name: PASS" lines.
struct Results {
    std::set<int> runners;
    std::multiset<std::string> passed;
};

Results results_of(const std::string &out)
{
    Results results;
    for (const auto &[runner, blocks] : blocks_by_runner(out.substr(0, out.find("\n\n") + 1))) {
        results.runners.insert(runner);
        for (const std::string &block : blocks) {
            size_t name = block.find("] ") + 2;
            if (block.ends_with(": PASS\n"))
                results.passed.insert(block.substr(name, block.size() - name - 7));
        }
    }
    return results;
}

TEST_F(ExampleGame, CheckRunsItsTestsOnOneEmulatorPerJob)
{
    const struct {
        std::vector<std::string> arguments;
        std::set<int> runners;
        std::multiset<std::string> tests;
    } cases[] = {
        {{"check"}, {0}, names(battle_tests, party_tests)},
        {{"-j4", "check"}, {0, 1, 2, 3}, names(battle_tests, party_tests)},
        // The ROM is built again for another TESTS, and again when it is gone.
        {{"check", "TESTS=party"}, {0}, names(party_tests)},
        {{"-j2", "check", "TESTS=battle_types"}, {0, 1}, names({battle_tests[0], battle_tests[1]})},
        {{"check"}, {0}, names(battle_tests, party_tests)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        Outcome run = make(c.arguments);
        Results results = results_of(run.out);
        EXPECT_EQ(results.runners, c.runners) << run.out;
        EXPECT_EQ(results.passed, c.tests) << run.out;
        EXPECT_TRUE(run.out.ends_with(passing_summary(c.tests.size()))) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// The names of the tests with a result line, whatever the result.
std::multiset<std::string> ran(const std::string &out)
{
    std::multiset<std::string> tests;
    for (const auto &[runner, blocks] : blocks_by_runner(out.substr(0, out.find("\n\n") + 1)))
        for (const std::string &block : blocks)
            tests.insert(block.substr(block.find("] ") + 2, block.find(": ") - block.find("] ") - 2));
    return tests;
}

// The daily loop: two tests break, check fails, check-failed runs those two and no others,
// as long as they fail and once they pass; then there is nothing to run again.
TEST_F(ExampleGame, CheckFailedRunsAgainTheTestsThatFailed)
{
    const fs::path tests = game / "test/battle_test.c";
    const std::string good = read_file(tests);
    std::string broken = good;
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"EXPECT_EQ(neutral, 25);", "EXPECT_EQ(neutral, 26);"},
          {"TYPE_FIRE), 200);", "TYPE_FIRE), 201);"}}) {
        ASSERT_NE(broken.find(from), std::string::npos) << from;
        broken.replace(broken.find(from), from.size(), to);
    }
    write_file(tests, broken);
    const std::multiset<std::string> failed = names({battle_tests[0], battle_tests[3]});

    Outcome check = make({"-j3", "check"});
    EXPECT_EQ(check.status, 2) << check.out << check.err;
    EXPECT_EQ(ran(check.out), names(battle_tests, party_tests)) << check.out;
    Outcome again = make({"-j3", "check-failed"});
    EXPECT_EQ(ran(again.out), failed) << again.out;
    EXPECT_NE(again.out.find("- Tests \e[31mFAILED\e[0m :         2 "), std::string::npos) << again.out;
    EXPECT_NE(again.status, 0);

    write_file(tests, good);
    Outcome fixed = make({"-j3", "check-failed"});
    EXPECT_EQ(ran(fixed.out), failed) << fixed.out;
    EXPECT_TRUE(fixed.out.ends_with(passing_summary(2))) << fixed.out;
    EXPECT_EQ(fixed.status, 0) << fixed.err;

    Outcome nothing = make({"check-failed"});
    EXPECT_EQ(ran(nothing.out), names({}));
    EXPECT_NE(nothing.err.find("failed-tests: build/test-report.xml: no test failed, errored or hung\n"),
              std::string::npos)
        << nothing.err;
    EXPECT_NE(nothing.status, 0);
}

TEST_F(ExampleGame, ItsToolsCarryTheToolsVersion)
{
    for (const char *tool : {"rostergen", "swarmrun", "symset", "romtest-executor"}) {
        SCOPED_TRACE(tool);
        expect_version(game / "tools" / tool / tool, tool);
    }
}

TEST_F(ExampleGame, GithubWorkflowRunsItsShardsAndMergesThem)
{
    Outcome ci = run_ci(".github/workflows/test.yml");
    ASSERT_EQ(ci.status, 0) << ci.out << ci.err;
    for (const char *job :
         {"== job test shard=1\n", "== job test shard=2\n", "== job test shard=3\n", "== job report\n",
          "skipped: actions/checkout@v4\n", "skipped: actions/upload-artifact@v4\n",
          "skipped: actions/download-artifact@v4\n"})
        EXPECT_NE(ci.out.find(job), std::string::npos) << job << ci.out;
    expect_merged_report(ci.out);
}

TEST_F(ExampleGame, GitlabPipelineRunsItsShardsAndMergesThem)
{
    Outcome ci = run_ci(".gitlab-ci.yml");
    ASSERT_EQ(ci.status, 0) << ci.out << ci.err;
    for (const char *job : {"skipped: image debian:bookworm", "== job test 1/3\n", "== job test 2/3\n",
                            "== job test 3/3\n", "== job report\n"})
        EXPECT_NE(ci.out.find(job), std::string::npos) << job << ci.out;
    expect_merged_report(ci.out);
}

// The reader of the CI files refuses, before any job runs, what the runs above would not prove.
TEST_F(ExampleGame, CiReaderRefusesWhatItCannotStandFor)
{
    std::string workflow = read_file(game / ".github/workflows/test.yml");
    const std::string fail_fast = "      fail-fast: false\n";
    ASSERT_NE(workflow.find(fail_fast), std::string::npos);
    workflow.erase(workflow.find(fail_fast), fail_fast.size());
    write_file(game / "cancelling.yml", workflow);
    std::string pipeline = read_file(game / ".gitlab-ci.yml");
    const std::string merge_packages = "python3-junitparser\n";
    ASSERT_NE(pipeline.find(merge_packages), std::string::npos);
    pipeline.replace(pipeline.find(merge_packages), merge_packages.size(), "\n");
    write_file(game / "unmerged.yml", pipeline);

    const struct {
        std::string file, err;
    } cases[] = {
        {"cancelling.yml",
         "ci_jobs.py: cancelling.yml: cannot run here: job 'test': a matrix without fail-fast: "
         "false cancels the other entries when one fails\n"},
        {"unmerged.yml",
         "ci_jobs.py: unmerged.yml: cannot run here: no install step names python3-junitparser\n"},
    };
    for (const auto &c : cases) {
        Outcome refused = run_ci(c.file);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, c.err);
        EXPECT_EQ(refused.status, 3);
    }
}

// What scripts/add-tools copies: each folder's files but its tests and build output, the tools'
// version in each tool's folder, and a second run replaces the folders whole.
class AddTools : public testing::Test {
protected:
    TempDir temp;

    Outcome add_tools(const std::string &game) const
    {
        return run_program({.argv = {SOURCE_DIR "/scripts/add-tools", game}});
    }
};

// The names of the regular files at the top of a folder, sorted.
std::vector<std::string> files_in(const fs::path &folder)
{
    std::vector<std::string> files;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

// What a game builds from: the folder's files without unit tests and the built program.
std::vector<std::string> buildable(const fs::path &folder, const std::string &program)
{
    std::vector<std::string> files = files_in(folder);
    std::erase_if(files,
                  [&](const std::string &file) { return file.ends_with("_test.cpp") || file == program; });
    if (!program.empty())
        files.insert(std::upper_bound(files.begin(), files.end(), "VERSION"), "VERSION");
    return files;
}

TEST_F(AddTools, CopiesWhatAGameBuildsFromAndReplacesItWhole)
{
    ASSERT_EQ(add_tools(temp.path).status, 0);
    // What a build and an older copy left: gone after the second run.
    const fs::path rostergen = temp.path / "tools/rostergen";
    fs::create_directories(rostergen / "obj");
    temp.write("tools/rostergen/obj/main.o", "");
    temp.write("tools/rostergen/retired.cpp", "");
    Outcome again = add_tools(temp.path);
    EXPECT_EQ(again.out,
              "add-tools: tools/rostergen/ from tools/rostergen/\n"
              "add-tools: tools/swarmrun/ from tools/swarmrun/\n"
              "add-tools: tools/symset/ from tools/symset/\n"
              "add-tools: tools/romtest-executor/ from romtest/executor/\n"
              "add-tools: test/kit/ from romtest/rom/kit/\n");
    EXPECT_EQ(again.status, 0) << again.err;

    const struct {
        std::string copy, original, program;
    } folders[] = {
        {"tools/rostergen", "tools/rostergen", "rostergen"},
        {"tools/swarmrun", "tools/swarmrun", "swarmrun"},
        {"tools/symset", "tools/symset", "symset"},
        {"tools/romtest-executor", "romtest/executor", "romtest-executor"},
        {"test/kit", "romtest/rom/kit", ""},
    };
    for (const auto &folder : folders) {
        SCOPED_TRACE(folder.copy);
        EXPECT_EQ(files_in(temp.path / folder.copy),
                  buildable(SOURCE_DIR "/" + folder.original, folder.program));
        for (const fs::directory_entry &entry : fs::directory_iterator(temp.path / folder.copy))
            EXPECT_FALSE(entry.is_directory()) << entry.path();
        if (!folder.program.empty()) {
            EXPECT_EQ(read_file(temp.path / folder.copy / "VERSION"), read_file(SOURCE_DIR "/VERSION"));
        }
    }
    EXPECT_TRUE(
        fs::perms::owner_exec ==
        (fs::status(temp.path / "tools/swarmrun/merge-reports").permissions() & fs::perms::owner_exec));
}

TEST_F(AddTools, RefusesItsOwnTreeAndAMissingFolder)
{
    const struct {
        std::string game, err;
        int status;
    } cases[] = {
        {SOURCE_DIR, "add-tools: '" SOURCE_DIR "' is the build tools' own tree; name a game's\n", 1},
        {temp.path / "missing", "add-tools: no folder '" + (temp.path / "missing").string() + "'\n", 1},
        {"-h", "usage: scripts/add-tools GAME_DIR\n", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.game);
        Outcome refused = add_tools(c.game);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, c.err);
        EXPECT_EQ(refused.status, c.status);
    }
    EXPECT_TRUE(fs::exists(SOURCE_DIR "/tools/rostergen/main.cpp"));
    EXPECT_FALSE(fs::exists(temp.path / "missing"));
}

}  // namespace
