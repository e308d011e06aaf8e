/*
 * Checks how a K/M value is parsed and refused, how a shard's runners map to indices of the whole
 * run, and what choose_shard does with an absent or a bad value. The parsing cases sit in one
 * table; the other tests call the functions directly.
 */
#include "shard.h"

#include <gtest/gtest.h>

#include "fatal.h"

namespace {

struct ShardCase {
    const char *value;
    uint32_t runners;
    bool valid;
    Shard shard;
};

// Overlong numbers are refused without wrapping: the parser stops adding digits once past 255, so
// a row of nines stays at 999. Leading zeros are plain decimal, so 007/010 is 7 of 10. With 0
// runners the product is 0, and only the separate limit on M refuses 256.
const ShardCase shard_cases[] = {
    {"1/1", 4, true, {1, 1}},
    {"1/3", 2, true, {1, 3}},
    {"3/3", 2, true, {3, 3}},
    {"007/010", 2, true, {7, 10}},
    {"1/255", 1, true, {1, 255}},
    {"5/8", 31, true, {5, 8}},     // 248 runners in all
    {"1/8", 32, false, {}},        // 256
    {"1/127", 2, true, {1, 127}},  // 254
    {"1/128", 2, false, {}},       // 256
    {"1/256", 1, false, {}},
    {"1/99999999999999999999", 1, false, {}},
    {"99999999999999999999/1", 1, false, {}},
    {"0/3", 2, false, {}},
    {"4/3", 2, false, {}},
    {"3", 2, false, {}},
    {"3/", 2, false, {}},
    {"/3", 2, false, {}},
    {"1/3/", 2, false, {}},
    {"1/3x", 2, false, {}},
    {" 1/3", 2, false, {}},
    {"1 /3", 2, false, {}},
    {"1/3 ", 2, false, {}},
    {"+1/3", 2, false, {}},
    {"-1/3", 2, false, {}},
    {"1/-3", 2, false, {}},
    {"0x1/3", 2, false, {}},
    {"1:3", 2, false, {}},
    {"", 2, false, {}},
    // No runners (-j0): the value is still checked, and any M within the bytes is accepted.
    {"2/255", 0, true, {2, 255}},
    {"1/256", 0, false, {}},
    {"2/1", 0, false, {}},
};

TEST(Shard, ParseKOfM)
{
    for (const ShardCase &c : shard_cases) {
        Shard shard = {0, 0};
        EXPECT_EQ(parse_shard(c.value, c.runners, &shard), c.valid)
            << "'" << c.value << "' with " << c.runners;
        // A refused value leaves the shard unwritten, so only accepted ones are compared.
        if (c.valid) {
            EXPECT_EQ(shard.index, c.shard.index) << c.value;
            EXPECT_EQ(shard.count, c.shard.count) << c.value;
        }
    }
}

TEST(Shard, GlobalRunnerIndices)
{
    // Shard 2 of 3 with 4 runners holds runners 4 to 7 of 12.
    Shard shard = {2, 3};
    EXPECT_EQ(total_runners(shard, 4), 12u);
    // (2 - 1) * 4 + 0: the one shard before this holds runners 0 to 3.
    EXPECT_EQ(global_runner(shard, 4, 0), 4u);
    EXPECT_EQ(global_runner(shard, 4, 3), 7u);
    EXPECT_EQ(global_runner(whole_suite, 4, 3), 3u);
    EXPECT_EQ(total_runners(whole_suite, 4), 4u);
}

TEST(Shard, UnsetOrEmptyIsTheWholeSuite)
{
    // Without the cast, nullptr and "" would give the braced list no common type.
    for (const char *value : {static_cast<const char *>(nullptr), ""}) {
        Shard shard = choose_shard(value, 4);
        EXPECT_EQ(shard.index, 1u);
        EXPECT_EQ(shard.count, 1u);
    }
}

// The run's end is main's: it exits with status 2 (the end-to-end tests see it).
TEST(Shard, RefusedValueEndsTheRunWithItsMessage)
{
    testing::internal::CaptureStderr();
    // 8 * 32 is 256, one past the limit.
    EXPECT_THROW(choose_shard("1/8", 32), RunEnded);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "swarmrun: SWARMRUN_SHARD must be K/M with 1 <= K <= M, and M times the runner count at most "
              "255: '1/8'\n");
}

}  // namespace
