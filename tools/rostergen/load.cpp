// The text is read with as few calls as possible and never copied afterwards.
#include "load.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "big_block.h"

namespace {

const char stdin_name[] = "<stdin>";

// A named regular file is read in one call at its size. Anything else is read as a
// stream, to its end: a source that cannot seek (a FIFO, a pipe behind /dev/stdin, a
// process substitution) has no size, a device's size says nothing of what it yields, a
// directory fails as it is read, and files under /proc report a size of 0 whatever they
// hold.
bool read_file(FILE *f, const char *operand, char **buffer, int32_t *size)
{
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return read_stream(f, operand, INT32_MAX, buffer, size);
    if (st.st_size > INT32_MAX) {
        fprintf(stderr, "could not read '%s': too big\n", operand);
        return false;
    }
    int32_t n = static_cast<int32_t>(st.st_size);
    char *text = static_cast<char *>(grow_big_block(nullptr, 0, static_cast<size_t>(n)));
    if (!text) {
        fprintf(stderr, "could not allocate %d bytes\n", n);
        return false;
    }
    if (fread(text, 1, static_cast<size_t>(n), f) != static_cast<size_t>(n)) {
        fprintf(stderr, "could not read '%s'\n", operand);
        free(text);
        return false;
    }
    *buffer = text;
    *size = n;
    return true;
}

}  // namespace

bool read_stream(FILE *in, const char *label, int32_t max_capacity, char **buffer, int32_t *size)
{
    char *text = nullptr;
    int32_t capacity = 4096;
    int32_t held = 0;
    for (;;) {
        char *grown = static_cast<char *>(realloc(text, static_cast<size_t>(capacity)));
        if (!grown) {
            fprintf(stderr, "could not allocate %d bytes\n", capacity);
            free(text);
            return false;
        }
        text = grown;
        held += static_cast<int32_t>(fread(text + held, 1, static_cast<size_t>(capacity - held), in));
        if (held < capacity)
            break;
        int64_t next = static_cast<int64_t>(capacity) + held / 2;
        if (next > max_capacity) {
            fprintf(stderr, "could not read '%s': too big\n", label);
            free(text);
            return false;
        }
        capacity = static_cast<int32_t>(next);
    }
    // A short read is the end of the stream unless the stream says it failed; a read error
    // must not pass for the end of a shorter text.
    if (ferror(in)) {
        fprintf(stderr, "could not read '%s'\n", label);
        free(text);
        return false;
    }
    *buffer = text;
    *size = held;
    return true;
}

bool load_source(const char *operand, const char *name, Source *source)
{
    char *buffer;
    int32_t size;
    if (strcmp(operand, "-") == 0) {
        if (!read_stream(stdin, stdin_name, INT32_MAX, &buffer, &size))
            return false;
        *source = Source{name ? name : stdin_name, buffer, size};
        return true;
    }
    FILE *f = fopen(operand, "rb");
    if (!f) {
        fprintf(stderr, "could not open '%s' for reading\n", operand);
        return false;
    }
    bool ok = read_file(f, operand, &buffer, &size);
    fclose(f);
    if (!ok)
        return false;
    *source = Source{name ? name : operand, buffer, size};
    return true;
}

void release_source(Source *source)
{
    free(const_cast<char *>(source->buffer));
    *source = Source{source->path, nullptr, 0};
}
