#include "no_color.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string without_sgr(std::string text)
{
    text.resize(remove_sgr(text.data(), text.size()));
    return text;
}

struct SgrCase {
    std::string text;
    std::string without;
};

const SgrCase sgr_cases[] = {
    {"", ""},
    {"no colour", "no colour"},
    {"- Tests \e[32mPASSED\e[0m:          3\n", "- Tests PASSED:          3\n"},
    {"\e[m\e[1;31mbold red\e[38;5;208m\e[38:2:1:2:3m", "bold red"},
    {"\e[31m", ""},
    // Cursor movements and the erase of the live display stay.
    {"\e[3F\e[J[0] test\n", "\e[3F\e[J[0] test\n"},
    {"\e[2K\e[?25l", "\e[2K\e[?25l"},
    // Incomplete or broken sequences are text, kept byte for byte.
    {"\e", "\e"},
    {"\e[", "\e["},
    {"\e[31", "\e[31"},
    {"\e[31\nm", "\e[31\nm"},
    {"\e\e[0m", "\e"},
    {"a\e]0;title\a", "a\e]0;title\a"},
    {std::string("nul\0\e[0m", 8), std::string("nul\0", 4)},
};

TEST(NoColor, SgrSequencesLeaveTheText)
{
    for (const SgrCase &c : sgr_cases)
        EXPECT_EQ(without_sgr(c.text), c.without) << testing::PrintToString(c.text);
}

TEST(NoColor, SetAndNotEmpty)
{
    EXPECT_FALSE(choose_no_color(nullptr));
    EXPECT_FALSE(choose_no_color(""));
    EXPECT_TRUE(choose_no_color("1"));
    EXPECT_TRUE(choose_no_color("0"));  // any value that is not empty
}

}  // namespace
