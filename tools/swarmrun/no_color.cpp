#include "no_color.h"

#include <cstring>

bool choose_no_color(const char *value)
{
    return value && value[0] != '\0';
}

// The length of the SGR sequence at text, or 0 when none starts there: ESC [, parameter
// bytes (0x30 to 0x3F), intermediate bytes (0x20 to 0x2F), then the final byte m.
static size_t sgr_length(const char *text, size_t size)
{
    if (size < 3 || text[0] != '\e' || text[1] != '[')
        return 0;
    size_t at = 2;
    while (at < size && text[at] >= 0x30 && text[at] <= 0x3F)
        at++;
    while (at < size && text[at] >= 0x20 && text[at] <= 0x2F)
        at++;
    return at < size && text[at] == 'm' ? at + 1 : 0;
}

size_t remove_sgr(char *text, size_t size)
{
    size_t kept = 0;  // bytes kept so far, moved to the front
    for (size_t at = 0; at < size;) {
        const char *escape = static_cast<const char *>(memchr(text + at, '\e', size - at));
        size_t end = escape ? size_t(escape - text) : size;
        size_t length = escape ? sgr_length(escape, size - end) : 0;
        // Up to the escape, and the escape itself when no sequence starts there.
        size_t run = end - at + (escape && length == 0 ? 1 : 0);
        memmove(text + kept, text + at, run);
        kept += run;
        at += run + length;
    }
    return kept;
}
