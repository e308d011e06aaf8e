// Small writers for the generated fragment. The compiler is single-threaded, so the
// stream is written without its lock; fixed texts know their length at compile time.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "cursor.h"

template <size_t N>
inline void fprint_text(FILE *f, const char (&text)[N])
{
    fwrite_unlocked(text, 1, N - 1, f);
}

inline void fprint_cstring(FILE *f, const char *text)
{
    fputs_unlocked(text, f);
}

inline void fprint_string(FILE *f, String s)
{
    if (s.length > 0)
        fwrite_unlocked(s.data, 1, s.length, f);
}

inline void fprint_int(FILE *f, int32_t value)
{
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    fwrite_unlocked(digits, 1, end - digits, f);
}

// "#line N\n": ties the next output line to line N of the party source.
inline void fprint_line(FILE *f, int32_t line)
{
    fprint_text(f, "#line ");
    fprint_int(f, line);
    putc_unlocked('\n', f);
}
