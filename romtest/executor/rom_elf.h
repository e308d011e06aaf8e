#pragma once

// The test ROM's ELF file, read before anything runs: symbols by name, and the bytes the file
// holds at an address of the emulated machine. Every offset, size and count read from the
// file is checked against its size, so a malformed file gives an error, never a bad read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RomElf {
    std::vector<uint8_t> bytes;  // the whole file
    size_t section_headers = 0;  // offset of the first
    uint16_t section_count = 0;
    size_t symbols = 0;  // offset of the .symtab entries
    uint32_t symbol_count = 0;
    size_t strings = 0;  // offset of the symbol names' string table
    uint32_t strings_size = 0;
};

// Reads the file at `path` into `elf`; false with what is wrong in `error` for a file that
// cannot be read or is no little-endian ELF32 file with a symbol table.
bool read_rom_elf(const char *path, RomElf &elf, std::string &error);

// The value of the defined symbol `name`; false when there is none.
bool find_symbol(const RomElf &elf, std::string_view name, uint32_t &value);

// The `length` bytes that the file holds at `address`, in a section with contents; null when
// the file holds no such bytes.
const uint8_t *bytes_at(const RomElf &elf, uint32_t address, uint32_t length);

// The NUL-terminated string at `address`, without its NUL; false when it does not end inside
// the section that holds it.
bool string_at(const RomElf &elf, uint32_t address, std::string_view &text);

uint32_t read_le32(const uint8_t *p);
