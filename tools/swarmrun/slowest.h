// The costliest tests of a run, which SWARMRUN_SLOWEST asks for after the summary: each test's
// cost in cycles of the emulated CPU, as the executor told it, the same on every run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct CostedTest {
    uint64_t cycles;
    std::string name;
    std::string position;  // "file:line", empty when the test gave none
};

// Writes the count costliest of tests, costliest first (tests of the same cost by name and
// position, so that every run lists them alike), each as its emulated milliseconds, its
// cycles, its name and its position; then an empty line. Nothing when no test told its cost.
void fprint_slowest(FILE *out, std::vector<CostedTest> &tests, uint32_t count);
