#pragma once

// Which of a ROM's registered tests run, and which of them are this runner's share. The
// build-time prefix keeps the names that begin with it; a selection at run time
// (SWARMRUN_TESTS) is words separated by blanks or commas, each of which keeps what it
// matches, or removes it when it begins with '-':
//   battle_      the names that begin with battle_
//   battle_*_x   a glob over the whole name: '*' any run of characters, '?' any one
//   =battle_a    exactly the name battle_a
// A name is kept when a word that keeps matches it (or when no word keeps: only removals)
// and no word that removes matches it. The runners share the kept tests as if they were the
// only ones, and the shards of a run too, since swarmrun numbers its runners across shards.

#include "test_table.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The environment variable that holds the selection.
constexpr const char *selection_variable = "SWARMRUN_TESTS";

struct Pattern {
    enum Kind { prefix, glob, exact } kind;
    std::string_view text;
    bool removes;
};

struct Selection {
    std::vector<Pattern> patterns;    // slices of the variable's value
    bool keeps_only_matches = false;  // some word keeps
};

Selection parse_selection(std::string_view value);

bool is_selected(const Selection &selection, std::string_view name);

// The table indices of the tests that begin with the table's prefix and that `selection`
// keeps, in ROM order.
std::vector<uint32_t> select_tests(const TestTable &table, const Selection &selection);

// Of `selected`, those of runner `runner` of `runners`: the runner-th, then every runners-th.
std::vector<uint32_t> share_of(const std::vector<uint32_t> &selected, uint32_t runners, uint32_t runner);
