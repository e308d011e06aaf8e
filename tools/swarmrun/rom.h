// The ROM that start-up loads once, beside the settings: its image, which every runner's copy
// holds, and its symbol table, which names its addresses in what is shown.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "symbols.h"

// The whole ROM file, read at start-up.
struct RomImage {
    const uint8_t *data;  // owned; null until it is loaded
    size_t size;
    dev_t device;  // the file's identity, under any name or link
    ino_t inode;
};

struct LoadedRom {
    RomImage image = {};
    SymbolTable symbol_table = {};

    LoadedRom() = default;
    // Given back, as the sanitizer build's leak check reports every block left unreachable.
    ~LoadedRom()
    {
        free(symbol_table.symbols);
        free(const_cast<uint8_t *>(image.data));
    }
    LoadedRom(const LoadedRom &) = delete;
    LoadedRom &operator=(const LoadedRom &) = delete;
};
