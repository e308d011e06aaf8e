/*
 * Checks the symbol table and the address filter end to end, on the linked ROM, on small ELF
 * images built in memory and on damaged or random bytes. Small helpers read and patch an image at
 * the fixed field offsets of ELF32, so a test can change a single field and rebuild the table.
 * Tests share a fixture whose table starts empty, is filled from an image and is freed at the end.
 * Results are compared as text: the table printed line by line, or the filter's output captured
 * from a memory stream.
 */
#include "symbols.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Image = std::vector<uint8_t>;

// A file that cannot be opened is recorded as a failure and gives an empty image. EXPECT is used
// because ASSERT returns without a value, which a function returning Image does not allow.
Image load_rom()
{
    std::ifstream file(TESTROM_ELF, std::ios::binary);
    EXPECT_TRUE(file) << TESTROM_ELF;
    return Image(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Copies in host byte order, so the fields of the little-endian image come out right on a
// little-endian host. memcpy allows any alignment, but nothing checks bounds: at + 4 must not pass
// the end of the image.
uint32_t get32(const Image &image, size_t at)
{
    uint32_t value;
    memcpy(&value, image.data() + at, 4);
    return value;
}
void put32(Image &image, size_t at, uint32_t value)
{
    memcpy(image.data() + at, &value, 4);
}
void put16(Image &image, size_t at, uint16_t value)
{
    memcpy(image.data() + at, &value, 2);
}

// Offset of the header of the section called name.
size_t section_header(const Image &image, const char *name)
{
    // ELF32 keeps e_shoff at 32, e_shnum at 48 and e_shstrndx at 50. Section headers are 40 bytes
    // each, with sh_name at 0, sh_offset at 16, sh_size at 20 and sh_entsize at 36.
    uint32_t shoff = get32(image, 32);
    uint16_t shnum, shstrndx;
    memcpy(&shnum, image.data() + 48, 2);
    memcpy(&shstrndx, image.data() + 50, 2);
    uint32_t names = get32(image, shoff + shstrndx * 40 + 16);
    for (size_t i = 0; i < shnum; ++i)
        if (strcmp(reinterpret_cast<const char *>(image.data()) + names + get32(image, shoff + i * 40),
                   name) == 0)
            return shoff + i * 40;
    // This failure does not stop the test, so the caller goes on with offset 0, which is the ELF
    // header.
    ADD_FAILURE() << "no section " << name;
    return 0;
}

// Offset of the symbol entry called name in .symtab.
size_t symbol_entry(const Image &image, const char *name)
{
    size_t symtab = section_header(image, ".symtab");
    size_t strtab = section_header(image, ".strtab");
    // Walks from sh_offset to sh_offset + sh_size in steps of 16, the size of an ELF32 symbol. The
    // first word of an entry is st_name, an offset into .strtab.
    for (size_t at = get32(image, symtab + 16); at < get32(image, symtab + 16) + get32(image, symtab + 20);
         at += 16)
        if (strcmp(reinterpret_cast<const char *>(image.data()) + get32(image, strtab + 16) +
                       get32(image, at),
                   name) == 0)
            return at;
    ADD_FAILURE() << "no symbol " << name;
    return 0;
}

struct GeneratedSymbol {
    std::string name;
    uint32_t value;
    uint32_t size;
    uint16_t shndx;
};

// A minimal ELF32 file: header, .shstrtab, .strtab, .symtab, then four section headers.
Image generate_elf(const std::vector<GeneratedSymbol> &symbols)
{
    // The length is explicit because the literal holds null bytes. The names start at offsets 1,
    // 11 and 19, which the section rows below repeat, so a change here must be made there too.
    std::string shstrtab("\0.shstrtab\0.symtab\0.strtab\0", 27);
    // Both tables open with their reserved entry: a null byte, so that name offset 0 is the empty
    // string, and 16 zero bytes for the null symbol.
    std::string strtab(1, '\0');
    Image symtab(16);
    for (const GeneratedSymbol &symbol : symbols) {
        Image entry(16);
        // An empty name is st_name 0.
        put32(entry, 0, symbol.name.empty() ? 0 : uint32_t(strtab.size()));
        put32(entry, 4, symbol.value);
        put32(entry, 8, symbol.size);
        put16(entry, 14, symbol.shndx);
        symtab.insert(symtab.end(), entry.begin(), entry.end());
        // The name is appended only after its offset, the old length of strtab, went into the
        // entry. With "below" first, its st_name is 1 and that of the next symbol is 1 + 6 = 7.
        if (!symbol.name.empty())
            strtab += symbol.name + '\0';
    }
    Image image(52);
    // The magic, then 32-bit class, little-endian data and version 1. The literal is split after
    // \x7f because the E that follows would be read as another hex digit.
    memcpy(image.data(),
           "\x7f"
           "ELF\x01\x01\x01",
           7);
    // Returns where the block starts, taken before the insertion. Offsets stay valid while the
    // vector grows, which pointers into it would not.
    auto append = [&image](const void *data, size_t size) {
        size_t at = image.size();
        image.insert(image.end(), static_cast<const uint8_t *>(data),
                     static_cast<const uint8_t *>(data) + size);
        return uint32_t(at);
    };
    uint32_t shstrtab_at = append(shstrtab.data(), shstrtab.size());
    uint32_t strtab_at = append(strtab.data(), strtab.size());
    uint32_t symtab_at = append(symtab.data(), symtab.size());
    // e_shoff is the current end of the image, so the section headers have to be the next thing
    // appended. The 4 is their count and the 1 is the index of .shstrtab among them.
    put32(image, 32, uint32_t(image.size()));
    put16(image, 48, 4);
    put16(image, 50, 1);
    // Row order is section index. The fields not written, sh_type and sh_link among them, stay
    // zero, so a table built from this image has to find its sections by name.
    struct {
        uint32_t name, offset, size, entsize;
    } sections[] = {
        {0, 0, 0, 0},
        {1, shstrtab_at, uint32_t(shstrtab.size()), 0},
        {11, symtab_at, uint32_t(symtab.size()), 16},
        {19, strtab_at, uint32_t(strtab.size()), 0},
    };
    for (const auto &section : sections) {
        Image header(40);
        put32(header, 0, section.name);
        put32(header, 16, section.offset);
        put32(header, 20, section.size);
        put32(header, 36, section.entsize);
        append(header.data(), header.size());
    }
    return image;
}

// The table as "name address size" lines, in table order.
std::string table_text(const SymbolTable &table)
{
    std::string text;
    char line[160];
    for (size_t i = 0; i < table.count; ++i) {
        const Symbol &symbol = table.symbols[i];
        snprintf(line, sizeof line, "%s %#x %#llx\n", symbol.name, symbol.address,
                 static_cast<unsigned long long>(symbol.size));
        text += line;
    }
    return text;
}

// Passes the text with its size, so null bytes inside it reach the filter and come back in the
// result.
std::string filtered(const SymbolTable &table, const std::string &text)
{
    char *output = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&output, &size);
    fprint_buffer(out, table, text.data(), text.size());
    // Closing flushes the stream and settles output and size, so neither may be read before this.
    // The buffer then belongs to the caller and is freed below.
    fclose(out);
    std::string result(output, size);
    free(output);
    return result;
}

// Each test gets a fresh fixture, with its own copy of the ROM. Tests that build from a local
// image leave names pointing to memory gone by TearDown, which is fine because it frees the array
// and reads no name.
class SymbolsTest : public testing::Test {
protected:
    void TearDown() override
    {
        free(table.symbols);
    }
    // The table keeps pointers into the image, so the image outlives each test.
    Image rom = load_rom();
    // Zeroed, so that freeing it is harmless in a test that never builds a table.
    SymbolTable table = {};
};

TEST_F(SymbolsTest, LinkedRomGivesItsSizedSymbolsSortedByAddress)
{
    table = build_symbol_table(rom.data(), rom.size());
    // Left out: the null symbol (no name), kAbsoluteValue (SHN_ABS) and CodeEnd (size 0).
    EXPECT_EQ(table_text(table),
              "gTestRunnerN 0x2000000 0x1\n"
              "gTestRunnerI 0x2000001 0x1\n"
              "gTestBuffer 0x2000010 0x20\n"
              "gFrameCounter 0x2000030 0x4\n"
              "gIwramScratch 0x3000000 0x10\n"
              "gOamShadow 0x7000000 0x8\n"
              "Start 0x8000000 0x100\n"
              "TestFunc 0x8000100 0x40\n"
              "LaterFunc 0x8000180 0x20\n");
}

TEST_F(SymbolsTest, FilterNamesAddressesOfTheLinkedRom)
{
    table = build_symbol_table(rom.data(), rom.size());
    // Besides plain hits, the cases cover memory mirrors: 0x2040010 is 0x2000010 one 0x40000 step
    // up, 0x3008000 repeats 0x3000000 after 0x8000, 0x7000400 repeats 0x7000000 after 0x400, and
    // 0xA000120 and 0xC000120 are both ROM address 0x8000120. Ends are exclusive: TestFunc covers
    // 0x40 bytes from 0x8000100, so 0x8000140 stays a number. The strings with a null byte carry
    // their length and are split after \0, since the digits behind it would join the escape.
    const struct {
        std::string input, output;
    } cases[] = {
        {"", ""},
        {"<0x8000100>", "<TestFunc>"},
        {"at <0x8000120> in", "at <TestFunc+0x20> in"},
        {"<0x8000110>", "<TestFunc+0x10>"},
        {"<0x8000140>", "<0x8000140>"},
        {"<0xA000120> <0xC000120>", "<TestFunc+0x20> <TestFunc+0x20>"},
        {"<0xB000100> <0xD000100>", "<0xB000100> <0xD000100>"},
        {"<0x2040010>", "<gTestBuffer>"},
        {"<0x2FC0015>", "<gTestBuffer+0x5>"},
        {"<0x3008000>", "<gIwramScratch>"},
        {"<0x7000400> <0x7000404>", "<gOamShadow> <gOamShadow+0x4>"},
        {"<0x6000010>", "<0x6000010>"},
        {"<0x8000000>, <0x8000181>\n", "<Start>, <LaterFunc+0x1>\n"},
        {"<0xa00019f> <0x80001a0>", "<LaterFunc+0x1f> <0x80001a0>"},
        // Only the first "<0x" is looked at: when it is no pattern the rest stays as it is.
        {"<0x08000100> <0x8000100>", "<0x08000100> <0x8000100>"},
        {"<0x1234> then <0x8000100>", "<0x1234> then <0x8000100>"},
        {"<0x<0x8000100>", "<0x<0x8000100>"},
        // Seven characters that do not convert whole: the search goes on after "<0x".
        {"<0x80001G0> <0x8000100>", "<0x80001G0> <TestFunc>"},
        {std::string("<0x80\0"
                     "0100> <0x8000100>",
                     23),
         std::string("<0x80\0"
                     "0100> <TestFunc>",
                     22)},
        {"<0x-000001>", "<0x-000001>"},
        {"end <0x8000100>", "end <TestFunc>"},
        {"end <0x8000100", "end <0x8000100"},
        {"<0x8000100> <0x80001", "<TestFunc> <0x80001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(filtered(table, c.input), c.output) << c.input;
}

// The standard fixes the output of mt19937 for a given seed, so a failing seed gives the same
// bytes again on any platform. No distribution is used, as their results may differ between
// libraries.
Image noise(size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    Image data(size);
    for (uint8_t &byte : data)
        byte = uint8_t(generator());
    return data;
}

TEST_F(SymbolsTest, WithoutSymbolsTheFilterWritesTheTextUnchanged)
{
    // The table is still the zeroed one of the fixture. Both addresses would be named with the
    // ROM's table, so unchanged text shows that a null array is handled.
    EXPECT_EQ(filtered(table, "<0x8000100> <0x2040010>\n"), "<0x8000100> <0x2040010>\n");
    // Fragments of the pattern, and bytes of every value.
    Image bytes = noise(4096, 1);
    for (const std::string &text : {std::string(), std::string("<0x"), std::string("<0x8000080>"),
                                    std::string("<0xfffff00> <0x-000001> <0x  0x10> <0x7fffffff"),
                                    std::string("<0x8000\0"
                                                "00>",
                                                11),
                                    std::string(4000, '<'), std::string(bytes.begin(), bytes.end())})
        EXPECT_EQ(filtered(table, text), text) << text;
}

TEST_F(SymbolsTest, SkipRulesAndTheThumbBit)
{
    // The entries sit on both sides of each limit: 0x1ffffff is dropped and 0x2000000 kept,
    // section index 4 is kept and 5 dropped. Index 0 is kept as well, while size 0 or an empty
    // name drops an entry.
    Image image = generate_elf({
        {"below", 0x1ffffff, 4, 1},
        {"lowest", 0x2000000, 4, 1},
        {"undefined", 0x2000100, 4, 0},
        {"last_index", 0x2000200, 4, 4},  // e_shnum itself passes
        {"past_last", 0x2000300, 4, 5},
        {"absolute", 0x2000400, 4, 0xfff1},
        {"empty", 0x2000500, 0, 1},
        {"", 0x2000600, 4, 1},
        {"thumb", 0x8000101, 0x10, 1},
        {"top", 0xfffffff0, 0x10, 1},
    });
    table = build_symbol_table(image.data(), image.size());
    EXPECT_EQ(table_text(table),
              "lowest 0x2000000 0x4\n"
              "undefined 0x2000100 0x4\n"
              "last_index 0x2000200 0x4\n"
              "thumb 0x8000101 0x10\n"
              "top 0xfffffff0 0x10\n");
    // The odd address is used as stored, so "thumb" covers 0x8000101 up to but not including
    // 0x8000111. 0x8000100 is therefore missed, and 0x8000110 is its last byte, offset 0xf.
    EXPECT_EQ(filtered(table, "<0x8000100> <0x8000101> <0x8000110>"), "<0x8000100> <thumb> <thumb+0xf>");
    // The range of "top" ends at 0x100000000, which does not fit 32 bits. Were the end computed in
    // 32 bits, it would wrap to 0 and the last address would not be found.
    const Symbol *top = lookup_address(table, 0xffffffff);
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->name, "top");
}

TEST_F(SymbolsTest, TableGrowsPastItsFirstThousandEntries)
{
    std::vector<GeneratedSymbol> symbols;
    // Descending addresses, so the sort has work to do.
    for (uint32_t i = 0; i < 2500; ++i)
        symbols.push_back({"s" + std::to_string(i), 0x9000000 - 0x10 * i, 0x10, 1});
    Image image = generate_elf(symbols);
    table = build_symbol_table(image.data(), image.size());
    ASSERT_EQ(table.count, 2500u);
    // The ranges touch without gaps, and each probe lies 8 bytes into symbol i, so a misplaced or
    // lost entry gives another name or null.
    for (uint32_t i = 0; i < 2500; ++i) {
        const Symbol *symbol = lookup_address(table, 0x9000008 - 0x10 * i);
        ASSERT_NE(symbol, nullptr) << i;
        EXPECT_EQ(symbol->name, "s" + std::to_string(i));
    }
}

TEST_F(SymbolsTest, OverlapsResolveToTheFirstCoveringEntryOnTheSearchPath)
{
    // "outer" covers the first three probes and sorts first, so a scan from the front would answer
    // "outer" each time. The expected names pin the choice of the binary search instead. 0x8001000
    // is the exclusive end of "outer" and matches nothing.
    Image image = generate_elf({
        {"outer", 0x8000000, 0x1000, 1},
        {"inner", 0x8000100, 0x10, 1},
        {"later", 0x8000800, 0x10, 1},
    });
    table = build_symbol_table(image.data(), image.size());
    EXPECT_EQ(filtered(table, "<0x8000104> <0x8000050> <0x8000800> <0x8001000>"),
              "<inner+0x4> <outer+0x50> <later> <0x8001000>");
}

TEST_F(SymbolsTest, InconsistentFilesGiveTheEmptyTable)
{
    // The offsets are taken from the intact ROM, since many of the changes would make these
    // lookups themselves fail.
    size_t symtab = section_header(rom, ".symtab");
    size_t strtab = section_header(rom, ".strtab");
    size_t shstrtab = section_header(rom, ".shstrtab");
    size_t test_func = symbol_entry(rom, "TestFunc");
    uint32_t size = uint32_t(rom.size());
    // The lambdas capture nothing, so they convert to one plain function pointer type, and each
    // receives every offset even if it uses one. Values sit just past a limit where possible: with
    // e_shoff at n - 39, a 40-byte header misses by one byte. For the unended name, .strtab is cut
    // three characters into "TestFunc". The last two cases are well-formed files whose symbols are
    // all skipped; they too must give a null array.
    const struct {
        const char *what;
        void (*change)(Image &, size_t symtab, size_t strtab, size_t shstrtab, size_t test_func,
                       uint32_t size);
    } cases[] = {
        {"not ELF", [](Image &i, size_t, size_t, size_t, size_t, uint32_t) { i[3] = 'G'; }},
        {"e_shoff past the end",
         [](Image &i, size_t, size_t, size_t, size_t, uint32_t n) { put32(i, 32, n - 39); }},
        {"e_shoff wraps",
         [](Image &i, size_t, size_t, size_t, size_t, uint32_t) { put32(i, 32, 0xfffffff0); }},
        {"huge e_shnum", [](Image &i, size_t, size_t, size_t, size_t, uint32_t) { put16(i, 48, 0xffff); }},
        {"e_shstrndx 0", [](Image &i, size_t, size_t, size_t, size_t, uint32_t) { put16(i, 50, 0); }},
        {"e_shstrndx past the headers",
         [](Image &i, size_t, size_t, size_t, size_t, uint32_t) { put16(i, 50, 9); }},
        {"section names past the end",
         [](Image &i, size_t, size_t, size_t h, size_t, uint32_t n) { put32(i, h + 16, n); }},
        {"a section name past .shstrtab",
         [](Image &i, size_t s, size_t, size_t h, size_t, uint32_t) { put32(i, s, get32(i, h + 20)); }},
        {"stripped: no .symtab", [](Image &i, size_t s, size_t, size_t h, size_t,
                                    uint32_t) { i[get32(i, h + 16) + get32(i, s) + 6] = 'X'; }},
        {"no .strtab", [](Image &i, size_t, size_t t, size_t h, size_t,
                          uint32_t) { i[get32(i, h + 16) + get32(i, t) + 1] = 'X'; }},
        {"sh_entsize 0", [](Image &i, size_t s, size_t, size_t, size_t, uint32_t) { put32(i, s + 36, 0); }},
        {"sh_entsize 1", [](Image &i, size_t s, size_t, size_t, size_t, uint32_t) { put32(i, s + 36, 1); }},
        {".symtab past the end",
         [](Image &i, size_t s, size_t, size_t, size_t, uint32_t n) { put32(i, s + 16, n - 8); }},
        {".symtab size wraps",
         [](Image &i, size_t s, size_t, size_t, size_t, uint32_t) { put32(i, s + 20, 0xfffffff0); }},
        {".strtab past the end",
         [](Image &i, size_t, size_t t, size_t, size_t, uint32_t n) { put32(i, t + 16, n); }},
        {"a name past .strtab",
         [](Image &i, size_t, size_t t, size_t, size_t f, uint32_t) { put32(i, f, get32(i, t + 20)); }},
        {"a name not ended inside .strtab",
         [](Image &i, size_t, size_t t, size_t, size_t f, uint32_t) { put32(i, t + 20, get32(i, f) + 3); }},
        {"every symbol below 0x2000000",
         [](Image &i, size_t s, size_t, size_t, size_t, uint32_t) {
             // Writes st_value, at offset 4 of each entry, with the highest address below the
             // limit.
             for (uint32_t at = get32(i, s + 16); at < get32(i, s + 16) + get32(i, s + 20); at += 16)
                 put32(i, at + 4, 0x1ffffff);
         }},
        {"every symbol of size 0",
         [](Image &i, size_t s, size_t, size_t, size_t, uint32_t) {
             // Writes st_size, at offset 8 of each entry.
             for (uint32_t at = get32(i, s + 16); at < get32(i, s + 16) + get32(i, s + 20); at += 16)
                 put32(i, at + 8, 0);
         }},
    };
    for (const auto &c : cases) {
        // A fresh copy keeps one case's damage out of the next.
        Image image = rom;
        c.change(image, symtab, strtab, shstrtab, test_func, size);
        // The previous table is overwritten without a free, which loses nothing as long as each
        // case gives the null array it expects.
        table = build_symbol_table(image.data(), image.size());
        EXPECT_EQ(table.count, 0u) << c.what;
        EXPECT_EQ(table.symbols, nullptr) << c.what;
    }
}

TEST_F(SymbolsTest, EveryTruncationOfTheRomGivesTheEmptyTable)
{
    // The section headers come last, so every cut loses some of them. Each cut is copied to a
    // block of its own size, so that a read past it is caught by the sanitizers.
    for (size_t size = 0; size < rom.size(); size += 7) {
        Image cut(rom.begin(), rom.begin() + ptrdiff_t(size));
        table = build_symbol_table(cut.data(), cut.size());
        // ASSERT stops at the first table that is not empty, leaving it for TearDown to free.
        ASSERT_EQ(table.count, 0u) << size;
    }
}

// Section headers of random bytes behind a valid magic are read inside the image, which the
// sanitizer build checks byte by byte; whatever table comes of them, every name ends inside the
// image and every symbol is found at its own address.
TEST_F(SymbolsTest, RandomHeadersBehindTheMagicAreReadInsideTheImage)
{
    for (unsigned seed = 0; seed < 50; ++seed) {
        Image image = noise(4096, seed);
        // Only the four magic bytes are copied, so the remaining header fields, offsets and counts
        // included, are noise.
        std::copy(rom.begin(), rom.begin() + 4, image.begin());
        table = build_symbol_table(image.data(), image.size());
        for (size_t i = 0; i < table.count; ++i) {
            const Symbol &symbol = table.symbols[i];
            const char *name = symbol.name;
            // The start is checked first, then memchr looks for the terminator no further than the
            // end of the image.
            ASSERT_TRUE(name >= reinterpret_cast<const char *>(image.data()) &&
                        memchr(name, '\0',
                               size_t(reinterpret_cast<const char *>(image.data()) + image.size() - name)))
                << seed;
            // Random symbols may overlap, so another entry can answer for this address; the check
            // asks for some symbol, not this one.
            EXPECT_NE(lookup_address(table, symbol.address), nullptr) << seed;
        }
        // Each seed's table is freed before the next replaces it, and resetting it keeps TearDown
        // from freeing the last one twice.
        free(table.symbols);
        table = {};
    }
}

// Covers restarts after a partial match: in "a<0<0x" the match begun at 1 fails at the second "<",
// and the search must still find 3. An empty needle matches at 0, and null bytes count as ordinary
// ones.
TEST(FindBytesTest, FirstOccurrenceOrNone)
{
    const struct {
        std::string haystack, needle;
        ptrdiff_t at;
    } cases[] = {
        {"abc", "abc", 0}, {"abcabc", "bc", 1},  {"aab", "ab", 1},
        {"xxab", "ab", 2}, {"ab", "abc", -1},    {"abc", "", 0},
        {"", "a", -1},     {"a<0<0x", "<0x", 3}, {std::string("a\0b", 3), std::string("\0b", 2), 1},
    };
    for (const auto &c : cases) {
        const char *found =
            find_bytes(c.haystack.data(), c.haystack.size(), c.needle.data(), c.needle.size());
        // Null has no distance from the start of the haystack, so it is mapped to -1.
        EXPECT_EQ(found ? found - c.haystack.data() : -1, c.at) << c.haystack << " / " << c.needle;
    }
}

}  // namespace
