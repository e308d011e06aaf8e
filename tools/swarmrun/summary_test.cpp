#include "summary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Tallies are large; the tests keep them on the heap, zero-filled.
std::unique_ptr<RunnerTallies> make_runner()
{
    return std::make_unique<RunnerTallies>();
}

// Records count results of one kind, as the tallies would, naming them prefix0, prefix1, ...
void add_results(TestList &list, int32_t &tally, int32_t &total, const std::string &prefix, int32_t count)
{
    for (int32_t k = 0; k < count; k++, tally++, total++) {
        if (tally >= max_listed_tests)
            continue;
        snprintf(list.test_names[tally], name_capacity, "%s%d", prefix.c_str(), k);
        snprintf(list.filename_lines[tally], name_capacity, "test/%s.c:%d", prefix.c_str(), k);
    }
}

std::string summary_of(std::initializer_list<const RunnerTallies *> runners)
{
    Totals totals = {};
    for (const RunnerTallies *runner : runners)
        add_to_totals(totals, *runner);
    char *text;
    size_t size;
    FILE *out = open_memstream(&text, &size);
    fprint_summary(out, totals, {});
    fclose(out);
    std::string summary(text, size);
    free(text);
    return summary;
}

std::string failed_entries(const std::string &prefix, int from, int to)
{
    std::string lines;
    for (int k = from; k < to; k++)
        lines += "  - \e[31mtest/" + prefix + ".c:" + std::to_string(k) + "\e[0m - " + prefix +
                 std::to_string(k) + ".\n";
    return lines;
}

TEST(Summary, NoResults)
{
    auto runner = make_runner();
    EXPECT_EQ(summary_of({runner.get()}), "\nNo tests found.\n\n");
    EXPECT_EQ(summary_of({}), "\nNo tests found.\n\n");
}

TEST(Summary, EveryListAndCountLine)
{
    auto runner = make_runner();
    RunnerTallies &r = *runner;
    add_results(r.failed_tests, r.failed, r.total, "f", 1);
    add_results(r.assumptions_failed_tests, r.assumptions_failed, r.total, "a", 1);
    add_results(r.known_failing_passing_tests, r.known_failing_passing, r.total, "u", 1);
    r.passed = 4, r.known_failing = 2, r.to_do = 3, r.total += 9;
    EXPECT_EQ(summary_of({runner.get()}),
              "\n  \e[31mFAILED\e[0m tests:\n"
              "  - \e[31mtest/f.c:0\e[0m - f0.\n"
              "\n  Tests with \e[33mASSUMPTIONS_FAILED\e[0m:\n"
              "  - \e[33mtest/a.c:0\e[0m - a0.\n"
              "\n  \e[33mKNOWN_FAILING\e[0m tests \e[32mPASSING\e[0m:\n"
              "  - \e[32mtest/u.c:0\e[0m - u0.\n"
              "\n"
              "- Tests \e[31mFAILED\e[0m :         1    Add TESTS='X' to run tests with the defined "
              "prefix.\n"
              "- Tests \e[33mKNOWN_FAILING\e[0m:   2\n"
              "- \e[33mASSUMPTIONS_FAILED\e[0m:    1\n"
              "- Tests \e[33mTO_DO\e[0m:           3\n"
              "- \e[32mKNOWN_FAILING_PASSING\e[0m: 1   \e[33mPlease remove KNOWN_FAILING if these "
              "tests intentionally PASS\e[0m\n"
              "- Tests \e[32mPASSED\e[0m:          4\n"
              "- Tests \e[34mTOTAL\e[0m:           12\n"
              "\n");
}

TEST(Summary, PassesOnlyPrintNoList)
{
    auto runner = make_runner();
    runner->passed = 2, runner->total = 2;
    EXPECT_EQ(summary_of({runner.get()}),
              "\n"
              "- Tests \e[32mPASSED\e[0m:          2\n"
              "- Tests \e[34mTOTAL\e[0m:           2\n"
              "\n");
}

std::string failed_summary(const std::string &entries, int failed)
{
    return "\n  \e[31mFAILED\e[0m tests:\n" + entries +
           "\n- Tests \e[31mFAILED\e[0m :         " + std::to_string(failed) +
           "    Add TESTS='X' to run tests with the defined prefix.\n"
           "- Tests \e[32mPASSED\e[0m:          0\n"
           "- Tests \e[34mTOTAL\e[0m:           " +
           std::to_string(failed) + "\n\n";
}

TEST(Summary, ListsTheFirstFiftyInRunnerOrder)
{
    auto first = make_runner(), second = make_runner();
    add_results(first->failed_tests, first->failed, first->total, "a", 30);
    add_results(second->failed_tests, second->failed, second->total, "b", 70);
    EXPECT_EQ(summary_of({first.get(), second.get()}),
              failed_summary(failed_entries("a", 0, 30) + failed_entries("b", 0, 20) +
                                 "  - \e[31mand 50 more...\e[0m\n",
                             100));
}

TEST(Summary, OverflowLineOnlyPastFifty)
{
    auto fifty = make_runner(), fifty_one = make_runner();
    add_results(fifty->failed_tests, fifty->failed, fifty->total, "f", 50);
    add_results(fifty_one->failed_tests, fifty_one->failed, fifty_one->total, "f", 51);
    EXPECT_EQ(summary_of({fifty.get()}), failed_summary(failed_entries("f", 0, 50), 50));
    EXPECT_EQ(summary_of({fifty_one.get()}),
              failed_summary(failed_entries("f", 0, 50) + "  - \e[31mand 1 more...\e[0m\n", 51));
}

}  // namespace
