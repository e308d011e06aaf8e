#include "progress.h"

#include <cstdio>
#include <cstring>

void note_debug_message(Progress &progress, int level, const char *format, va_list args)
{
    // Only the first bytes and the length decide; longer lines are cut here, not read.
    char head[8];
    int length = std::vsnprintf(head, sizeof head, format, args);
    if (length >= 2 && head[0] == ':' && std::memchr("PFKTUA", head[1], 6) != nullptr)
        progress.result_seen = true;
    else if (level == 0 && length == 4 && std::memcmp(head, "exit", 4) == 0)
        progress.exit_marked = true;
}
