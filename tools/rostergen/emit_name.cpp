#include "emit_name.h"

namespace {

bool is_control(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

// Three digits always, so that no digit after the escape can lengthen it.
void fprint_octal_escape(Writer *w, unsigned char c)
{
    const char escape[4] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)), char('0' + (c & 7))};
    fprint_bytes(w, escape, sizeof escape);
}

void fprint_control(Writer *w, unsigned char c)
{
    if (c == '\n')
        fprint_text(w, "\\n");
    else
        fprint_octal_escape(w, c);
}

}  // namespace

void fprint_literal_name(Writer *w, const char *name)
{
    for (const char *at = name; *at != '\0'; at++) {
        unsigned char c = static_cast<unsigned char>(*at);
        if (c == '\\' || c == '"') {
            fprint_char(w, '\\');
            fprint_char(w, *at);
        } else if (is_control(c)) {
            fprint_control(w, c);
        } else {
            fprint_char(w, *at);
        }
    }
}

void fprint_comment_name(Writer *w, const char *name)
{
    for (const char *at = name; *at != '\0'; at++) {
        unsigned char c = static_cast<unsigned char>(*at);
        if (is_control(c))
            fprint_control(w, c);
        else if (c == '\\' && at[1] == '\0')
            fprint_octal_escape(w, c);
        else
            fprint_char(w, *at);
    }
}
