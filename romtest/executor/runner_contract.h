/* What the kit's test runner, inside the ROM, and the test executor, outside it, agree on.
   The executor owns the schedule: it reads the ROM's test table from the ELF file, picks the
   runner's share, boots the ROM once per test and tells the runner which test to run; the
   runner tells it, in markers, what the test did. The executor prints the protocol lines
   from what it saw, so no test can change which tests run or how they are counted.

   Plain C, for the kit's C and the executor's C++ alike; the executor's folder carries an
   identical copy, which a test and scripts/add-tools keep so. */

#ifndef RUNNER_CONTRACT_H
#define RUNNER_CONTRACT_H

/* The version of this agreement, in the ROM as TEST_CONTRACT_SYMBOL: the executor schedules
   only a ROM whose runner speaks it. */
#define TEST_CONTRACT_VERSION 2u

/* Symbols of the ROM's ELF file that the executor reads. */
#define TEST_CONTRACT_SYMBOL "gTestContract"    /* const uint32_t: TEST_CONTRACT_VERSION */
#define TESTS_PREFIX_SYMBOL "gTestsPrefix"      /* const char[]: the build-time TESTS prefix */
#define TEST_NEXT_SYMBOL "gTestNext"            /* uint32_t in work RAM: the test to run */
#define TEST_RUNNER_COUNT_SYMBOL "gTestRunnerN" /* uint8_t in .data: runners of the whole run */
#define TEST_RUNNER_INDEX_SYMBOL "gTestRunnerI" /* uint8_t in .data: this runner's index */
#define TESTS_START_SYMBOL "__tests_start"      /* the first entry of the .tests section */
#define TESTS_END_SYMBOL "__tests_end"          /* just past the last */

/* An entry of the .tests section: four little-endian 32-bit words. */
#define TEST_ENTRY_SIZE 16
#define TEST_ENTRY_NAME 0     /* the address of the test's name, NUL-terminated */
#define TEST_ENTRY_FILENAME 4 /* the address of its source file's name */
#define TEST_ENTRY_LINE 8     /* its line there */
#define TEST_ENTRY_FUNCTION 12

/* Markers: debug lines at level 7, which the emulator passes on as a level that no log
   filter shows. The start code sends the first two; the runner the others, in this order
   for one test: runner, test, then any of known failing, failed, to do, assumption failed
   and budget, then done. */

/* The start code runs: a second one in a boot is a restart. */
#define MARK_START "start"
/* exit(): the end of a run of a ROM without the kit's runner. */
#define MARK_EXIT "exit"
/* The runner starts: before the marker returns, the executor has written the index of the
   test to run into TEST_NEXT_SYMBOL. */
#define MARK_RUNNER "runner"
/* Then the index it read, in decimal: it calls that test now. */
#define MARK_TEST "test "
#define MARK_KNOWN_FAILING "known failing"
/* A check failed: nothing the test does afterwards undoes it. */
#define MARK_FAILED "failed"
#define MARK_TO_DO "to do"
#define MARK_ASSUMPTION_FAILED "assumption failed"
/* Then the test's own budget in cycles, in hexadecimal. */
#define MARK_BUDGET "budget 0x"
/* The test's function returned. */
#define MARK_DONE "done"

#endif
