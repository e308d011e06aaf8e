/*
 * Loads a whole ELF32 file into one buffer and answers lookups in it: symbol values by name, bytes
 * and strings by machine address. A successful read_rom_elf must come first, since open_elf checks
 * there, once, that the section headers, symbols and symbol names lie in the file, and the lookups
 * rely on the offsets it stores. The contents of other sections are checked at each lookup, in
 * section_at. Pointers and views handed out point into the buffer, so they last only as long as it
 * stays unchanged.
 */
#include "rom_elf.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t file_header_size = 52;
constexpr size_t section_header_size = 40;
constexpr size_t symbol_size = 16;
constexpr uint32_t sht_symtab = 2;
constexpr uint32_t sht_nobits = 8;
constexpr uint16_t shn_undef = 0;

uint16_t read16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// Checked without wrapping, as the values come from the file.
bool inside(uint64_t offset, uint64_t length, uint64_t size)
{
    // With offset 100 and size 90 the first test already fails, so the subtraction never goes
    // below zero.
    return offset <= size && length <= size - offset;
}

constexpr uint32_t shf_alloc = 2;

// section() fills these by position, so their order must match its list.
struct Section {
    uint32_t type, flags, address, offset, size, link, entsize;
};

Section section(const RomElf &elf, uint32_t index)
{
    // No check here: the index must be below the section count, and open_elf must have stored the
    // table's offset.
    const uint8_t *p = elf.bytes.data() + elf.section_headers + index * section_header_size;
    return {read_le32(p + 4),  read_le32(p + 8),  read_le32(p + 12), read_le32(p + 16),
            read_le32(p + 20), read_le32(p + 24), read_le32(p + 36)};
}

bool read_file(const char *path, std::vector<uint8_t> &bytes, std::string &error)
{
    FILE *file = std::fopen(path, "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    // fread gives 0 at the end of the file and on an error alike; only ferror tells them apart.
    // errno is kept before fclose can change it.
    bool failed = std::ferror(file) != 0;
    int saved = errno;
    std::fclose(file);
    if (failed)
        error = std::strerror(saved);
    return !failed;
}

const char *open_elf(RomElf &elf)
{
    const uint8_t *image = elf.bytes.data();
    size_t size = elf.bytes.size();
    // The size comes first: the header fields read below end at byte 50, within these 52.
    if (size < file_header_size || std::memcmp(image,
                                               "\x7f"
                                               "ELF",
                                               4) != 0)
        return "not an ELF file";
    if (image[4] != 1 || image[5] != 1)
        return "not a little-endian ELF32 file";
    uint32_t shoff = read_le32(image + 32);
    uint16_t shnum = read16(image + 48);
    if (shnum > 0 && read16(image + 46) != section_header_size)
        return "malformed ELF file: unexpected section header size";
    if (!inside(shoff, uint64_t(shnum) * section_header_size, size))
        return "malformed ELF file: section headers outside the file";
    // Stored before the search, because section() finds the headers through them.
    elf.section_headers = shoff;
    elf.section_count = shnum;
    uint32_t index = 0;
    while (index < shnum && section(elf, index).type != sht_symtab)
        ++index;
    if (index == shnum)
        return "no symbol table";
    Section symtab = section(elf, index);
    // Whole entries of 16 bytes inside the file let find_symbol walk symbol_count entries without
    // checking each. Link 0 is the reserved null section, so it names no string table.
    if (symtab.entsize != symbol_size || symtab.size % symbol_size != 0 ||
        !inside(symtab.offset, symtab.size, size) || symtab.link == 0 || symtab.link >= shnum)
        return "malformed ELF file: a bad symbol table";
    Section strtab = section(elf, symtab.link);
    if (!inside(strtab.offset, strtab.size, size))
        return "malformed ELF file: a bad string table";
    elf.symbols = symtab.offset;
    elf.symbol_count = symtab.size / symbol_size;
    elf.strings = strtab.offset;
    elf.strings_size = strtab.size;
    return nullptr;
}

// The name of a symbol; empty when it does not end inside the string table.
std::string_view symbol_name(const RomElf &elf, const uint8_t *symbol)
{
    uint32_t name = read_le32(symbol);
    const uint8_t *strings = elf.bytes.data() + elf.strings;
    if (name >= elf.strings_size)
        return {};
    // The search covers only the rest of the table, so a last name without its NUL is not read
    // past the end.
    const void *end = std::memchr(strings + name, '\0', elf.strings_size - name);
    if (end == nullptr)
        return {};
    return {reinterpret_cast<const char *>(strings + name),
            static_cast<size_t>(static_cast<const uint8_t *>(end) - (strings + name))};
}

// The section with contents that holds `address`, and where; false when there is none.
bool section_at(const RomElf &elf, uint32_t address, Section &found, uint32_t &into)
{
    for (uint32_t i = 0; i < elf.section_count; ++i) {
        Section s = section(elf, i);
        // Only what the machine loads has addresses: debug sections start at 0 too.
        if (s.type == sht_nobits || (s.flags & shf_alloc) == 0 || address < s.address ||
            address - s.address >= s.size)
            continue;
        // The first section that matches decides: if its contents lie outside the file, no later
        // one is tried.
        if (!inside(s.offset, s.size, elf.bytes.size()))
            return false;
        found = s;
        into = address - s.address;
        return true;
    }
    return false;
}

}  // namespace

uint32_t read_le32(const uint8_t *p)
{
    // Widened before the shift: a top byte of 0x80 or more would not fit a signed int once shifted
    // by 24.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool read_rom_elf(const char *path, RomElf &elf, std::string &error)
{
    // Nothing of an earlier file stays. After a failure the struct may be partly filled, so only a
    // true return makes it usable.
    elf = {};
    if (!read_file(path, elf.bytes, error))
        return false;
    if (const char *problem = open_elf(elf)) {
        error = problem;
        return false;
    }
    return true;
}

bool find_symbol(const RomElf &elf, std::string_view name, uint32_t &value)
{
    // Entry 0 of a symbol table is the reserved null symbol.
    for (uint32_t i = 1; i < elf.symbol_count; ++i) {
        const uint8_t *symbol = elf.bytes.data() + elf.symbols + i * symbol_size;
        if (read16(symbol + 14) != shn_undef && symbol_name(elf, symbol) == name) {
            value = read_le32(symbol + 4);
            return true;
        }
    }
    return false;
}

const uint8_t *bytes_at(const RomElf &elf, uint32_t address, uint32_t length)
{
    Section s;
    uint32_t into;
    // section_at leaves `into` below the section's size, so the subtraction cannot wrap. At 0xfc
    // in a section of 0x100 bytes, a length of 4 fits and 5 gives null.
    if (!section_at(elf, address, s, into) || length > s.size - into)
        return nullptr;
    return elf.bytes.data() + s.offset + into;
}

bool string_at(const RomElf &elf, uint32_t address, std::string_view &text)
{
    Section s;
    uint32_t into;
    if (!section_at(elf, address, s, into))
        return false;
    const uint8_t *start = elf.bytes.data() + s.offset + into;
    const void *end = std::memchr(start, '\0', s.size - into);
    if (end == nullptr)
        return false;
    text = {reinterpret_cast<const char *>(start),
            static_cast<size_t>(static_cast<const uint8_t *>(end) - start)};
    return true;
}
