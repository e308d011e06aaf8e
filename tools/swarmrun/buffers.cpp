/*
 * Grows malloc blocks for append, which gathers text until fprint_text writes it out and keeps the
 * memory for reuse.
 */
#include "buffers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fatal.h"

void reserve(char **buffer, size_t *capacity, size_t needed, const char *failure)
{
    // Needing exactly the capacity also grows: 4096 of 4096 gives 8192, while 10000 of 4096 gives
    // 10000, with no spare byte.
    if (needed < *capacity)
        return;
    size_t doubled = *capacity > 0 ? *capacity * 2 : initial_buffer_capacity;
    size_t grown = doubled > needed ? doubled : needed;
    char *block = static_cast<char *>(realloc(*buffer, grown));
    if (!block)
        die(failure);
    *buffer = block;
    *capacity = grown;
}

void append(TextBuffer &text, const char *bytes, size_t size)
{
    if (size == 0)
        return;
    reserve(&text.data, &text.capacity, text.size + size, "realloc text failed");
    memcpy(text.data + text.size, bytes, size);
    text.size += size;
}

void fprint_text(FILE *out, TextBuffer &text)
{
    if (text.size > 0)
        fwrite(text.data, 1, text.size, out);
    text.size = 0;
}
