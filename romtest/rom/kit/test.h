#ifndef TEST_H
#define TEST_H

/* A small test framework for the ROM. TEST(name) defines a test and registers it
   in the .tests section. The executor runs each test of the runner's share in a ROM of
   its own (test_runner.c): every test, or those whose names begin with the TESTS_PREFIX
   it was built with, less those that a selection at run time leaves out, shared out over
   the runners. A failed check or assumption ends the test by returning from it, so the
   checks belong in the test function's own body. */

#include "debug_log.h"

#include <stdint.h>

struct test {
    const char *name;
    const char *filename;
    int line;
    void (*function)(void);
};

#define TEST(NAME)                                                                                           \
    static void NAME(void);                                                                                  \
    static const struct test NAME##_entry                                                                    \
        __attribute__((section(".tests"), used)) = {#NAME, __FILE__, __LINE__, NAME};                        \
    static void NAME(void)

/* Marks the current test as expected to fail: a failure counts as known, a pass is
   reported so the mark can be removed. */
#define KNOWN_FAILING test_mark_known_failing()

/* Ends the current test as not written yet. */
#define TO_DO                                                                                                \
    do {                                                                                                     \
        test_mark_to_do();                                                                                   \
        return;                                                                                              \
    } while (0)

/* Fails the current test, once it passes, when it cost more than CYCLES of the emulated
   CPU from its start to its end: a guard on a routine's speed that no machine's load can
   sway. The last BUDGET of a test counts, in place of SWARMRUN_BUDGET, the budget of the
   tests that set none. */
#define BUDGET(CYCLES) test_set_budget(CYCLES)

/* Ends the current test without a verdict when what it needs does not hold. */
#define ASSUME(CONDITION)                                                                                    \
    do {                                                                                                     \
        if (!(CONDITION)) {                                                                                  \
            test_assumption_failed(__FILE__, __LINE__, #CONDITION);                                          \
            return;                                                                                          \
        }                                                                                                    \
    } while (0)

#define EXPECT(CONDITION)                                                                                    \
    do {                                                                                                     \
        if (!(CONDITION)) {                                                                                  \
            test_check_failed(__FILE__, __LINE__, "EXPECT(" #CONDITION ")");                                 \
            return;                                                                                          \
        }                                                                                                    \
    } while (0)

#define EXPECT_EQ(ACTUAL, EXPECTED)                                                                          \
    do {                                                                                                     \
        int actual_ = (ACTUAL);                                                                              \
        int expected_ = (EXPECTED);                                                                          \
        if (actual_ != expected_) {                                                                          \
            test_values_differ(__FILE__, __LINE__, "EXPECT_EQ(" #ACTUAL ", " #EXPECTED ")", actual_,         \
                               expected_);                                                                   \
            return;                                                                                          \
        }                                                                                                    \
    } while (0)

void test_mark_known_failing(void);
void test_mark_to_do(void);
void test_set_budget(uint32_t cycles);
void test_assumption_failed(const char *file, int line, const char *condition);
void test_check_failed(const char *file, int line, const char *check);
void test_values_differ(const char *file, int line, const char *check, int actual, int expected);

#endif
