// libFuzzer target: any bytes as emulator output whose ROM addresses are named from a small
// fixed table: overlapping symbols, every mirrored region, the top of the address space.
#include <cstdint>
#include <cstdio>

#include "symbols.h"

static ssize_t discard(void *, const char *, size_t size)
{
    return ssize_t(size);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Symbol symbols[] = {
        {"gWorkRam", 0x2000000, 0x10}, {"gIwram", 0x3000000, 0x8000}, {"gOam", 0x7000000, 4},
        {"Start", 0x8000000, 0x100},   {"Overlap", 0x8000080, 0x100}, {"Last", 0xffffff00, 0x100},
    };
    // What is written is not checked here, and writing it would set the pace.
    static FILE *sink = fopencookie(nullptr, "w", {nullptr, discard, nullptr, nullptr});
    fprint_buffer(sink, {symbols, sizeof symbols / sizeof symbols[0]}, reinterpret_cast<const char *>(data),
                  size);
    return 0;
}
