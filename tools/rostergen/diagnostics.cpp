// An error is shown as a header, the source line in error and a caret under the column.
#include "diagnostics.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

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

// Writes n bytes of fill: a tab where the echoed line has a tab, so the caret stays under
// the error column however the terminal expands tabs; a space elsewhere (null line: all spaces).
void fill(FILE *f, const char *line, int32_t n)
{
    char chunk[256];
    for (int32_t done = 0; done < n;) {
        int32_t k =
            n - done < static_cast<int32_t>(sizeof chunk) ? n - done : static_cast<int32_t>(sizeof chunk);
        for (int32_t i = 0; i < k; i++)
            chunk[i] = line && line[done + i] == '\t' ? '\t' : ' ';
        fwrite(chunk, 1, static_cast<size_t>(k), f);
        done += k;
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

    int width = fprintf(stderr, "%s:%d: ", source->path, at.line);
    fprintf(stderr, "error: %s\n", p->error);

    int32_t start = find_line_start(p, at.line);
    int32_t length = find_line_end(source, start) - start;

    // The excerpt is written as bytes: a zero byte in the line must not cut it short.
    fprintf(stderr, "%s:%d: ", source->path, at.line);
    if (length > 0)
        fwrite(source->buffer + start, 1, static_cast<size_t>(length), stderr);
    fputc('\n', stderr);

    fill(stderr, nullptr, width > 0 ? width : 0);
    if (at.column > 1)
        fill(stderr, source->buffer + start, at.column - 1 < length ? at.column - 1 : length);
    fputs("^\n", stderr);

    p->error = nullptr;
    p->had_error = true;
}
