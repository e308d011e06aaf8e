/*
 * Runs the ELF reader on a linked ROM and on copies of it with fields overwritten. Rom loads the
 * file anew for every object and finds the places to patch with its own small accessors, not with
 * the code under test. locate then chains open_elf and find_symbol_offset and turns either outcome
 * into one string to compare. The tests depend on the ROM's layout: its section order, its symbol
 * names and their distances from the section starts.
 */
#include "elf_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Image = std::vector<uint8_t>;

Image load_rom()
{
    std::ifstream file(TESTROM_ELF, std::ios::binary);
    // EXPECT and not ASSERT, as the ASSERT macros work only in functions that return void.
    EXPECT_TRUE(file) << TESTROM_ELF;
    return Image(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The linked ROM, with field accessors for making it hostile.
struct Rom {
    Image image = load_rom();

    uint32_t word(size_t at) const
    {
        uint32_t value;
        // memcpy allows any alignment. The value is taken in the host's byte order, which matches
        // the file on a little-endian host.
        memcpy(&value, image.data() + at, 4);
        return value;
    }
    void set_word(size_t at, uint32_t value)
    {
        memcpy(image.data() + at, &value, 4);
    }
    void set_half(size_t at, uint16_t value)
    {
        memcpy(image.data() + at, &value, 2);
    }
    size_t header(uint32_t index) const
    {
        // The word at 32 is the file offset of the section headers, 40 bytes apiece: header(1) is
        // 40 bytes after it.
        return word(32) + index * 40;
    }
    // Index of the first section of this type.
    uint32_t section_of_type(uint32_t type) const
    {
        uint32_t index = 0;
        // There is no end test, so the ROM must have a section of this type.
        while (word(header(index) + 4) != type)
            ++index;
        return index;
    }
    size_t symtab() const
    {
        return header(section_of_type(2));
    }
    size_t strtab() const
    {
        // The word at 24 of the symbol table's header is the index of the section that holds its
        // names.
        return header(word(symtab() + 24));
    }
    // Offset of the entry of the symbol called name.
    size_t symbol(const char *name) const
    {
        // Steps through the 16-byte entries, whose first word is the name's offset in the string
        // table. It stops only at a match, so name must be in the ROM.
        size_t at = word(symtab() + 16);
        while (strcmp(reinterpret_cast<const char *>(image.data()) + word(strtab() + 16) + word(at), name) !=
               0)
            at += 16;
        return at;
    }
};

// "offset 0x..." or the problem, for one symbol of an image.
std::string locate(const Image &image, const char *name)
{
    ElfFile elf;
    // Both kinds of problem come back as bare text, so a case need not say which of the two
    // functions found it.
    if (const char *problem = open_elf(image.data(), image.size(), &elf))
        return problem;
    uint64_t offset;
    if (const char *problem = find_symbol_offset(elf, name, &offset))
        return problem;
    char text[32];
    snprintf(text, sizeof text, "offset %#llx", static_cast<unsigned long long>(offset));
    return text;
}

TEST(ElfFileTest, SymbolsOfTheLinkedRom)
{
    Rom rom;
    // The expected offsets start from the section offsets in the ROM itself, so they stay right
    // when the linker stores the sections elsewhere in the file.
    uint32_t data_offset = rom.word(rom.header(1) + 16);  // .data at 0x2000000
    uint32_t text_offset = rom.word(rom.header(5) + 16);  // .text at 0x8000000
    char expected[32];
    // gTestRunner is only the beginning of two real names and shows that whole names are compared.
    // The empty name shows that the null entry at index 0 is not taken for a match.
    const struct {
        const char *name;
        uint32_t offset;
        const char *problem;
    } cases[] = {
        {"gTestRunnerN", data_offset, nullptr},
        {"gTestRunnerI", data_offset + 1, nullptr},
        {"gTestBuffer", data_offset + 0x10, nullptr},
        {"TestFunc", text_offset + 0x100, nullptr},
        {"gFrameCounter", 0, "has no storage in the file"},   // .bss
        {"kAbsoluteValue", 0, "has no storage in the file"},  // SHN_ABS
        {"CodeEnd", 0, "lies outside its section"},           // just past the end of .text
        {"gMissing", 0, "not found"},
        {"", 0, "not found"},
        {"gTestRunner", 0, "not found"},
    };
    for (const auto &c : cases) {
        snprintf(expected, sizeof expected, "offset %#x", c.offset);
        EXPECT_EQ(locate(rom.image, c.name), c.problem ? c.problem : expected) << c.name;
    }
}

TEST(ElfFileTest, SymbolNamesByIndex)
{
    Rom rom;
    ElfFile elf;
    // An ASSERT, because elf may be used only once open_elf has accepted the file.
    ASSERT_EQ(open_elf(rom.image.data(), rom.image.size(), &elf), nullptr);
    EXPECT_STREQ(symbol_name_at(elf, 0), "");
    // Each name is the one its entry points at, as the search for it finds.
    for (const char *name : {"gTestRunnerN", "gTestRunnerI", "TestFunc", "CodeEnd"}) {
        // The entry's distance from the table's start, divided by the entry size: 48 bytes in is
        // index 3.
        uint32_t index = uint32_t((rom.symbol(name) - rom.word(rom.symtab() + 16)) / 16);
        ASSERT_LT(index, elf.symbol_count) << name;
        EXPECT_STREQ(symbol_name_at(elf, index), name);
    }
}

TEST(ElfFileTest, HostileFilesAreRejectedWithTheirProblem)
{
    // Most rows change one field and leave the earlier checks passing, so that the intended one
    // answers. A size of 51 is one byte short of the file header, and 0x1ffffff is one below the
    // address of .data. For the name that is not ended, .strtab is cut two bytes after the name
    // begins, so it starts inside but its NUL lies outside. The offsets 0xfffffff0 and 0xffffffff
    // would pass for small ones if a 32-bit sum wrapped.
    const struct {
        const char *what;
        void (*change)(Rom &);
        const char *problem;
    } cases[] = {
        {"magic", [](Rom &r) { r.image[1] = 'e'; }, "not an ELF file"},
        {"short", [](Rom &r) { r.image.resize(51); }, "not an ELF file"},
        {"64-bit", [](Rom &r) { r.image[4] = 2; }, "not a 32-bit ELF file"},
        {"big-endian", [](Rom &r) { r.image[5] = 2; }, "not a little-endian ELF file"},
        {"e_shentsize", [](Rom &r) { r.set_half(46, 64); },
         "malformed ELF file: unexpected section header size"},
        {"e_shoff past the end", [](Rom &r) { r.set_word(32, uint32_t(r.image.size()) - 40 * 8); },
         "malformed ELF file: section headers outside the file"},
        {"huge e_shnum", [](Rom &r) { r.set_half(48, 0xffff); },
         "malformed ELF file: section headers outside the file"},
        {"cut inside the headers", [](Rom &r) { r.image.resize(r.image.size() - 1); },
         "malformed ELF file: section headers outside the file"},
        {"stripped", [](Rom &r) { r.set_word(r.symtab() + 4, 3); }, "no symbol table"},
        {"sh_entsize 0", [](Rom &r) { r.set_word(r.symtab() + 36, 0); },
         "malformed ELF file: unexpected symbol entry size"},
        {"partial entry", [](Rom &r) { r.set_word(r.symtab() + 20, r.word(r.symtab() + 20) - 1); },
         "malformed ELF file: unexpected symbol entry size"},
        {".symtab past the end", [](Rom &r) { r.set_word(r.symtab() + 16, 0xfffffff0); },
         "malformed ELF file: symbol table outside the file"},
        {"sh_link 0", [](Rom &r) { r.set_word(r.symtab() + 24, 0); },
         "malformed ELF file: symbol table without a string table"},
        {"sh_link past the headers", [](Rom &r) { r.set_word(r.symtab() + 24, 9); },
         "malformed ELF file: symbol table without a string table"},
        {".strtab past the end", [](Rom &r) { r.set_word(r.strtab() + 20, uint32_t(r.image.size())); },
         "malformed ELF file: string table outside the file"},
        {"a name past .strtab", [](Rom &r) { r.set_word(r.symbol("LaterFunc"), r.word(r.strtab() + 20)); },
         "malformed ELF file: a symbol name outside the string table"},
        {"a name not ended inside .strtab",
         [](Rom &r) { r.set_word(r.strtab() + 20, r.word(r.symbol("LaterFunc")) + 2); },
         "malformed ELF file: a symbol name outside the string table"},
        {"section index past the headers", [](Rom &r) { r.set_half(r.symbol("gTestRunnerN") + 14, 9); },
         "names a section that does not exist"},
        {"undefined", [](Rom &r) { r.set_half(r.symbol("gTestRunnerN") + 14, 0); },
         "has no storage in the file"},
        {"below its section", [](Rom &r) { r.set_word(r.symbol("gTestRunnerN") + 4, 0x1ffffff); },
         "lies outside its section"},
        {"section contents past the end", [](Rom &r) { r.set_word(r.header(1) + 16, 0xffffffff); },
         "lies past the end of the file"},
    };
    for (const auto &c : cases) {
        // A fresh copy for each case, so that no change carries over into the next.
        Rom rom;
        c.change(rom);
        // The last rows patch gTestRunnerN itself or its section. open_elf accepts those files,
        // and only the search for this symbol meets the problem.
        EXPECT_EQ(locate(rom.image, "gTestRunnerN"), c.problem) << c.what;
    }
}

TEST(ElfFileTest, AGlobalDefinitionWinsOverALocalOne)
{
    Rom rom;
    // Name LaterFunc TestFunc too, and make the first TestFunc in the table a local symbol.
    size_t test_func = rom.symbol("TestFunc"), later = rom.symbol("LaterFunc");
    // The local entry has to come first: otherwise the search would end at the global one without
    // having passed a local one.
    ASSERT_LT(test_func, later);
    // Both entries now share one name offset. LaterFunc can no longer be found by name, which is
    // why its place was looked up beforehand.
    rom.set_word(later, rom.word(test_func));
    // The binding is in the upper four bits, so 0x02 means binding 0 and type 2.
    rom.image[test_func + 12] = 0x02;  // STB_LOCAL, STT_FUNC
    uint32_t text_offset = rom.word(rom.header(5) + 16);
    char expected[32];
    // The distance 0x180 belongs to LaterFunc and 0x100 to the original TestFunc, so the offset
    // shows which of the two was chosen.
    snprintf(expected, sizeof expected, "offset %#x", text_offset + 0x180);
    EXPECT_EQ(locate(rom.image, "TestFunc"), expected);
    // With no global one, the first local one.
    rom.image[later + 12] = 0x02;
    snprintf(expected, sizeof expected, "offset %#x", text_offset + 0x100);
    EXPECT_EQ(locate(rom.image, "TestFunc"), expected);
}

}  // namespace
