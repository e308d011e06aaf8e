// The emitter's output stream: pieces are gathered in a block of memory and handed to
// the FILE a block at a time, so a short piece costs one copy and no library call.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "cursor.h"

struct Writer {
    FILE *file;
    char *at;  // next free byte of buffer
    char buffer[1 << 16];
};

void writer_start(Writer *w, FILE *file);
// Hands everything gathered so far to the FILE; its errors stay on the FILE.
void writer_flush(Writer *w);

inline size_t writer_room(const Writer *w)
{
    return size_t(w->buffer + sizeof w->buffer - w->at);
}

// Makes room for n bytes when n fits the buffer at all.
inline void writer_reserve(Writer *w, size_t n)
{
    if (writer_room(w) < n)
        writer_flush(w);
}

inline void fprint_bytes(Writer *w, const char *bytes, size_t n)
{
    writer_reserve(w, n);
    if (writer_room(w) < n) {
        fwrite_unlocked(bytes, 1, n, w->file);
        return;
    }
    memcpy(w->at, bytes, n);
    w->at += n;
}

template <size_t N> inline void fprint_text(Writer *w, const char (&text)[N])
{
    fprint_bytes(w, text, N - 1);
}

inline void fprint_char(Writer *w, char c)
{
    writer_reserve(w, 1);
    *w->at++ = c;
}

inline void fprint_string(Writer *w, String s)
{
    if (s.length > 0)
        fprint_bytes(w, s.data, size_t(s.length));
}

inline void fprint_int(Writer *w, int32_t value)
{
    writer_reserve(w, 11);
    w->at = std::to_chars(w->at, w->at + 11, value).ptr;
}

// "#line N\n": ties the next output line to line N of the party source.
inline void fprint_line(Writer *w, int32_t line)
{
    // Nearly every field has one: room for the longest is made once, not per piece.
    writer_reserve(w, 18);
    memcpy(w->at, "#line ", 6);
    char *end = std::to_chars(w->at + 6, w->at + 17, line).ptr;
    *end = '\n';
    w->at = end + 1;
}
