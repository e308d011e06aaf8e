// Entry points for fuzzers: each drives the real code on arbitrary bytes and returns 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// data is the ROM file; every symbol found is then looked up by its address.
int fuzz_build_symbol_table(const uint8_t *data, size_t size);

// data is text filtered against a small fixed table, to a sink.
int fuzz_fprint_buffer(const uint8_t *data, size_t size);

// data is a runner's pipe stream, fed in reads of at most the buffer's free space as the poll
// loop does; output goes to standard output. Streams with an overlong test name or position,
// which end the program by design, are skipped.
int fuzz_handle_read(const uint8_t *data, size_t size);

// A stream that drops what it is given without a system call, for output that is not checked.
FILE *fuzz_discarding_stream();
