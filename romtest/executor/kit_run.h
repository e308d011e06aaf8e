#pragma once

// Runs this runner's share of a ROM on the kit's runner, one boot of the machine per test, as
// the schedule (schedule.h) directs, and prints each test's protocol lines: its name and
// place, what it printed, then its result, all from what the executor saw.

#include "machine.h"
#include "options.h"
#include "test_table.h"

// The exit status: 1 when a test of the share failed, 0 otherwise.
int run_kit_share(Machine &machine, const TestTable &table, const Options &options);
