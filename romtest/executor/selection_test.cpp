/*
 * Checks the selection from its text to the names that it keeps, then how the kept tests are split
 * among runners. selected_names runs parse_selection and select_tests over a small table and turns
 * the indices back into names, so the cases read as text in, names out. The split is checked on
 * bare indices, with no table.
 */
#include "selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only the names and the prefix matter to the selection; the other values just fill the table.
TestTable table_of(std::vector<std::string_view> names, std::string_view prefix = "")
{
    TestTable table = {};
    for (std::string_view name : names)
        table.tests.push_back({name, "t.c", 1});
    table.prefix = prefix;
    table.runners = 1;
    return table;
}

// battle_a also begins battle_ab, which tells a prefix from an exact word, and it shares its
// ending with party_a, for the globs.
const std::vector<std::string_view> names = {"battle_a", "battle_ab", "battle_super",
                                             "party_a",  "party_b",   "rng"};

std::vector<std::string_view> selected_names(const char *value, std::string_view prefix = "")
{
    TestTable table = table_of(names, prefix);
    std::vector<std::string_view> result;
    // The names are views into string literals, so they stay valid once the table is gone.
    for (uint32_t index : select_tests(table, parse_selection(value)))
        result.push_back(table.tests[index].name);
    return result;
}

// Some cases work as pairs. "battle -battle_a" loses battle_ab as well, since the removal is a
// prefix too, while "battle -=battle_a" keeps it. " , " holds no word and so keeps everything, as
// the empty value does.
TEST(Selection, WordsKeepAndRemoveNames)
{
    using Names = std::vector<std::string_view>;
    const struct {
        const char *value;
        Names kept;
    } cases[] = {
        {"", names},
        {" , ", names},
        {"battle", {"battle_a", "battle_ab", "battle_super"}},
        {"battle_a", {"battle_a", "battle_ab"}},
        {"=battle_a", {"battle_a"}},
        {"=battle", {}},
        {"party,rng", {"party_a", "party_b", "rng"}},
        {"party rng", {"party_a", "party_b", "rng"}},
        {"*_a", {"battle_a", "party_a"}},
        {"*ab*", {"battle_ab"}},
        {"*a*", {"battle_a", "battle_ab", "battle_super", "party_a", "party_b"}},
        {"party_?", {"party_a", "party_b"}},
        {"?ng", {"rng"}},
        {"batt", {"battle_a", "battle_ab", "battle_super"}},
        {"*", names},
        {"-battle", {"party_a", "party_b", "rng"}},
        {"-*_a -rng", {"battle_ab", "battle_super", "party_b"}},
        {"battle -battle_a", {"battle_super"}},
        {"battle -=battle_a", {"battle_ab", "battle_super"}},
        {"=battle_a =party_b", {"battle_a", "party_b"}},
        {"-", {}},
        {"nothing_begins_so", {}},
        {"battle_a*b", {"battle_ab"}},
        {"b*e*r", {"battle_super"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(selected_names(c.value), c.kept);
    }
}

TEST(Selection, TheBuildTimePrefixComesFirst)
{
    using Names = std::vector<std::string_view>;
    EXPECT_EQ(selected_names("", "party"), (Names{"party_a", "party_b"}));
    EXPECT_EQ(selected_names("*_a", "party"), (Names{"party_a"}));
    // The word matches names of the table, but none within the prefix.
    EXPECT_EQ(selected_names("battle", "party"), Names{});
}

// Runner r of n takes the r-th selected test and every n-th after it; the shares of all
// runners are the selection, each test once.
TEST(Selection, RunnersShareTheSelectedTests)
{
    // The values differ from their positions, so a share made of positions would show. Runner 0 of
    // 3 takes positions 0, 3 and 6: tests 2, 7 and 17.
    std::vector<uint32_t> selected = {2, 3, 5, 7, 11, 13, 17};
    EXPECT_EQ(share_of(selected, 1, 0), selected);
    EXPECT_EQ(share_of(selected, 3, 0), (std::vector<uint32_t>{2, 7, 17}));
    EXPECT_EQ(share_of(selected, 3, 1), (std::vector<uint32_t>{3, 11}));
    EXPECT_EQ(share_of(selected, 3, 2), (std::vector<uint32_t>{5, 13}));
    // More runners than tests: the last one has nothing to run.
    EXPECT_EQ(share_of(selected, 8, 7), std::vector<uint32_t>{});
    // Position 5 exists, so only the check of the runner against the count keeps this share empty.
    EXPECT_EQ(share_of(selected, 3, 5), std::vector<uint32_t>{});
}

}  // namespace
