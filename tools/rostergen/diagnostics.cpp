// An error is shown as a header, the source line in error and a caret under the column.
#include "diagnostics.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

namespace {

// Moves the walk over one line, counted the way the parser counts it: an empty line or a
// line marker (which renumbers the line after it) as the parser reads them, any other
// line whole.
void walk_over_line(Parser *walk)
{
    if (!match_empty_line(walk))
        skip_line(walk);
}

// Finds the first line that the text numbers as `line`; returns the end of the text when
// no line has that number. Errors come in the order of the text, so the walk goes on from
// where the previous error's walk stopped whenever that finds the same line: when no line
// before that point has this number, which holds when this number is above all of theirs.
// Otherwise (a line marker numbered lines again from lower) it starts from the top.
int32_t find_line_start(Parser *p, int32_t line)
{
    const Source *source = p->source;
    LineWalk *last = &p->line_walk;
    bool resume = last->offset > 0 && line > last->highest;
    Parser walk{source, {resume ? last->line : 1, 1}, resume ? last->offset : 0, {0, 0}, nullptr, false};
    skip_byte_order_mark(&walk);
    int32_t highest = resume ? last->highest : INT32_MIN;
    while (walk.location.line != line) {
        highest = std::max(highest, walk.location.line);
        walk_over_line(&walk);
        if (walk.offset >= source->size)
            break;
    }
    *last = LineWalk{walk.offset, walk.location.line, highest};
    return walk.offset;
}

// A diagnostic is gathered here and written to standard error in as few writes as it fits
// in, nearly always one: standard error is unbuffered, so written piece by piece a
// diagnostic would take eight system calls, and ten thousand of them more time than the
// run of a clean source.
struct Message {
    char bytes[4096];
    size_t used;
};

void flush(Message *m)
{
    fwrite(m->bytes, 1, m->used, stderr);
    m->used = 0;
}

void add(Message *m, const char *bytes, size_t n)
{
    while (n > 0) {
        if (m->used == sizeof m->bytes)
            flush(m);
        size_t k = std::min(n, sizeof m->bytes - m->used);
        memcpy(m->bytes + m->used, bytes, k);
        m->used += k;
        bytes += k;
        n -= k;
    }
}

void add(Message *m, const char *text)
{
    add(m, text, strlen(text));
}

// Adds n bytes of fill: a tab where the echoed line has a tab, so the caret stays under
// the error column however the terminal expands tabs; a space elsewhere (null line: all spaces).
void fill(Message *m, const char *line, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        if (m->used == sizeof m->bytes)
            flush(m);
        m->bytes[m->used++] = line && line[i] == '\t' ? '\t' : ' ';
    }
}

}  // namespace

bool record_error(Parser *p, const char *message, Location at)
{
    p->error = message;
    p->error_location = at;
    return false;
}

void show_parse_error(Parser *p)
{
    assert(p);
    const Source *source = p->source;
    Location at = p->error_location;

    // Both lines that name the source begin "path:line: ".
    Message m;
    m.used = 0;
    char place[32];
    add(&m, source->path);
    add(&m, place, size_t(snprintf(place, sizeof place, ":%d: error: ", at.line)));
    add(&m, p->error);
    add(&m, "\n");

    int32_t start = find_line_start(p, at.line);
    int32_t length = find_line_end(source, start) - start;

    // The excerpt is added as bytes: a zero byte in the line must not cut it short.
    add(&m, source->path);
    int place_length = snprintf(place, sizeof place, ":%d: ", at.line);
    add(&m, place, size_t(place_length));
    size_t width = strlen(source->path) + size_t(place_length);
    add(&m, source->buffer + start, size_t(length));
    add(&m, "\n");

    fill(&m, nullptr, width);
    if (at.column > 1)
        fill(&m, source->buffer + start, size_t(at.column - 1 < length ? at.column - 1 : length));
    add(&m, "^\n");
    flush(&m);

    p->error = nullptr;
    p->had_error = true;
}
