/*
 * Builds each result's held output in one reused buffer and forwards a copy of the result that
 * points there, valid until the next result.
 */
#include "ready_results.h"

#include <cstdlib>

#include "no_color.h"

ReadyResults::~ReadyResults()
{
    free(held_.data);
}

void ReadyResults::test_result(const TestResult &result)
{
    held_.size = 0;
    append_named(held_, symbols_, result.held.data, result.held.size);
    // A symbol's name is text from the ROM too.
    if (no_color_)
        held_.size = remove_sgr(held_.data, held_.size);
    TestResult ready = result;
    ready.held = {held_.data, held_.size};
    Subscribers::test_result(ready);
}
