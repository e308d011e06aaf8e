#pragma once

// The executor's command line: the options the test runner passes
// ("-l15 -ClogLevel.gba.dma=16 -Rr0 ROM") plus a frame limit for hung tests, which
// can also come from the environment, since the test runner's command line is fixed.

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
    const char *rom_path = nullptr;
};

// The variable that sets the frame limit when -F does not.
constexpr const char *frame_limit_variable = "ROMTEST_FRAME_LIMIT";

// Reads argv into `options`, and `frame_limit_value` (the variable's value, or null when
// it is not set) unless -F was given; an empty value counts as not set. On an error
// writes one line to `err` and returns false.
bool parse_options(int argc, char **argv, const char *frame_limit_value, Options &options, FILE *err);
