// Reporting an error the parse found itself: record it in the parser and show it at once.
#pragma once

#include "cursor.h"
#include "diagnostics.h"

inline void report(Parser *p, const char *message, Location at)
{
    p->error = message;
    p->error_location = at;
    show_parse_error(p);
}
