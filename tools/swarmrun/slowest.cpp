/*
 * Prints the tests with the highest cycle counts, costliest first, and nothing at all when there
 * are none.
 */
#include "slowest.h"

#include <algorithm>
#include <cinttypes>

#include "clock.h"

void fprint_slowest(FILE *out, std::vector<CostedTest> &tests, uint32_t count)
{
    if (tests.empty())
        return;
    // Asking for 10 of 3 tests shows 3, and the heading says 3.
    size_t shown = std::min<size_t>(count, tests.size());
    // Reorders the caller's vector; past the shown tests its order is unspecified.
    std::partial_sort(tests.begin(), tests.begin() + static_cast<std::ptrdiff_t>(shown), tests.end(),
                      [](const CostedTest &a, const CostedTest &b) {
                          if (a.cycles != b.cycles)
                              return a.cycles > b.cycles;
                          // Ties go by name, then position, keeping the output repeatable.
                          return a.name != b.name ? a.name < b.name : a.position < b.position;
                      });
    fprintf(out, "  The %zu costliest tests, in emulated time:\n", shown);
    for (size_t k = 0; k < shown; k++) {
        const CostedTest &test = tests[k];
        fprintf(out, "  - %10.3f ms %12" PRIu64 " cycles  %s  %s\n",
                static_cast<double>(test.cycles) / cycles_per_millisecond, test.cycles, test.name.c_str(),
                test.position.c_str());
    }
    fputc('\n', out);
}
