/*
 * Sorts each result into one tally by its code and adds it to the total. Failures, unexpected
 * passes and failed assumptions also go through a shared helper that records their names.
 */
#include "tallies.h"

#include <cstring>

static void list_test(TestList &list, int32_t *tally, const char *test_name, const char *filename_line)
{
    // The tally before the increment is the free slot. The 51st failure is counted but not stored,
    // so a tally can exceed its list.
    if (*tally < max_listed_tests) {
        strcpy(list.test_names[*tally], test_name);
        strcpy(list.filename_lines[*tally], filename_line);
    }
    ++*tally;
}

void count_result(RunnerTallies &tallies, char code, const char *test_name, const char *filename_line)
{
    ++tallies.total;
    // Any other code adds to the total alone.
    switch (code) {
    case 'P':
        ++tallies.passed;
        break;
    case 'K':
        ++tallies.known_failing;
        break;
    case 'T':
        ++tallies.to_do;
        break;
    case 'U':
        list_test(tallies.known_failing_passing_tests, &tallies.known_failing_passing, test_name,
                  filename_line);
        break;
    case 'A':
        list_test(tallies.assumptions_failed_tests, &tallies.assumptions_failed, test_name, filename_line);
        break;
    case 'F':
        list_test(tallies.failed_tests, &tallies.failed, test_name, filename_line);
        break;
    }
}

void count_unfinished(RunnerTallies &tallies, const char *test_name, const char *filename_line)
{
    ++tallies.total;
    list_test(tallies.failed_tests, &tallies.failed, test_name, filename_line);
}
