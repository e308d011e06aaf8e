// The summary of a whole run: the runners' tallies added up, the failures listed, and the
// coloured count lines.
#pragma once

#include <cstdint>
#include <cstdio>

#include "symbols.h"
#include "tallies.h"

// The first max_listed_tests results of one kind over all runners, in runner index order,
// pointing into the runners' own lists; count goes on past them.
struct MergedList {
    int32_t count;
    int32_t listed;
    const char *test_names[max_listed_tests];
    const char *filename_lines[max_listed_tests];
};

struct Totals {
    int32_t passed;
    int32_t known_failing;
    int32_t to_do;
    int32_t total;
    MergedList failed;
    MergedList assumptions_failed;
    MergedList known_failing_passing;
};

// Adds one runner's tallies and listed results; runners are added in index order.
void add_to_totals(Totals &totals, const RunnerTallies &runner);

// "No tests found." when no test started (the tallies count every test that did, the one a
// runner died in too), or the lists and count lines; then an empty line. The listed positions have
// their addresses named from table.
void fprint_summary(FILE *out, const Totals &totals, const SymbolTable &table);
