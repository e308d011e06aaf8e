// The terminal columns and rows that text takes, so that an erase of the status lines moves
// the cursor up exactly over what they took on the screen.
#pragma once

#include <cstddef>
#include <cstdint>

// One character of UTF-8 text: its bytes and its columns on a terminal. An East Asian wide
// character takes 2 columns, any other character 1; so does a byte that begins no valid UTF-8
// character, taken alone.
struct Glyph {
    size_t size;
    uint32_t columns;
};

// The character at the start of text, which holds size bytes (at least one).
Glyph next_glyph(const char *text, size_t size);

// The rows that text takes when written from the first column of a terminal width columns wide.
// A wide character that does not fit at the end of a row goes to the next one, as terminals
// wrap them. A width of 0 (a terminal that does not know its own) counts one row.
uint32_t text_rows(const char *text, size_t size, uint16_t width);
