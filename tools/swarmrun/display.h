// The live status lines in terminal mode: one "[index] test" line per live runner at the
// bottom of the terminal, erased and drawn again every cycle of the poll loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Terminal rows that a status line takes: the "[", the index and "] " count as digits + 3
// columns, the line feed takes none. A width of 0 (a terminal that does not know) counts
// each line as one row.
uint32_t status_line_rows(size_t name_length, int32_t digits, uint16_t width);

// Writes the status line of every live runner, in index order.
void fprint_status_lines(FILE *out);

// Moves the cursor up over the status lines of every live runner, as the terminal's width
// wraps them now, and clears the screen from there.
void erase_status_lines(FILE *out);
