#include "emit_name.h"

#include <cstring>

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

// The byte that ends a trigraph: "??" and one of these is read as another character
// by a compiler that reads trigraphs ("??/" as a backslash).
bool is_trigraph_end(char c)
{
    return c != '\0' && strchr("=(/)'<!>-", c) != nullptr;
}

// Where the name's last byte other than a space is, or null: a backslash there, or the
// trigraph "??/" that reads as one, would join the comment's next line to it.
const char *last_but_spaces(const char *name)
{
    const char *last = nullptr;
    for (const char *at = name; *at != '\0'; at++)
        if (*at != ' ')
            last = at;
    return last;
}

bool reads_as_backslash(const char *name, const char *at)
{
    return *at == '\\' || (*at == '/' && at - name >= 2 && at[-1] == '?' && at[-2] == '?');
}

}  // namespace

void fprint_literal_name(Writer *w, const char *name)
{
    for (const char *at = name; *at != '\0'; at++) {
        unsigned char c = static_cast<unsigned char>(*at);
        if (c == '\\' || c == '"' || (c == '?' && at > name && at[-1] == '?' && is_trigraph_end(at[1]))) {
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
    const char *last = last_but_spaces(name);
    for (const char *at = name; *at != '\0'; at++) {
        unsigned char c = static_cast<unsigned char>(*at);
        if (is_control(c))
            fprint_control(w, c);
        else if (at == last && reads_as_backslash(name, at))
            fprint_octal_escape(w, c);
        else
            fprint_char(w, *at);
    }
}
