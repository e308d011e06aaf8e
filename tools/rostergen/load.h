// Loading the whole source text into one buffer, from a file or from standard input.
#pragma once

#include <cstdio>

#include "cursor.h"

// Loads the source named by operand ("-" is standard input) into source. Its path is
// name when given, else "<stdin>" or the operand; messages always name the operand.
// On failure prints one line on standard error and returns false.
bool load_source(const char *operand, const char *name, Source *source);

// Reads in to its end into a buffer of 4096 bytes that grows by half whenever a read
// fills it. Fails, naming label, when the next capacity would exceed max_capacity or
// when the stream reports a read error. The buffer is the caller's, to free().
bool read_stream(FILE *in, const char *label, int32_t max_capacity, char **buffer, int32_t *size);

// Releases the text of a loaded source.
void release_source(Source *source);
