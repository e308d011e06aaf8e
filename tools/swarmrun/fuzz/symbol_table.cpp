// libFuzzer target: any bytes as the ROM whose symbol table names addresses.
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz_build_symbol_table(data, size);
}
