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
#include <cstdlib>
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

// Every file and folder under a folder, by its path there, sorted.
std::vector<std::string> files_under(const fs::path &folder)
{
    std::vector<std::string> found;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
        found.push_back(entry.path().lexically_relative(folder));
    std::sort(found.begin(), found.end());
    return found;
}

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

// TEST_EXECUTOR may name a command that PATH finds, which make does not try to build.
TEST_F(ExampleGame, CheckRunsAnExecutorFoundOnPath)
{
    Outcome run = run_program(
        {.argv = {"/usr/bin/timeout", "240", "make", "-s", "check", "TEST_EXECUTOR=romtest-executor"},
         .cwd = game,
         .env = {asan_options_for_stdbuf(),
                 "PATH=" + (game / "tools/romtest-executor").string() + ":" + getenv("PATH")}});
    EXPECT_TRUE(run.out.ends_with(passing_summary(battle_tests.size() + party_tests.size()))) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// make -n check on a tree where nothing is built shows every step and writes nothing.
TEST_F(ExampleGame, DryRunOnAFreshTreeWritesNothing)
{
    ASSERT_EQ(make({"clean"}).status, 0);
    const std::vector<std::string> files = files_under(game);
    Outcome dry = make({"-n", "check"});
    EXPECT_EQ(dry.err, "");
    EXPECT_EQ(dry.status, 0);
    for (const char *step : {"make -C tools/rostergen", "tools/rostergen/rostergen -o src/data/trainers.h",
                             "build/tests_prefix.h.new", "arm-none-eabi-gcc ", "tools/swarmrun/swarmrun "})
        EXPECT_NE(dry.out.find(step), std::string::npos) << step << "\n" << dry.out;
    EXPECT_EQ(files_under(game), files);
}

TEST_F(ExampleGame, ItsToolsCarryTheToolsVersion)
{
    for (const char *tool : {"rostergen", "swarmrun", "symset", "romtest-executor"}) {
        SCOPED_TRACE(tool);
        expect_version(game / "tools" / tool / tool, tool);
    }
}

// Each tool's --help names its documentation where scripts/add-tools put it in the game's tree.
TEST_F(ExampleGame, ItsToolsHelpNamesDocumentationInItsTree)
{
    for (const char *tool : {"rostergen", "swarmrun", "symset", "romtest-executor"}) {
        SCOPED_TRACE(tool);
        Outcome help = run_program({.argv = {game / "tools" / tool / tool, "--help"}});
        ASSERT_EQ(help.status, 0);
        size_t paragraph = help.out.find("\nDocumentation: ");
        ASSERT_NE(paragraph, std::string::npos) << help.out;
        int named = 0;
        for (size_t at = help.out.find("tools/docs/", paragraph); at != std::string::npos;
             at = help.out.find("tools/docs/", at + 1), named++) {
            std::string path = help.out.substr(at, help.out.find(".md", at) + 3 - at);
            EXPECT_TRUE(fs::is_regular_file(game / path)) << path;
        }
        EXPECT_GT(named, 0) << help.out;
    }
}

// A CI log by job, in the order the jobs ran: "== job NAME..." and the lines up to the next.
std::vector<std::pair<std::string, std::string>> jobs_of(const std::string &log)
{
    std::vector<std::pair<std::string, std::string>> jobs;
    for (const std::string &line : lines_of(log)) {
        if (line.starts_with("== job "))
            jobs.emplace_back(line.substr(7), "");
        else if (!jobs.empty())
            jobs.back().second += line + "\n";
    }
    return jobs;
}

// Whether a job's log shows a compiler at work: a tool's sources or the test ROM's.
bool compiles(const std::string &log, const std::string &compiler)
{
    for (const std::string &line : lines_of(log))
        if (line.find(compiler + " ") != std::string::npos && !line.starts_with("checked, not run: "))
            return true;
    return false;
}

// The CI runs on the game as a checkout has it: nothing built, no cache yet.
class ExampleGameCi : public ExampleGame {
protected:
    void SetUp() override
    {
        ExampleGame::SetUp();
        Outcome cleaned = make({"clean"});
        ASSERT_EQ(cleaned.status, 0) << cleaned.err;
    }

    // The jobs ran in this order, the first built the tools (with g++ unless the cache held them)
    // and the test ROM, and the jobs after it took them as they were, building nothing.
    void expect_built_once(const std::string &log, const std::vector<std::string> &order,
                           bool from_cache) const
    {
        std::vector<std::pair<std::string, std::string>> jobs = jobs_of(log);
        std::vector<std::string> names;
        for (const auto &job : jobs)
            names.push_back(job.first);
        ASSERT_EQ(names, order) << log;
        EXPECT_EQ(compiles(jobs[0].second, "g++"), !from_cache) << jobs[0].second;
        EXPECT_TRUE(compiles(jobs[0].second, "arm-none-eabi-gcc")) << jobs[0].second;
        for (size_t k = 1; k < jobs.size(); k++) {
            SCOPED_TRACE(jobs[k].first);
            EXPECT_FALSE(compiles(jobs[k].second, "g++")) << jobs[k].second;
            EXPECT_FALSE(compiles(jobs[k].second, "arm-none-eabi-gcc")) << jobs[k].second;
            EXPECT_EQ(jobs[k].second.find("tools/rostergen/rostergen -o"), std::string::npos)
                << jobs[k].second;
        }
    }
};

TEST_F(ExampleGameCi, GithubWorkflowBuildsOnceRunsItsShardsAndMergesThem)
{
    Outcome ci = run_ci(".github/workflows/test.yml");
    ASSERT_EQ(ci.status, 0) << ci.out << ci.err;
    for (const char *step :
         {"skipped: actions/checkout@v4\n", "skipped: actions/cache@v4\n",
          "skipped: actions/upload-artifact@v4\n", "skipped: actions/download-artifact@v4\n"})
        EXPECT_NE(ci.out.find(step), std::string::npos) << step << ci.out;
    expect_built_once(ci.out, {"build", "test shard=1", "test shard=2", "test shard=3", "report"}, false);
    expect_merged_report(ci.out);
}

// A second pipeline on a new checkout finds the tools in the cache and builds only the ROM.
TEST_F(ExampleGameCi, GitlabPipelineBuildsOnceRunsItsShardsAndMergesThem)
{
    const std::vector<std::string> order = {"build", "test 1/3", "test 2/3", "test 3/3", "report"};
    Outcome ci = run_ci(".gitlab-ci.yml");
    ASSERT_EQ(ci.status, 0) << ci.out << ci.err;
    EXPECT_NE(ci.out.find("skipped: image debian:bookworm"), std::string::npos) << ci.out;
    expect_built_once(ci.out, order, false);
    expect_merged_report(ci.out);

    Outcome cleaned = make({"clean"});
    ASSERT_EQ(cleaned.status, 0) << cleaned.err;
    ASSERT_TRUE(fs::is_directory(game / "tools-cache"));
    Outcome again = run_ci(".gitlab-ci.yml");
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    expect_built_once(again.out, order, true);
    expect_merged_report(again.out);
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
              "add-tools: test/kit/ from romtest/rom/kit/\n"
              "add-tools: tools/docs/ from README.md and docs/\n");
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
    std::vector<std::string> guides = files_in(SOURCE_DIR "/docs");
    guides.insert(std::upper_bound(guides.begin(), guides.end(), "README.md"), "README.md");
    EXPECT_EQ(files_in(temp.path / "tools/docs"), guides);
    EXPECT_EQ(read_file(temp.path / "tools/docs/README.md"), read_file(SOURCE_DIR "/README.md"));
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
