/*
 * Finds where a symbol's bytes are stored by walking the headers of an ELF32 image in memory.
 * open_elf does the checking once and fills ElfFile with pointers into the image, which therefore
 * has to outlive it. The lookups afterwards rely on those checks and index the tables directly.
 * Problems come back as constant texts and success as null.
 */
#include "elf_file.h"

#include <cstring>

namespace {

constexpr size_t file_header_size = 52;
constexpr size_t section_header_size = 40;
constexpr size_t symbol_size = 16;
constexpr uint32_t sht_symtab = 2;
constexpr uint32_t sht_nobits = 8;
constexpr uint16_t shn_undef = 0;
// Section indices from here up are reserved for special meanings, such as absolute symbols, and
// select no section header.
constexpr uint16_t shn_loreserve = 0xff00;
constexpr uint8_t stb_global = 1;
constexpr uint8_t stb_weak = 2;

uint16_t read16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t read32(const uint8_t *p)
{
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit. Reading by bytes also works at any alignment and on any host.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Checked without wrapping, as the values come from the file.
bool inside(uint64_t offset, uint64_t length, uint64_t size)
{
    // With offset 90, length 20 and size 100 it compares 20 with the 10 bytes left and says no.
    // The first test keeps the subtraction from wrapping.
    return offset <= size && length <= size - offset;
}

struct SectionHeader {
    uint32_t type, address, offset, size, link, entsize;
};

SectionHeader section_header(const ElfFile &elf, uint32_t index)
{
    // Does no check of its own: index has to be below section_count.
    const uint8_t *p = elf.section_headers + index * section_header_size;
    return {read32(p + 4), read32(p + 12), read32(p + 16), read32(p + 20), read32(p + 24), read32(p + 36)};
}

// The symbol's name, or null when it does not end inside the string table; open_elf checks
// every name, so that later lookups need not.
const char *symbol_name(const ElfFile &elf, const uint8_t *symbol)
{
    uint32_t name = read32(symbol);
    // The offset is tested first, so that the length given to memchr cannot wrap. A NUL found
    // there is what lets strcmp stop inside the table.
    if (name >= elf.strings_size || !memchr(elf.strings + name, '\0', elf.strings_size - name))
        return nullptr;
    return reinterpret_cast<const char *>(elf.strings + name);
}

}  // namespace

const char *open_elf(const uint8_t *image, size_t size, ElfFile *elf)
{
    // The size test comes first, as the fixed header fields are read without further checks. The
    // literal is split because E is a hex digit and would be taken into the \x7f escape.
    if (size < file_header_size || memcmp(image,
                                          "\x7f"
                                          "ELF",
                                          4) != 0)
        return "not an ELF file";
    if (image[4] != 1)
        return "not a 32-bit ELF file";
    if (image[5] != 1)
        return "not a little-endian ELF file";
    uint32_t shoff = read32(image + 32);
    uint16_t shentsize = read16(image + 46);
    uint16_t shnum = read16(image + 48);
    if (shnum > 0 && shentsize != section_header_size)
        return "malformed ELF file: unexpected section header size";
    if (!inside(shoff, uint64_t(shnum) * section_header_size, size))
        return "malformed ELF file: section headers outside the file";
    *elf = {image, size, image + shoff, shnum, nullptr, 0, nullptr, 0};

    // *elf is already partly filled here, so it must not be used when a problem is returned.
    uint32_t symtab_index = 0;
    while (symtab_index < shnum && section_header(*elf, symtab_index).type != sht_symtab)
        ++symtab_index;
    if (symtab_index == shnum)
        return "no symbol table";
    SectionHeader symtab = section_header(*elf, symtab_index);
    if (symtab.entsize != symbol_size || symtab.size % symbol_size != 0)
        return "malformed ELF file: unexpected symbol entry size";
    if (!inside(symtab.offset, symtab.size, size))
        return "malformed ELF file: symbol table outside the file";
    if (symtab.link == 0 || symtab.link >= shnum)
        return "malformed ELF file: symbol table without a string table";
    SectionHeader strtab = section_header(*elf, symtab.link);
    if (!inside(strtab.offset, strtab.size, size))
        return "malformed ELF file: string table outside the file";
    elf->symbols = image + symtab.offset;
    elf->symbol_count = symtab.size / symbol_size;
    elf->strings = image + strtab.offset;
    elf->strings_size = strtab.size;
    // Covers entry 0 as well, which symbol_name_at may be asked for.
    for (uint32_t i = 0; i < elf->symbol_count; ++i)
        if (!symbol_name(*elf, elf->symbols + i * symbol_size))
            return "malformed ELF file: a symbol name outside the string table";
    return nullptr;
}

const char *find_symbol_offset(const ElfFile &elf, const char *name, uint64_t *offset)
{
    const uint8_t *found = nullptr;
    // Entry 0 is the reserved null symbol, so the search starts at 1.
    for (uint32_t i = 1; i < elf.symbol_count; ++i) {
        const uint8_t *symbol = elf.symbols + i * symbol_size;
        if (strcmp(symbol_name(elf, symbol), name) != 0)
            continue;
        uint8_t binding = symbol[12] >> 4;
        bool global = binding == stb_global || binding == stb_weak;
        // Keeps the first local match until a global or weak one replaces it and ends the search;
        // later local ones change nothing.
        if (!found || global)
            found = symbol;
        if (global)
            break;
    }
    if (!found)
        return "not found";

    uint32_t value = read32(found + 4);
    uint16_t index = read16(found + 14);
    if (index == shn_undef || index >= shn_loreserve)
        return "has no storage in the file";
    if (index >= elf.section_count)
        return "names a section that does not exist";
    SectionHeader section = section_header(elf, index);
    if (section.type == sht_nobits)
        return "has no storage in the file";
    // A symbol exactly at the section's end has no byte in it and is refused.
    if (value < section.address || value - section.address >= section.size)
        return "lies outside its section";
    // The symbol's distance from the section's address is added to the section's file offset:
    // 0x8000100 in a section at 0x8000000 stored at 0x1000 gives 0x1100. The sum is taken in 64
    // bits, as an offset near 0xffffffff would wrap in 32.
    uint64_t at = uint64_t(section.offset) + (value - section.address);
    // open_elf does not compare section contents with the file size, so it is done here, for the
    // symbol's first byte alone.
    if (!inside(at, 1, elf.size))
        return "lies past the end of the file";
    *offset = at;
    return nullptr;
}

const char *symbol_name_at(const ElfFile &elf, uint32_t index)
{
    return symbol_name(elf, elf.symbols + size_t(index) * symbol_size);
}
