#pragma once

// The executor's output while a test's result is held back (progress.h): the result line
// and every line after it wait, in order, until the result is released, or dropped for a
// failure that takes its place. Otherwise lines go out as they come.

#include <cstdio>
#include <string>
#include <string_view>

struct HeldOutput {
    bool holding = false;
    std::string result;  // the held result line; empty when the log filter hides it
    std::string after;   // the lines printed since
};

void write_output(HeldOutput &held, FILE *out, std::string_view lines);
void hold_result(HeldOutput &held, std::string_view line);
// Writes the result and the lines after it.
void release_result(HeldOutput &held, FILE *out);
// Writes only the lines after the result.
void drop_result(HeldOutput &held, FILE *out);
