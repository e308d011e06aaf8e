// Just enough of a little-endian ELF32 file to find where a symbol's bytes are stored.
// Every offset, count and index read from the file is checked against its size.
#pragma once

#include <cstddef>
#include <cstdint>

struct ElfFile {
    const uint8_t *image;
    size_t size;
    const uint8_t *section_headers;
    uint16_t section_count;
    const uint8_t *symbols;  // the .symtab entries
    uint32_t symbol_count;
    const uint8_t *strings;  // its string table
    uint32_t strings_size;
};

// Null when image is a little-endian ELF32 file whose symbol table and every symbol name lie
// inside it, and then fills *elf; otherwise what is wrong with the file.
const char *open_elf(const uint8_t *image, size_t size, ElfFile *elf);

// Null and the file offset of the symbol's first byte in *offset; otherwise what is wrong with
// the symbol, to follow "symbol 'NAME' ". A global definition wins over a local one.
const char *find_symbol_offset(const ElfFile &elf, const char *name, uint64_t *offset);

// The name of symbol index (below symbol_count) of a file that open_elf accepted.
const char *symbol_name_at(const ElfFile &elf, uint32_t index);
