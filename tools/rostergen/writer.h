// The emitter's output stream: pieces are gathered in a block of memory and handed to
// the FILE a block at a time, so a short piece costs one copy and no library call. A
// block is 256 KiB: the system takes a write that large into the file's cache in a third
// less time than the same bytes in writes of 64 KiB, and a larger one gains no more.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "cursor.h"

struct Writer {
    FILE *file;
    char *at;  // next free byte of buffer
    char buffer[1 << 18];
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

// "00", "01", ... "99", so that a number is written two digits at a time.
inline constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; i++) {
        pairs[2 * i] = char('0' + i / 10);
        pairs[2 * i + 1] = char('0' + i % 10);
    }
    return pairs;
}();

// Writes value in decimal at out, which has room for the longest, 11 bytes
// ("-2147483648"); returns the end. The digits are counted first, so that each pair can
// be stored in its place from the last one back.
inline char *put_decimal(char *out, int32_t value)
{
    uint32_t rest = uint32_t(value);
    if (value < 0) {
        *out++ = '-';
        rest = 0u - rest;
    }
    int digits = 1;
    for (uint32_t bound = 10; digits < 10 && rest >= bound; bound *= 10)
        digits++;
    char *end = out + digits;
    char *at = end;
    for (; rest >= 100; rest /= 100) {
        at -= 2;
        memcpy(at, &digit_pairs[rest % 100 * 2], 2);
    }
    if (rest >= 10)
        memcpy(at - 2, &digit_pairs[rest * 2], 2);
    else
        at[-1] = char('0' + rest);
    return end;
}

inline void fprint_int(Writer *w, int32_t value)
{
    writer_reserve(w, 11);
    w->at = put_decimal(w->at, value);
}

// "#line N\n": ties the next output line to line N of the party source.
inline void fprint_line(Writer *w, int32_t line)
{
    // Nearly every field has one: room for the longest is made once, not per piece.
    writer_reserve(w, 18);
    memcpy(w->at, "#line ", 6);
    char *end = put_decimal(w->at + 6, line);
    *end = '\n';
    w->at = end + 1;
}
