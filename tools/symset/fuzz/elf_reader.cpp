// libFuzzer target: any bytes as the ELF file in which symbols are looked up.
#include <cstdint>
#include <cstdlib>

#include "elf_file.h"

namespace {

// A lookup scans the whole table, so a few names spread over it are looked up
// rather than every one.
constexpr uint32_t names_looked_up = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ElfFile elf;
    if (open_elf(data, size, &elf))
        return 0;
    uint32_t step = elf.symbol_count / names_looked_up + 1;
    for (uint32_t i = 0; i < elf.symbol_count; i += step) {
        uint64_t offset;
        // A byte found must be one of the file's.
        if (!find_symbol_offset(elf, symbol_name_at(elf, i), &offset) && offset >= size)
            abort();
    }
    return 0;
}
