// symset ELF NAME \xNN [NAME \xNN ...]: writes each byte into the named symbol's storage in
// the file, in place. Either every byte is written or the file is left as it was.
#pragma once

#include <cstdint>

// Parses a value written as a backslash, x and two hexadecimal digits.
bool parse_byte_value(const char *text, uint8_t *value);

// The whole program: returns its exit status (0 done, 1 failed, 2 usage) after one line on
// standard error for any failure.
int run_symset(int argc, char **argv);
