/*
 * Looks up the test kit's symbols in a ROM's ELF file and gathers what lies at them into a
 * TestTable. The contract symbol decides first: without it the kit counts as absent, and once it
 * is found any later failure is broken. The prefix, the mailbox address, the runner bytes and the
 * test entries follow in that order, stopping at the first failure with `error` set.
 */
#include "test_table.h"

#include "runner_contract.h"

namespace {

// Work RAM, where the runner's mailbox must lie: external, then internal.
bool in_work_ram(uint32_t address)
{
    // Both upper bounds are the last address where a 4-byte word still fits: one at 0x0203fffd
    // would run past 0x0203ffff.
    return (address >= 0x02000000 && address <= 0x0203fffc) ||
           (address >= 0x03000000 && address <= 0x03007ffc);
}

bool read_byte(const RomElf &elf, const char *name, uint32_t &value, std::string &error)
{
    uint32_t address = 0;
    const uint8_t *byte = find_symbol(elf, name, address) ? bytes_at(elf, address, 1) : nullptr;
    if (byte == nullptr) {
        error = std::string("no bytes for the test kit's ") + name + " in the file";
        return false;
    }
    value = *byte;
    return true;
}

// Leaves `error` unset on failure: read_tests words the message, as it knows the entry's index.
bool read_entry(const RomElf &elf, const uint8_t *entry, RegisteredTest &test)
{
    if (!string_at(elf, read_le32(entry + TEST_ENTRY_NAME), test.name) ||
        !string_at(elf, read_le32(entry + TEST_ENTRY_FILENAME), test.file))
        return false;
    test.line = static_cast<int32_t>(read_le32(entry + TEST_ENTRY_LINE));
    return true;
}

bool read_tests(const RomElf &elf, TestTable &table, std::string &error)
{
    uint32_t start = 0;
    uint32_t end = 0;
    // `end < start` is tested before the remainder, because the unsigned difference would wrap to
    // a huge size.
    if (!find_symbol(elf, TESTS_START_SYMBOL, start) || !find_symbol(elf, TESTS_END_SYMBOL, end) ||
        end < start || (end - start) % TEST_ENTRY_SIZE != 0) {
        error = "no test table (" TESTS_START_SYMBOL " to " TESTS_END_SYMBOL ")";
        return false;
    }
    const uint8_t *entries = bytes_at(elf, start, end - start);
    // An empty table passes even with null bytes: the vector gets size 0 and the loop never reads
    // `entries`.
    if (entries == nullptr && end != start) {
        error = "the test table is not in the file";
        return false;
    }
    // Positions must stay those of the ROM's own table, since the runner's main() indexes
    // __tests_start with the number it is given.
    table.tests.resize((end - start) / TEST_ENTRY_SIZE);
    for (size_t i = 0; i < table.tests.size(); ++i) {
        if (!read_entry(elf, entries + i * TEST_ENTRY_SIZE, table.tests[i])) {
            error = "test " + std::to_string(i) + " of the test table names a string outside the file";
            return false;
        }
    }
    return true;
}

}  // namespace

KitRunner read_test_table(const RomElf &elf, TestTable &table, std::string &error)
{
    uint32_t address = 0;
    if (!find_symbol(elf, TEST_CONTRACT_SYMBOL, address))
        return KitRunner::absent;
    const uint8_t *version = bytes_at(elf, address, 4);
    if (version == nullptr || read_le32(version) != TEST_CONTRACT_VERSION) {
        error = "its test kit is of another version than this executor's";
        return KitRunner::broken;
    }
    // Clears what an earlier read left; from here on a broken result can leave the table partly
    // filled.
    table = {};
    uint32_t prefix = 0;
    if (!find_symbol(elf, TESTS_PREFIX_SYMBOL, prefix) || !string_at(elf, prefix, table.prefix)) {
        error = "no build-time prefix (" TESTS_PREFIX_SYMBOL ") in the file";
        return KitRunner::broken;
    }
    if (!find_symbol(elf, TEST_NEXT_SYMBOL, table.next_address) || !in_work_ram(table.next_address) ||
        table.next_address % 4 != 0) {
        error = "no " TEST_NEXT_SYMBOL " in work RAM";
        return KitRunner::broken;
    }
    if (!read_byte(elf, TEST_RUNNER_COUNT_SYMBOL, table.runners, error) ||
        !read_byte(elf, TEST_RUNNER_INDEX_SYMBOL, table.runner, error) || !read_tests(elf, table, error))
        return KitRunner::broken;
    // A count of 0 would divide by zero: the runner has always read it as 1.
    if (table.runners == 0)
        table.runners = 1;
    return KitRunner::present;
}
