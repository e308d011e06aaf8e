// The tests of the ROM that the run selects, as the executor lists them (its --list), before any
// runner starts: what SWARMRUN_LIST prints, what tells an empty selection, and the check that the
// ROM can take part in a selection at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings.h"
#include "signals.h"

struct ListedTest {
    std::string name;
    std::string position;  // "file:line"
};

// Runs "EXECUTOR --list ROM" with swarmrun's environment and returns the tests it lists, in ROM
// order. An executor that cannot list them (a ROM without the test kit's runner, an executor
// that knows no --list) ends the run with one line, "swarmrun: VARIABLE: REASON": the variable
// that asked, and the first line the executor wrote on standard error.
std::vector<ListedTest> list_selected_tests(const Settings &settings, const Signals &signals);

// Ends the run with "swarmrun: SWARMRUN_TESTS='VALUE' matches no test of ROM" when the selection
// keeps no test.
void refuse_empty_selection(const Settings &settings, const std::vector<ListedTest> &tests);

// Writes the tests of this shard's runners, one a line, "file:line: name", in ROM order.
void fprint_listed_tests(FILE *out, const std::vector<ListedTest> &tests, const Settings &settings);
