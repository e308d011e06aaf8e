// libFuzzer target: any bytes as a runner's pipe stream, read by the test output protocol.
#include <cstdio>

#include "fuzz_entry.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // What the protocol prints is not checked here, and writing it would set the pace; the
    // fuzzer reports on standard error.
    stdout = fuzz_discarding_stream();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz_handle_read(data, size);
}
