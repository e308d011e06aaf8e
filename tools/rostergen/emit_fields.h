// Field lines shared by the trainer block and the member block: a "#line" directive
// naming the source line, then the field and its value.
#pragma once

#include <cstdio>

#include "constants.h"
#include "fprint.h"

template <size_t N>
void fprint_constant_field(FILE *f, int32_t line, const char (&label)[N], const char *prefix, String value)
{
    fprint_line(f, line);
    fprint_text(f, label);
    fprint_constant(f, prefix, value);
    fprint_text(f, ",\n");
}

// Each name of a list by the general rule, with the separator between them.
template <size_t N>
void fprint_constant_list(FILE *f, const char *prefix, const String *names, int32_t n, const char (&separator)[N])
{
    for (int32_t i = 0; i < n; i++) {
        if (i > 0)
            fprint_text(f, separator);
        fprint_constant(f, prefix, names[i]);
    }
}

template <size_t N>
void fprint_int_field(FILE *f, int32_t line, const char (&label)[N], int32_t value)
{
    fprint_line(f, line);
    fprint_text(f, label);
    fprint_int(f, value);
    fprint_text(f, ",\n");
}

template <size_t N>
void fprint_bool_field(FILE *f, int32_t line, const char (&label)[N], bool value)
{
    fprint_line(f, line);
    fprint_text(f, label);
    if (value)
        fprint_text(f, "TRUE,\n");
    else
        fprint_text(f, "FALSE,\n");
}
