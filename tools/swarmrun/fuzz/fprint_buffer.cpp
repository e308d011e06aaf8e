// libFuzzer target: any bytes as emulator output whose ROM addresses are named.
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz_fprint_buffer(data, size);
}
