/*
 * Reads the symbols of an ELF image into a table sorted by address, and uses it to replace
 * addresses such as "<0x8000120>" in text by a symbol's name and offset. build_symbol_table
 * collects and sorts once; fprint_buffer and append_named then fold each address onto its linked
 * region and look it up by binary search. The names are pointers into the image, which must
 * outlive the table. An image that cannot be read gives an empty table, and the addresses then
 * stay as numbers.
 */
#include "symbols.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

namespace {

// Field offsets of a little-endian ELF32 file.
constexpr size_t file_header_size = 52;
constexpr size_t e_shoff = 32;
constexpr size_t e_shnum = 48;
constexpr size_t e_shstrndx = 50;
constexpr size_t section_header_size = 40;
constexpr size_t sh_name = 0;
constexpr size_t sh_offset = 16;
constexpr size_t sh_size = 20;
constexpr size_t sh_entsize = 36;
constexpr size_t symbol_size = 16;
constexpr size_t st_name = 0;
constexpr size_t st_value = 4;
constexpr size_t st_size = 8;
constexpr size_t st_shndx = 14;

// Below this address lie only the BIOS and unmapped memory: no symbol of ours.
constexpr uint32_t lowest_symbol_address = 0x2000000;
// Above 0, as append grows the array by doubling.
constexpr size_t initial_capacity = 1024;

// Put together byte by byte, so neither the alignment of p nor the host's byte order matters.
uint16_t read16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// Each byte is widened before its shift, as a top byte of 0x80 or more would not fit a signed int.
uint32_t read32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Checked without wrapping, as the values come from the file.
bool in_image(uint64_t offset, uint64_t length, size_t size)
{
    // The subtraction cannot wrap once offset <= size holds. With a size of 100, offset 90 and
    // length 20 fail, as 20 is more than the 10 bytes left.
    return offset <= size && length <= size - offset;
}

// A section's bytes, known to lie inside the image.
struct Section {
    const uint8_t *data;
    uint32_t size;
    uint32_t entsize;
};

// The header itself must already lie inside the image. On failure data is left unset, so the
// section must not be used.
bool read_section(const uint8_t *image, size_t size, const uint8_t *header, Section *section)
{
    uint32_t offset = read32(header + sh_offset);
    section->size = read32(header + sh_size);
    section->entsize = read32(header + sh_entsize);
    if (!in_image(offset, section->size, size))
        return false;
    section->data = image + offset;
    return true;
}

// Whether the NUL-terminated string at offset of strings is exactly expected.
bool string_is(const Section &strings, uint32_t offset, const char *expected)
{
    // The NUL is compared too, so a longer name that merely begins with expected does not match.
    size_t length = strlen(expected) + 1;
    return in_image(offset, length, strings.size) && memcmp(strings.data + offset, expected, length) == 0;
}

bool append(Symbol **symbols, size_t *count, size_t *capacity, Symbol symbol)
{
    if (*count == *capacity) {
        // A failed realloc leaves the old block alive and still in *symbols, where the caller
        // frees it.
        Symbol *grown = static_cast<Symbol *>(realloc(*symbols, 2 * *capacity * sizeof(Symbol)));
        if (!grown)
            return false;
        *symbols = grown;
        *capacity *= 2;
    }
    (*symbols)[(*count)++] = symbol;
    return true;
}

// The unsorted symbols of the image into *symbols (owned by the caller even on failure).
bool collect_symbols(const uint8_t *image, size_t size, Symbol **symbols, size_t *count)
{
    // The size is checked first, as it covers both this comparison and the header fields read
    // below.
    if (size < file_header_size || memcmp(image,
                                          "\x7f"
                                          "ELF",
                                          4) != 0)
        return false;
    size_t capacity = initial_capacity;
    *symbols = static_cast<Symbol *>(malloc(capacity * sizeof(Symbol)));
    if (!*symbols)
        return false;

    uint32_t shoff = read32(image + e_shoff);
    uint16_t shnum = read16(image + e_shnum);
    uint16_t shstrndx = read16(image + e_shstrndx);
    // Index 0 means that there is no table of section names. Once this passes, each of the shnum
    // headers lies inside the image, and the loop below reads them without further checks.
    if (shstrndx == 0 || shstrndx >= shnum || !in_image(shoff, uint64_t(shnum) * section_header_size, size))
        return false;
    const uint8_t *headers = image + shoff;
    Section names;
    if (!read_section(image, size, headers + shstrndx * section_header_size, &names))
        return false;

    const uint8_t *symtab_header = nullptr;
    const uint8_t *strtab_header = nullptr;
    for (uint16_t i = 0; i < shnum; ++i) {
        const uint8_t *header = headers + i * section_header_size;
        uint32_t name = read32(header + sh_name);
        if (name >= names.size)
            return false;
        if (string_is(names, name, ".symtab"))
            symtab_header = header;
        else if (string_is(names, name, ".strtab"))
            strtab_header = header;
    }
    Section symtab, strtab;
    // The entry size must match, as the loop below steps through the table in strides of
    // symbol_size.
    if (!symtab_header || !strtab_header || !read_section(image, size, symtab_header, &symtab) ||
        !read_section(image, size, strtab_header, &strtab) || symtab.entsize != symbol_size)
        return false;

    // The division drops an incomplete entry at the end of the table.
    for (uint32_t i = 0; i < symtab.size / symbol_size; ++i) {
        const uint8_t *entry = symtab.data + i * symbol_size;
        uint32_t name = read32(entry + st_name);
        uint32_t value = read32(entry + st_value);
        // A symbol of size 0 covers no address and could not be found by the lookup, so it is
        // skipped below.
        uint32_t symbol_bytes = read32(entry + st_size);
        // SHN_UNDEF passes this test and the reserved indices (SHN_ABS...) fail it.
        if (name == 0 || read16(entry + st_shndx) > shnum || value < lowest_symbol_address ||
            symbol_bytes == 0)
            continue;
        // The name must end inside the string table, since it is later read with strlen. One bad
        // name refuses the whole image.
        if (name >= strtab.size || !memchr(strtab.data + name, '\0', strtab.size - name))
            return false;
        Symbol symbol = {reinterpret_cast<const char *>(strtab.data + name), value, symbol_bytes};
        if (!append(symbols, count, &capacity, symbol))
            return false;
    }
    return true;
}

// The GBA mirrors its work RAM, internal RAM and OAM through their regions, and the ROM
// through its three wait-state windows: fold every mirror onto the address the linker used.
uint32_t fold_region(unsigned long value)
{
    // Bits 24 to 27 select the region; each mask keeps the region and the offset within its
    // memory. So 0x2040010 becomes 0x2000010.
    switch ((value >> 24) & 0xf) {
    case 0x2:
        return uint32_t(value & 0x203ffff);
    case 0x3:
        return uint32_t(value & 0x3007fff);
    case 0x7:
        return uint32_t(value & 0x70003ff);
    case 0xa:
    case 0xb:
    case 0xc:
    case 0xd:
        // The mask clears the bits that tell the windows apart but keeps the lowest region bit,
        // which selects the upper 16 MB: 0xa000120 becomes 0x8000120, and 0xb000000 becomes
        // 0x9000000.
        return uint32_t(value & 0x9ffffff);
    default:
        return uint32_t(value);
    }
}

}  // namespace

SymbolTable build_symbol_table(const uint8_t *image, size_t size)
{
    Symbol *symbols = nullptr;
    size_t count = 0;
    if (!collect_symbols(image, size, &symbols, &count) || count == 0) {
        // Collecting may fail after it has allocated, so the array is freed here in either case;
        // null is fine.
        free(symbols);
        return {};
    }
    // lookup_address relies on this order.
    qsort(symbols, count, sizeof(Symbol), compare_addresses);
    return {symbols, count};
}

int compare_addresses(const void *a, const void *b)
{
    uint32_t left = static_cast<const Symbol *>(a)->address;
    uint32_t right = static_cast<const Symbol *>(b)->address;
    // Compared rather than subtracted, as the difference of two 32-bit addresses need not fit an
    // int.
    return left < right ? -1 : left > right ? 1 : 0;
}

// Binary search for the symbol whose range, from its address up to but not including address plus
// size, holds the address; null when it falls into a gap. The sum is taken in 64 bits, as both
// values come from the file and could wrap.
const Symbol *lookup_address(const SymbolTable &table, uint32_t address)
{
    size_t low = 0, high = table.count;
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        const Symbol &symbol = table.symbols[middle];
        if (address < symbol.address)
            high = middle;
        else if (address < uint64_t(symbol.address) + symbol.size)
            return &symbol;
        else
            low = middle + 1;
    }
    return nullptr;
}

const char *find_bytes(const char *haystack, size_t haystack_size, const char *needle, size_t needle_size)
{
    if (needle_size > haystack_size)
        return nullptr;
    if (needle_size == 0)
        return haystack;
    // The last place where the whole needle still fits, so memcmp never reads past the haystack.
    const char *last = haystack + (haystack_size - needle_size);
    for (const char *p = haystack; p <= last; ++p) {
        // Jumps to the next place where the first byte matches; the added 1 includes last itself
        // in the search.
        p = static_cast<const char *>(memchr(p, needle[0], size_t(last - p) + 1));
        if (!p)
            return nullptr;
        if (memcmp(p, needle, needle_size) == 0)
            return p;
    }
    return nullptr;
}

// Copies buffer to text in pieces: the bytes before each pattern, then its replacement. The buffer
// needs no NUL at its end, as every step is bounded by size.
void append_named(TextBuffer &text, const SymbolTable &table, const char *buffer, size_t size)
{
    // "<0x", seven characters, ">"
    constexpr size_t pattern_size = 11;
    const char *position = buffer;
    const char *end = buffer + size;
    while (position < end) {
        const char *start = find_bytes(position, size_t(end - position), "<0x", 3);
        if (!start || size_t(end - start) < pattern_size || start[pattern_size - 1] != '>')
            break;
        append(text, position, size_t(start - position));
        // A bounded copy, so the conversion stops at the ">" whatever the bytes are.
        char digits[8];
        memcpy(digits, start + 3, 7);
        digits[7] = '\0';
        char *stop;
        unsigned long value = strtoul(digits, &stop, 16);
        // Not seven hex digits: only the "<0x" is copied, and the search goes on right behind it,
        // as another pattern may begin there.
        if (stop != digits + 7) {
            append(text, start, 3);
            position = start + 3;
            continue;
        }
        uint32_t address = fold_region(value);
        const Symbol *symbol = lookup_address(table, address);
        if (!symbol) {
            // An address without a symbol is copied with its own digits, not the folded ones.
            append(text, start, pattern_size);
        } else {
            append(text, "<", 1);
            append(text, symbol->name, strlen(symbol->name));
            // The symbol's first byte gives the bare name; 0x20 further in gives "+0x20".
            if (address != symbol->address) {
                char offset[16];
                int offset_size = snprintf(offset, sizeof offset, "+0x%" PRIx32, address - symbol->address);
                append(text, offset, size_t(offset_size));
            }
            append(text, ">", 1);
        }
        position = start + pattern_size;
    }
    append(text, position, size_t(end - position));
}

// Composes the whole text before writing it; the composed copy belongs to this function and is
// freed here.
void fprint_buffer(FILE *out, const SymbolTable &table, const char *buffer, size_t size)
{
    TextBuffer text = {};
    append_named(text, table, buffer, size);
    fprint_text(out, text);
    free(text.data);
}
