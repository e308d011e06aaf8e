#pragma once

// What the executor reads of a ROM built on the test kit (runner_contract.h), from its ELF
// file: the registered tests in ROM order, the build-time prefix, the runner count and index
// swarmrun patched into this copy, and where the runner reads the test it is to run. Read from
// the file, never from the emulated machine, so that no test can change it.

#include "rom_elf.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RegisteredTest {
    std::string_view name;  // slices of the file's bytes
    std::string_view file;
    int32_t line;
};

struct TestTable {
    std::vector<RegisteredTest> tests;  // in ROM order: the order of the .tests section
    std::string_view prefix;            // the build-time TESTS: names that do not begin with it are left out
    uint32_t runners;                   // gTestRunnerN, at least 1
    uint32_t runner;                    // gTestRunnerI
    uint32_t next_address;              // of gTestNext, in work RAM
};

enum class KitRunner {
    present,  // `table` is filled
    absent,   // no kit runner that speaks the contract: a runner of the ROM's own, or an older kit
    broken,   // the contract's symbol is there, and `error` says what else is wrong
};

KitRunner read_test_table(const RomElf &elf, TestTable &table, std::string &error);
