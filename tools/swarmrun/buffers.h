// Byte buffers that grow by doubling and never shrink: a runner's input and held-back output,
// and the text that goes to standard output in one write.
#pragma once

#include <cstddef>
#include <cstdio>

// The first capacity of every buffer.
constexpr size_t initial_buffer_capacity = 4096;

// Makes room for needed bytes: once needed reaches *capacity, the capacity doubles (an empty
// buffer gets initial_buffer_capacity), or becomes needed when that is not enough. A failed
// allocation is fatal, with perror(failure).
void reserve(char **buffer, size_t *capacity, size_t needed, const char *failure);

// Text composed in memory before it is written in one call. Emptied by setting size to 0;
// the memory is kept for the next text.
struct TextBuffer {
    char *data;  // null until the first append
    size_t size;
    size_t capacity;
};

void append(TextBuffer &text, const char *bytes, size_t size);

// Writes the text to out in one call and empties it.
void fprint_text(FILE *out, TextBuffer &text);
