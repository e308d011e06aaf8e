#include "tallies.h"

#include <cstring>

#include "runner_ending.h"

static void list_test(TestList &list, int32_t *tally, const char *test_name, const char *filename_line)
{
    if (*tally < max_listed_tests) {
        strcpy(list.test_names[*tally], test_name);
        strcpy(list.filename_lines[*tally], filename_line);
    }
    ++*tally;
}

void Tallies::test_located(uint32_t runner, const char *position)
{
    strcpy(runners[runner].filename_line, position);
}

void Tallies::test_result(const TestResult &result)
{
    RunnerTallies &tallies = runners[result.runner];
    ++tallies.total;
    switch (result.code) {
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
        list_test(tallies.known_failing_passing_tests, &tallies.known_failing_passing, result.test_name,
                  tallies.filename_line);
        break;
    case 'A':
        list_test(tallies.assumptions_failed_tests, &tallies.assumptions_failed, result.test_name,
                  tallies.filename_line);
        break;
    case 'F':
        list_test(tallies.failed_tests, &tallies.failed, result.test_name, tallies.filename_line);
        break;
    }
}

void Tallies::runner_ended(const RunnerState &state, int, Slice)
{
    if (!in_test(state.test_name))
        return;
    RunnerTallies &tallies = runners[state.runner];
    ++tallies.total;
    list_test(tallies.failed_tests, &tallies.failed, state.test_name, tallies.filename_line);
}
