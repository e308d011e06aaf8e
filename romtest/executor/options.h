#pragma once

// The executor's command line: the options the test runner passes
// ("-l15 -ClogLevel.gba.dma=16 -Rr0 ROM") plus a frame limit for hung tests, which
// can also come from the environment, since the test runner's command line is fixed, and
// --list, which lists the ROM's selected tests instead of running them.

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

struct ConfigValue {
    std::string_view key;
    std::string_view value;
};

struct Options {
    int log_mask = -1;                      // -l; -1 keeps the library's default levels
    std::vector<ConfigValue> config;        // -C key=value, in command-line order
    const char *result_register = nullptr;  // -R; none means exit status 0 on a clean end
    uint32_t frame_limit = 36000;           // -F, between two test results; ten minutes of emulated time
    bool list = false;                      // --list
    const char *rom_path = nullptr;
    // From the environment, since swarmrun's runners inherit it:
    std::string_view selection;  // SWARMRUN_TESTS: which tests run
    uint64_t budget = 0;         // SWARMRUN_BUDGET: the cycles a passing test may cost; 0 for none
    bool announce = false;       // ROMTEST_COSTS: tell swarmrun the share's size and each test's cost
};

// The variables the executor reads, each null when it is not set; an empty value counts as
// not set.
struct Environment {
    const char *frame_limit;  // ROMTEST_FRAME_LIMIT: the frame limit when -F does not set one
    const char *selection;    // SWARMRUN_TESTS
    const char *budget;       // SWARMRUN_BUDGET
    const char *costs;        // ROMTEST_COSTS
};

Environment read_environment();

// Reads argv and `environment` into `options`. On an error writes one line to `err` and
// returns false.
bool parse_options(int argc, char **argv, const Environment &environment, Options &options, FILE *err);
