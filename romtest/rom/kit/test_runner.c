/* Runs the one test the executor picks and tells it, in markers, what the test did. The
   executor boots the ROM once per test: it reads the registered tests from the ROM's ELF
   file, picks this runner's share (see runner_contract.h), prints each test's protocol
   lines and result from the markers it saw, and fails a test that crashes, hangs, restarts
   the ROM or sends what no test may send. Nothing a test does to memory reaches the next
   one, and no variable of the kit decides an outcome. */

#include "runner_contract.h"
#include "test.h"

#include <stdint.h>

/* Patched per runner in each ROM copy, and read by the executor from the copy's file: they
   must live in initialised data so that the file holds their bytes. */
__attribute__((section(".data.runner"), used)) volatile uint8_t gTestRunnerN = 1;
__attribute__((section(".data.runner"), used)) volatile uint8_t gTestRunnerI = 0;

/* The tests this ROM keeps, fixed when it is built: -DTESTS_PREFIX='"rng"' keeps those
   whose names begin with rng; absent or empty keeps every test. */
#ifndef TESTS_PREFIX
#define TESTS_PREFIX ""
#endif
__attribute__((used)) const char gTestsPrefix[] = TESTS_PREFIX;
__attribute__((used)) const uint32_t gTestContract = TEST_CONTRACT_VERSION;

/* Written by the executor while the runner's marker is sent. */
__attribute__((used)) volatile uint32_t gTestNext;

extern const struct test __tests_start[];
extern const struct test __tests_end[];

void exit(int status) __attribute__((noreturn));

_Static_assert(sizeof(struct test) == TEST_ENTRY_SIZE, "the executor reads entries of this size");

static const struct test *current_test;

void test_mark_known_failing(void)
{
    debug_mark(MARK_KNOWN_FAILING);
}

void test_mark_to_do(void)
{
    debug_mark(MARK_TO_DO);
}

void test_set_budget(uint32_t cycles)
{
    debug_mark(MARK_BUDGET "%x", (unsigned)cycles);
}

void test_assumption_failed(const char *file, int line, const char *condition)
{
    debug_log("%s:%d: ASSUME(%s) does not hold", file, line, condition);
    debug_mark(MARK_ASSUMPTION_FAILED);
}

/* The address of the test's function names it in the runner's output. */
void test_check_failed(const char *file, int line, const char *check)
{
    debug_log("%s:%d: %s failed in <0x%07x>", file, line, check, (unsigned)(uintptr_t)current_test->function);
    debug_mark(MARK_FAILED);
}

void test_values_differ(const char *file, int line, const char *check, int actual, int expected)
{
    test_check_failed(file, line, check);
    debug_log("    actual %d, expected %d", actual, expected);
}

int main(void)
{
    gTestNext = UINT32_MAX;
    debug_mark(MARK_RUNNER);
    uint32_t index = gTestNext;
    if (index >= (uint32_t)(__tests_end - __tests_start)) {
        debug_log("the test kit's runner was given no test: run the ROM with the tools' test executor");
        exit(2);
    }
    current_test = &__tests_start[index];
    debug_mark(MARK_TEST "%u", (unsigned)index);
    current_test->function();
    debug_mark(MARK_DONE);
    exit(0);
}
