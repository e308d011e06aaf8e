// Each test's cost in cycles of the emulated CPU, through swarmrun on the real executor: the
// same figures on every run and at every runner count, in the JUnit report and in the list of
// the costliest tests; and budgets, the run's and a test's own, that fail a test that costs
// more, counted once.

#include "swarm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/report.h"

namespace {

// The line of the test's TEST in the fixture cost_tests.c.
int line_of(const std::string &name)
{
    std::ifstream file(SOURCE_DIR "/romtest/tests/fixtures/cost_tests.c");
    std::string line;
    for (int number = 1; std::getline(file, line); ++number)
        if (line == "TEST(" + name + ")")
            return number;
    ADD_FAILURE() << "no TEST(" << name << ")";
    return 0;
}

// Each test's cycles as the report records them, by name.
std::map<std::string, unsigned long long> cycles_in(const std::string &report)
{
    std::ifstream file(report);
    std::stringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();
    static const std::regex test_case(
        "<testcase name=\"([^\"]*)\"[^>]*>\\s*<properties>\\s*<property name=\"cycles\" "
        "value=\"([0-9]+)\"/>\\s*"
        "<property name=\"emulated_ms\" value=\"([0-9.]+)\"/>");
    std::map<std::string, unsigned long long> cycles;
    for (std::sregex_iterator it(xml.begin(), xml.end(), test_case), end; it != end; ++it) {
        unsigned long long value = std::stoull((*it)[2].str());
        EXPECT_NEAR(std::stod((*it)[3].str()), value / 16777.216, 0.0005) << (*it)[1].str();
        cycles[(*it)[1].str()] = value;
    }
    return cycles;
}

TEST(Costs, EveryTestCostsTheSameOnEveryRunAndAtEveryRunnerCount)
{
    const std::string rom = ROM_DIR "/romtest_unfiltered.elf";
    std::map<std::string, unsigned long long> first;
    for (int runners : {1, 4, 1, 4}) {
        SCOPED_TRACE(std::to_string(runners) + " runners");
        ProjectRoot root;
        Outcome run = run_swarm_in(root, EXECUTOR_BIN, rom, runners, {"SWARMRUN_JUNIT=report.xml"});
        ASSERT_EQ(run.status, 1) << run.err;
        std::map<std::string, unsigned long long> cycles = cycles_in(root.path / "report.xml");
        ASSERT_EQ(cycles.size(), 33u);
        if (first.empty())
            first = cycles;
        EXPECT_EQ(cycles, first);
    }
}

// The costliest tests after the summary, and budgets: the run's for every test, a test's own in
// its place. A test over its budget fails once, in the summary and in the report.
TEST(Costs, TheSlowestTestsAndTheBudgets)
{
    const std::string rom = ROM_DIR "/cost_tests.elf";
    const std::string source = "romtest/tests/fixtures/cost_tests.c";
    ProjectRoot root;
    Outcome run = run_swarm_in(root, EXECUTOR_BIN, rom, 2,
                               {"SWARMRUN_SLOWEST=3", "SWARMRUN_BUDGET=30000", "SWARMRUN_JUNIT=report.xml"});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
    std::map<std::string, unsigned long long> cycles = cycles_in(root.path / "report.xml");
    ASSERT_EQ(cycles.size(), 5u);
    // spins_3000_times passes but costs more than the run's 30000 cycles; spins_within_its_budget
    // has 20000 of its own.
    auto over = [&](const std::string &name, unsigned long long budget) {
        return std::to_string(cycles[name]) + " cycles, over the budget of " + std::to_string(budget);
    };
    EXPECT_NE(run.out.find("spins_3000_times: FAIL: " + over("spins_3000_times", 30000) + "\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("spins_within_its_budget: PASS\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("spins_past_its_budget: FAIL: " + over("spins_past_its_budget", 10000) + "\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("spins_known_failing_past_its_budget: KNOWN_FAILING: " +
                           over("spins_known_failing_past_its_budget", 10000) + "\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("- Tests \e[31mFAILED\e[0m :         2 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("- Tests \e[34mTOTAL\e[0m:           5\n"), std::string::npos) << run.out;
    std::vector<std::string> report = report_lines(root.path / "report.xml");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], "tests=5 failures=2 errors=0 skipped=1");

    // The three costliest, costliest first (alike ones by name), after the summary.
    std::vector<std::pair<unsigned long long, std::string>> costs;
    for (const auto &[name, value] : cycles)
        costs.emplace_back(value, name);
    std::sort(costs.begin(), costs.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::string slowest = "  The 3 costliest tests, in emulated time:\n";
    for (size_t k = 0; k < 3; k++) {
        char line[256];
        snprintf(line, sizeof line, "  - %10.3f ms %12llu cycles  %s  %s:%d\n", costs[k].first / 16777.216,
                 costs[k].first, costs[k].second.c_str(), source.c_str(), line_of(costs[k].second));
        slowest += line;
    }
    const std::string summary_end = "- Tests \e[34mTOTAL\e[0m:           5\n\n";
    size_t after = run.out.find(summary_end);
    ASSERT_NE(after, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(after + summary_end.size()), slowest + "\n");
}

}  // namespace
