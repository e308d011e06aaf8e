// Byte buffers that grow by doubling and never shrink: a runner's input and held-back output,
// and the text that goes to standard output in one write.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>

// The first capacity of every buffer.
constexpr size_t initial_buffer_capacity = 4096;

// Makes room for needed bytes: once needed reaches *capacity, the capacity doubles (an empty
// buffer gets initial_buffer_capacity), or becomes needed when that is not enough. A failed
// allocation is fatal, with perror(failure).
void reserve(char **buffer, size_t *capacity, size_t needed, const char *failure);

// A block from malloc that is freed when the scope that holds it is left, an early end of the
// run included.
struct FreeBlock {
    void operator()(void *block) const
    {
        free(block);
    }
};
template <typename T> using MallocBlock = std::unique_ptr<T[], FreeBlock>;

// A byte range of text that is not ours: valid only during the call it is passed to.
struct Slice {
    const char *data;
    size_t size;
};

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
