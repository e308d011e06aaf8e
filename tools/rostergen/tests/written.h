// Test helper: what the emitter's writing functions write, as a string.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "writer.h"

// Runs write on a Writer over a memory stream and returns every byte it wrote.
template <typename Write> std::string written(Write write)
{
    char *data = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&data, &size);
    Writer w;
    writer_start(&w, f);
    write(&w);
    writer_flush(&w);
    fclose(f);
    std::string out(data, size);
    free(data);
    return out;
}
