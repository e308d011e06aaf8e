/* Runs this runner's share of the registered tests and reports them on the debug
   output: ":N" the test's name, ":L" its file and line, then one result line, a
   colon, a code and a short text (P pass, F fail, K known failing, U known failing
   but passed, T to do, A assumption failed). Ordinary output lines never begin
   with a colon.

   The executor keeps one test from taking the others with it: when a test crashes,
   hangs or restarts the ROM, it reports that test as failed and starts the ROM again,
   and gTestResume tells the runner which test of its share to go on with. Markers
   (debug_mark, never shown) tell the executor what it needs: "resume ADDRESS" when the
   runner starts, where gTestResume lies; "test INDEX" before each test, with its index
   in the share; "known failing" when a test is marked so. */

#include "test.h"

#include <stdint.h>

/* Patched per runner in each ROM copy; they must live in initialised data so that
   the ELF file holds their bytes. */
__attribute__((section(".data.runner"), used)) volatile uint8_t gTestRunnerN = 1;
__attribute__((section(".data.runner"), used)) volatile uint8_t gTestRunnerI = 0;

/* Written by the executor alone, after it reset the ROM, in work RAM that the start
   code neither loads nor clears. */
#define RESUME_KEY 0x72736d65u
struct resume {
    uint32_t key;      /* RESUME_KEY: the executor restarted the ROM after a test */
    uint32_t next;     /* the index in this runner's share of the test to go on with */
    uint32_t failures; /* failed tests of the share before that one */
};
__attribute__((section(".noinit"), used)) volatile struct resume gTestResume;

/* The tests this ROM keeps, fixed when it is built: -DTESTS_PREFIX='"rng"' keeps those
   whose names begin with rng; absent or empty keeps every test. The runners share the
   kept tests as if they were the only ones. */
#ifndef TESTS_PREFIX
#define TESTS_PREFIX ""
#endif

extern const struct test __tests_start[];
extern const struct test __tests_end[];

void exit(int status) __attribute__((noreturn));

enum outcome { PASSED, FAILED, TO_DO_MARKED, ASSUMPTION_FAILED };

static const struct test *current_test;
static enum outcome outcome;
static int known_failing;

void test_mark_known_failing(void)
{
    known_failing = 1;
    debug_mark("known failing");
}

void test_mark_to_do(void)
{
    outcome = TO_DO_MARKED;
}

void test_assumption_failed(const char *file, int line, const char *condition)
{
    debug_log("%s:%d: ASSUME(%s) does not hold", file, line, condition);
    outcome = ASSUMPTION_FAILED;
}

/* The address of the test's function names it in the runner's output. */
void test_check_failed(const char *file, int line, const char *check)
{
    debug_log("%s:%d: %s failed in <0x%07x>", file, line, check, (unsigned)(uintptr_t)current_test->function);
    outcome = FAILED;
}

void test_values_differ(const char *file, int line, const char *check, int actual, int expected)
{
    test_check_failed(file, line, check);
    debug_log("    actual %d, expected %d", actual, expected);
}

static int kept(const char *name)
{
    for (const char *prefix = TESTS_PREFIX; *prefix != '\0'; ++prefix, ++name)
        if (*name != *prefix)
            return 0;
    return 1;
}

static const char *report(void)
{
    switch (outcome) {
    case FAILED:
        return known_failing ? ":KKNOWN_FAILING" : ":FFAIL";
    case TO_DO_MARKED:
        return ":TTO_DO";
    case ASSUMPTION_FAILED:
        return ":AASSUMPTIONS_FAILED";
    case PASSED:
        break;
    }
    return known_failing ? ":UKNOWN_FAILING, but PASSED" : ":PPASS";
}

int main(void)
{
    debug_mark("resume 0x%08x", (unsigned)(uintptr_t)&gTestResume);
    unsigned first = 0; /* the share's tests before it ran before the executor's restart */
    unsigned failures = 0;
    if (gTestResume.key == RESUME_KEY) {
        first = gTestResume.next;
        failures = gTestResume.failures;
    }
    gTestResume.key = 0;
    unsigned runners = gTestRunnerN == 0 ? 1 : gTestRunnerN;
    unsigned slot = 0;  /* kept test index modulo runners, kept without a division */
    unsigned share = 0; /* tests of this runner's share so far */
    for (const struct test *test = __tests_start; test != __tests_end; ++test) {
        if (!kept(test->name))
            continue;
        unsigned mine = slot == gTestRunnerI;
        slot = slot + 1 == runners ? 0 : slot + 1;
        if (!mine)
            continue;
        unsigned index = share++;
        if (index < first)
            continue;
        current_test = test;
        outcome = PASSED;
        known_failing = 0;
        debug_mark("test %d", (int)index);
        debug_log(":N%s", test->name);
        debug_log(":L%s:%d", test->filename, test->line);
        test->function();
        if (outcome == FAILED && !known_failing)
            ++failures;
        debug_log("%s", report());
    }
    exit(failures != 0);
}
