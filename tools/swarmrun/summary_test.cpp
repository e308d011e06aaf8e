/*
 * Checks the summary at two levels. The Summary tests fill tallies by hand and compare what
 * add_to_totals and fprint_summary write, through summary_of. The SummaryOfRun tests send events
 * to a Summary object, as a run would, and capture what it prints on standard output. Expected
 * texts are spelled out in full, colours and spacing included, so any change of wording or
 * alignment in the summary has to be repeated here.
 */
#include "summary.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Tallies are large; the tests keep them on the heap, zero-filled.
std::unique_ptr<RunnerTallies> make_runner()
{
    // The empty parentheses value-initialise the record, which is what zeroes its counts and
    // lists.
    return std::make_unique<RunnerTallies>();
}

// Records count results of one kind, as the tallies would, naming them prefix0, prefix1, ...
void add_results(TestList &list, int32_t &tally, int32_t &total, const std::string &prefix, int32_t count)
{
    // Tally and total advance even when the list is full, so a count of 70 stores 50 entries and
    // leaves the tally at 70.
    for (int32_t k = 0; k < count; k++, tally++, total++) {
        if (tally >= max_listed_tests)
            continue;
        snprintf(list.test_names[tally], name_capacity, "%s%d", prefix.c_str(), k);
        snprintf(list.filename_lines[tally], name_capacity, "test/%s.c:%d", prefix.c_str(), k);
    }
}

std::string summary_of(std::initializer_list<const RunnerTallies *> runners)
{
    // The order of the runners given here is the order in which their failures are listed.
    Totals totals = {};
    for (const RunnerTallies *runner : runners)
        add_to_totals(totals, *runner);
    char *text;
    size_t size;
    FILE *out = open_memstream(&text, &size);
    // The empty symbol table leaves the positions as they are.
    fprint_summary(out, totals, {});
    // Closing the stream makes text and size final; the buffer is then the caller's to free.
    fclose(out);
    std::string summary(text, size);
    free(text);
    return summary;
}

// The red list lines for the results that add_results names prefix and number, from the first
// number up to but not including to.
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
    // No runners at all must read the same as a runner without results.
    EXPECT_EQ(summary_of({}), "\nNo tests found.\n\n");
}

TEST(Summary, EveryListAndCountLine)
{
    auto runner = make_runner();
    RunnerTallies &r = *runner;
    add_results(r.failed_tests, r.failed, r.total, "f", 1);
    add_results(r.assumptions_failed_tests, r.assumptions_failed, r.total, "a", 1);
    add_results(r.known_failing_passing_tests, r.known_failing_passing, r.total, "u", 1);
    // add_results has already counted 3 into the total; the 4 passed, 2 known failing and 3 to do
    // add 9, which makes the 12 expected below.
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

// The whole summary of a run in which every test failed: nothing passed, and the total equals the
// failures.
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
    // The first runner fills 30 of the 50 places and the second the other 20, so 50 of its 70
    // failures are only counted.
    EXPECT_EQ(summary_of({first.get(), second.get()}),
              failed_summary(failed_entries("a", 0, 30) + failed_entries("b", 0, 20) +
                                 "  - \e[31mand 50 more...\e[0m\n",
                             100));
}

TEST(Summary, OverflowLineOnlyPastFifty)
{
    auto fifty = make_runner(), fifty_one = make_runner();
    // Both sides of the limit: 50 failures fit without a closing line, and the 51st brings "and 1
    // more...".
    add_results(fifty->failed_tests, fifty->failed, fifty->total, "f", 50);
    add_results(fifty_one->failed_tests, fifty_one->failed, fifty_one->total, "f", 51);
    EXPECT_EQ(summary_of({fifty.get()}), failed_summary(failed_entries("f", 0, 50), 50));
    EXPECT_EQ(summary_of({fifty_one.get()}),
              failed_summary(failed_entries("f", 0, 50) + "  - \e[31mand 1 more...\e[0m\n", 51));
}

// The summary as a consumer of a run of the given runners: every result and every runner's end
// counted as reported, and the summary printed once the run is complete.
struct SummaryOfRun {
    // The settings must be filled in before run_started, which allocates as many tallies as
    // nrunners says. The table passed in becomes this object's to free.
    explicit SummaryOfRun(uint32_t runners, bool no_color = false, SymbolTable table = {}) : symbols(table)
    {
        settings.nrunners = runners;
        settings.no_color = no_color;
        summary.run_started();
    }
    ~SummaryOfRun()
    {
        // Frees the array that build_symbol_table allocated; for the default empty table this is a
        // free of null. The names belong to the ROM image and are not freed.
        free(symbols.symbols);
    }

    void result(uint32_t runner, char code, const char *name, const char *position, const char *last_position)
    {
        summary.test_result({runner, name, position, last_position, code, {"text\n", 5}, {"", 0}});
    }
    void ended(uint32_t runner, const char *name, const char *last_position, int wait_status)
    {
        summary.runner_ended({runner, name, "", last_position, {"", 0}}, wait_status, {"", 0});
    }
    std::string printed()
    {
        // Capturing starts only here, as the summary prints nothing before run_finished.
        CaptureStdout();
        summary.run_finished();
        return GetCapturedStdout();
    }

    // The order of these three members matters: summary keeps references to settings and symbols,
    // so it is declared last, to be built after them and destroyed before them.
    Settings settings = {};
    SymbolTable symbols;
    Summary summary{settings, symbols};
};

// Seven results and one unfinished test make the total of 8; the failures are f, g and the test
// that runner 0 died in.
TEST(SummaryOfRun, CountsEveryCodeAndListsEachFailureUnderTheRunnersLastPosition)
{
    SummaryOfRun run(2);
    run.result(0, 'P', "p", "a.c:1", "a.c:1");
    run.result(0, 'K', "k", "", "a.c:1");
    run.result(0, 'T', "t", "", "a.c:1");
    // No position of its own: listed under the runner's last one.
    run.result(0, 'F', "f", "", "a.c:2");
    run.result(1, 'A', "a", "b.c:3", "b.c:3");
    run.result(1, 'U', "u", "b.c:4", "b.c:4");
    run.result(1, 'F', "g", "b.c:5", "b.c:5");
    // The test a runner died in failed; a runner that ended between tests adds nothing.
    run.ended(0, "died", "a.c:6", W_EXITCODE(1, 0));
    run.ended(1, "WAITING...", "b.c:5", W_EXITCODE(0, SIGKILL));
    // The failures come in runner order, not in order of arrival: "died" belongs to runner 0 and
    // stands before g, though g was reported earlier.
    EXPECT_EQ(run.printed(),
              "\n  \e[31mFAILED\e[0m tests:\n"
              "  - \e[31ma.c:2\e[0m - f.\n"
              "  - \e[31ma.c:6\e[0m - died.\n"
              "  - \e[31mb.c:5\e[0m - g.\n"
              "\n  Tests with \e[33mASSUMPTIONS_FAILED\e[0m:\n"
              "  - \e[33mb.c:3\e[0m - a.\n"
              "\n  \e[33mKNOWN_FAILING\e[0m tests \e[32mPASSING\e[0m:\n"
              "  - \e[32mb.c:4\e[0m - u.\n"
              "\n"
              "- Tests \e[31mFAILED\e[0m :         3    Add TESTS='X' to run tests with the defined "
              "prefix.\n"
              "- Tests \e[33mKNOWN_FAILING\e[0m:   1\n"
              "- \e[33mASSUMPTIONS_FAILED\e[0m:    1\n"
              "- Tests \e[33mTO_DO\e[0m:           1\n"
              "- \e[32mKNOWN_FAILING_PASSING\e[0m: 1   \e[33mPlease remove KNOWN_FAILING if these "
              "tests intentionally PASS\e[0m\n"
              "- Tests \e[32mPASSED\e[0m:          1\n"
              "- Tests \e[34mTOTAL\e[0m:           8\n"
              "\n");
}

// Only the test a runner died in counts when no result came: "No tests found." otherwise.
TEST(SummaryOfRun, NoTestThatStartedNoTestsFound)
{
    // Three cases without a single result: no runners, two runners of which one ends between
    // tests, and one runner that dies inside a test.
    SummaryOfRun none(0), quiet(2), died(1);
    quiet.ended(0, "WAITING...", "", W_EXITCODE(2, 0));
    died.ended(0, "only", "src/only.c:1", W_EXITCODE(2, 0));
    EXPECT_EQ(none.printed(), "\nNo tests found.\n\n");
    EXPECT_EQ(quiet.printed(), "\nNo tests found.\n\n");
    // The unfinished test counts in the total as well as in the failures, which is why this run
    // does not read "No tests found."
    EXPECT_EQ(died.printed(), failed_summary("  - \e[31msrc/only.c:1\e[0m - only.\n", 1));
}

TEST(SummaryOfRun, FiftyFailuresAreListedButAllAreCounted)
{
    SummaryOfRun run(1);
    std::vector<std::string> names, positions;
    for (int i = 0; i < 51; ++i) {
        names.push_back("f" + std::to_string(i));
        positions.push_back("test/f.c:" + std::to_string(i));
    }
    // The pointers are taken in a second loop, once both vectors have stopped growing, as growth
    // could move the strings.
    for (int i = 0; i < 51; ++i)
        run.result(0, 'F', names[i].c_str(), positions[i].c_str(), positions[i].c_str());
    EXPECT_EQ(run.printed(),
              failed_summary(failed_entries("f", 0, 50) + "  - \e[31mand 1 more...\e[0m\n", 51));
}

SymbolTable test_rom_symbols()
{
    std::ifstream file(TESTROM_ELF, std::ios::binary);
    // Static, because the table's names point into these bytes and are read long after this
    // function has returned.
    static const std::vector<uint8_t> rom{std::istreambuf_iterator<char>(file), {}};
    return build_symbol_table(rom.data(), rom.size());
}

// The positions listed have their addresses named; without colour, nothing carries an SGR
// sequence.
TEST(SummaryOfRun, WithoutColourWithAddressesNamed)
{
    // The address is 0x20 past the start of TestFunc, which therefore lies at 0x8000100 in the
    // test ROM.
    SummaryOfRun run(1, true, test_rom_symbols());
    run.result(0, 'F', "f", "at <0x8000120>", "at <0x8000120>");
    // A pass adds to the counts but is not listed, so its position does not appear.
    run.result(0, 'P', "p", "", "at <0x8000120>");
    EXPECT_EQ(run.printed(),
              "\n  FAILED tests:\n"
              "  - at <TestFunc+0x20> - f.\n"
              "\n"
              "- Tests FAILED :         1    Add TESTS='X' to run tests with the defined prefix.\n"
              "- Tests PASSED:          1\n"
              "- Tests TOTAL:           2\n"
              "\n");
}

}  // namespace
