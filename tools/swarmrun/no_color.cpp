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

void append_without_sgr(TextBuffer &out, const char *text, size_t size)
{
    size_t kept = 0;
    for (const char *escape; (escape = static_cast<const char *>(memchr(text + kept, '\e', size - kept)));) {
        size_t at = size_t(escape - text);
        size_t length = sgr_length(escape, size - at);
        append(out, text + kept, at + (length == 0 ? 1 : 0) - kept);
        kept = at + (length == 0 ? 1 : length);
    }
    append(out, text + kept, size - kept);
}
