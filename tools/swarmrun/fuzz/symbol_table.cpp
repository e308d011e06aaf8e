// libFuzzer target: any bytes as the ROM whose symbol table names addresses.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "symbols.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SymbolTable table = build_symbol_table(data, size);
    // Reading every name proves it ends inside the image; the search must find every start.
    volatile size_t name_bytes = 0;
    for (size_t i = 0; i < table.count; ++i) {
        const Symbol &symbol = table.symbols[i];
        name_bytes = name_bytes + strlen(symbol.name);
        if (!lookup_address(table, symbol.address))
            abort();
    }
    free(table.symbols);
    return 0;
}
