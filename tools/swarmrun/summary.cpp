/*
 * Counts a run's results per runner and prints them as one summary at the end. run_started must
 * come first, as it allocates the tallies that test_result and runner_ended index by runner.
 * run_finished then merges them in index order, so the lists do not depend on which runner
 * reported first, and writes the text to standard output, by way of memory when the colours have
 * to come out.
 */
#include "summary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fatal.h"
#include "no_color.h"
#include "runner_ending.h"

// The tally goes on past max_listed_tests while the list stops there, hence the min. With room for
// 50, tallies of 30 and then 70 list 30 and 20 entries and count 100. Only pointers are kept, so
// the runner's tallies must outlive merged.
static void merge(MergedList &merged, int32_t tally, const TestList &list)
{
    merged.count += tally;
    for (int32_t k = 0; k < std::min(tally, max_listed_tests) && merged.listed < max_listed_tests; k++) {
        merged.test_names[merged.listed] = list.test_names[k];
        merged.filename_lines[merged.listed] = list.filename_lines[k];
        merged.listed++;
    }
}

void add_to_totals(Totals &totals, const RunnerTallies &runner)
{
    totals.passed += runner.passed;
    totals.known_failing += runner.known_failing;
    totals.to_do += runner.to_do;
    totals.total += runner.total;
    merge(totals.failed, runner.failed, runner.failed_tests);
    merge(totals.assumptions_failed, runner.assumptions_failed, runner.assumptions_failed_tests);
    merge(totals.known_failing_passing, runner.known_failing_passing, runner.known_failing_passing_tests);
}

// colour is the SGR code of the entries: the same red, yellow or green as the heading.
static void fprint_list(FILE *out, const MergedList &list, const char *heading, int colour,
                        const SymbolTable &table)
{
    // An empty kind prints no heading either.
    if (list.count <= 0)
        return;
    fputs(heading, out);
    for (int32_t k = 0; k < list.listed; k++) {
        fprintf(out, "  - \e[%dm", colour);
        // The position may hold addresses such as "<0x8000120>", which are named on the way out;
        // the test's name is printed as it is.
        fprint_buffer(out, table, list.filename_lines[k], strlen(list.filename_lines[k]));
        fprintf(out, "\e[0m - %s.\n", list.test_names[k]);
    }
    // The list is full whenever this holds, so the difference is what was left out: a count of 100
    // with 50 listed gives "and 50 more...".
    if (list.count > max_listed_tests)
        fprintf(out, "  - \e[%dmand %d more...\e[0m\n", colour, list.count - max_listed_tests);
}

void fprint_summary(FILE *out, const Totals &totals, const SymbolTable &table)
{
    if (totals.total == 0) {
        fputs("\nNo tests found.\n", out);
    } else {
        fprint_list(out, totals.failed, "\n  \e[31mFAILED\e[0m tests:\n", 31, table);
        fprint_list(out, totals.assumptions_failed, "\n  Tests with \e[33mASSUMPTIONS_FAILED\e[0m:\n", 33,
                    table);
        fprint_list(out, totals.known_failing_passing,
                    "\n  \e[33mKNOWN_FAILING\e[0m tests \e[32mPASSING\e[0m:\n", 32, table);
        fputc('\n', out);
        if (totals.failed.count > 0)
            fprintf(out,
                    "- Tests \e[31mFAILED\e[0m :         %d    Add TESTS='X' to run tests with "
                    "the defined prefix.\n",
                    totals.failed.count);
        if (totals.known_failing > 0)
            fprintf(out, "- Tests \e[33mKNOWN_FAILING\e[0m:   %d\n", totals.known_failing);
        if (totals.assumptions_failed.count > 0)
            fprintf(out, "- \e[33mASSUMPTIONS_FAILED\e[0m:    %d\n", totals.assumptions_failed.count);
        if (totals.to_do > 0)
            fprintf(out, "- Tests \e[33mTO_DO\e[0m:           %d\n", totals.to_do);
        if (totals.known_failing_passing.count > 0)
            fprintf(out,
                    "- \e[32mKNOWN_FAILING_PASSING\e[0m: %d   \e[33mPlease remove KNOWN_FAILING "
                    "if these tests intentionally PASS\e[0m\n",
                    totals.known_failing_passing.count);
        fprintf(out, "- Tests \e[32mPASSED\e[0m:          %d\n", totals.passed);
        fprintf(out, "- Tests \e[34mTOTAL\e[0m:           %d\n", totals.total);
    }
    fputc('\n', out);
}

void Summary::run_started()
{
    // Large records, one per runner: only a run's runners get them.
    tallies_.reset(static_cast<RunnerTallies *>(calloc(settings_.nrunners, sizeof(RunnerTallies))));
    // calloc may return null for zero runners, which is no failure.
    if (!tallies_ && settings_.nrunners > 0)
        die("calloc runners failed");
}

void Summary::test_result(const TestResult &result)
{
    // The list gets the runner's last position, while the cost below keeps the test's own, which
    // may be empty.
    count_result(tallies_[result.runner], result.code, result.test_name, result.last_position);
    if (settings_.slowest > 0 && result.has_cycles)
        costs_.push_back({result.cycles, result.test_name, result.position});
}

void Summary::runner_ended(const RunnerState &state, int, Slice)
{
    // A runner that ended between tests leaves no unfinished test to count.
    if (in_test(state.test_name))
        count_unfinished(tallies_[state.runner], state.test_name, state.last_position);
}

void Summary::run_finished()
{
    Totals totals = {};
    for (uint32_t i = 0; i < settings_.nrunners; i++)
        add_to_totals(totals, tallies_[i]);
    if (!settings_.no_color) {
        fprint_summary(stdout, totals, symbols_);
        fprint_slowest(stdout, costs_, settings_.slowest);
        return;
    }
    // Composed in memory first, so that its colours can be taken out.
    char *text = nullptr;
    size_t size = 0;
    FILE *memory = open_memstream(&text, &size);
    if (!memory)
        die("open_memstream summary failed");
    fprint_summary(memory, totals, symbols_);
    // open_memstream sets text and size for good only once the stream is flushed or closed, so
    // neither may be used before this.
    if (fclose(memory) != 0)
        die("close summary failed");
    // Only the length that remove_sgr returns is written, not size, which still counts the colour
    // sequences.
    fwrite(text, 1, remove_sgr(text, size), stdout);
    free(text);
    fprint_slowest(stdout, costs_, settings_.slowest);
}
