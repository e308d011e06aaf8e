// Field lines shared by the trainer block and the member block: a "#line" directive
// naming the source line, then the field and its value.
#pragma once

#include <cstdio>

#include "constants.h"
#include "writer.h"

template <size_t N>
void fprint_constant_field(Writer *w, int32_t line, const char (&label)[N], String prefix, String value)
{
    fprint_line(w, line);
    fprint_text(w, label);
    fprint_constant(w, prefix, value);
    fprint_text(w, ",\n");
}

// Each name of a list by the general rule, with the separator between them.
template <size_t N>
void fprint_constant_list(Writer *w, String prefix, const String *names, int32_t n,
                          const char (&separator)[N])
{
    for (int32_t i = 0; i < n; i++) {
        if (i > 0)
            fprint_text(w, separator);
        fprint_constant(w, prefix, names[i]);
    }
}

template <size_t N> void fprint_int_field(Writer *w, int32_t line, const char (&label)[N], int32_t value)
{
    fprint_line(w, line);
    fprint_text(w, label);
    fprint_int(w, value);
    fprint_text(w, ",\n");
}

template <size_t N> void fprint_bool_field(Writer *w, int32_t line, const char (&label)[N], bool value)
{
    fprint_line(w, line);
    fprint_text(w, label);
    if (value)
        fprint_text(w, "TRUE,\n");
    else
        fprint_text(w, "FALSE,\n");
}
