#include "no_color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
    // A sequence that removing another one makes goes too, however deep they nest.
    {"\e[\e[0m31mred", "red"},
    {"\e[3\e[0m1m", ""},
    {"\e\e[0m[31m", ""},
    {"\e[\e[\e[0m0m31m!", "!"},
    {"a\e[1\e[0mxm\e[0m", "a\e[1xm"},
    {"\e[1;\e[32m\e[0m2m", ""},
    {"\e[\e[0m", "\e["},
    {"\e[ \e[0m1m", "\e[ 1m"},
    {"\e\e[0mm", "\em"},
};

// Removing sequences one pass after the other until a pass removes none.
std::string without_sgr_by_passes(std::string text)
{
    for (size_t before = text.size() + 1; text.size() < before;) {
        before = text.size();
        std::string next;
        for (size_t at = 0; at < text.size();) {
            size_t end = at;
            if (text.compare(at, 2, "\e[") == 0) {
                end = at + 2;
                while (end < text.size() && text[end] >= 0x30 && text[end] <= 0x3F)
                    end++;
                while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x2F)
                    end++;
            }
            if (end > at && end < text.size() && text[end] == 'm') {
                at = end + 1;
            } else {
                next += text[at];
                at++;
            }
        }
        text = next;
    }
    return text;
}

// Every string of a few bytes from the alphabet of the sequences gives what passes would.
TEST(NoColor, OnePassLeavesWhatRepeatedPassesLeave)
{
    const std::string alphabet = "\e[1;m x";
    std::string text;
    std::vector<size_t> digits(7, 0);
    for (size_t length = 1; length <= digits.size(); length++) {
        std::fill(digits.begin(), digits.end(), 0);
        for (;;) {
            text.clear();
            for (size_t k = 0; k < length; k++)
                text += alphabet[digits[k]];
            ASSERT_EQ(without_sgr(text), without_sgr_by_passes(text)) << testing::PrintToString(text);
            size_t k = 0;
            while (k < length && ++digits[k] == alphabet.size())
                digits[k++] = 0;
            if (k == length)
                break;
        }
    }
}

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
