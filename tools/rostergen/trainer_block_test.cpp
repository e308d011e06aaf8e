/*
 * Checks the trainer block through whole parses of small sources. ParseRun parses a text and
 * offers its errors and trainers, while expect_diagnostics takes a table of faulty sources with
 * the exact messages they must give. A well-formed source closes its attributes with an empty line
 * and the member header Alpha, because the block is only complete when a party can follow.
 */
#include "trainer_block.h"

#include <gtest/gtest.h>

#include <string>

#include "parse_run.h"

namespace {

TEST(TrainerBlock, ReadsEveryKey)
{
    ParseRun run(
        "=== TRAINER_FULL ===\n"
        "Name: Ada Vell\n"
        "Class: Sky Warden\n"
        "Pic: Warden F\n"
        "Gender: Female\n"
        "Music: Mountain Theme\n"
        "Items: Salve / Big Salve\n"
        "Double Battle: Yes\n"
        "Mugshot: Purple\n"
        "Starting Status: Fog\n"
        "Difficulty: Hard\n"
        "Party Size: 1\n"
        "Pool Rules: Basic\n"
        "Pool Pick Functions: Lead First\n"
        "Pool Prune: Random\n"
        "AI: Swap Wisely / Reckless\n"
        "\n"
        "Alpha\n");
    ASSERT_EQ(run.errors, "");
    // A dropped trainer must end the test here, since run.trainer(0) needs one to exist.
    ASSERT_EQ(run.parsed.trainers_n, 1);
    const Trainer &t = run.trainer(0);
    EXPECT_EQ(str(t.name), "Ada Vell");
    EXPECT_EQ(t.name_line, 2);
    EXPECT_EQ(str(t.trainer_class), "Sky Warden");
    EXPECT_EQ(t.trainer_class_line, 3);
    EXPECT_EQ(str(t.pic), "Warden F");
    EXPECT_EQ(t.pic_line, 4);
    EXPECT_EQ(t.gender, GENDER_FEMALE);
    EXPECT_EQ(t.gender_line, 5);
    EXPECT_EQ(str(t.music), "Mountain Theme");
    EXPECT_EQ(t.music_line, 6);
    // The count is asserted before the elements are read, so a short list ends the test instead of
    // being indexed past its names. The second name also shows that a space inside a name does not
    // split it.
    ASSERT_EQ(t.items_n, 2);
    EXPECT_EQ(str(t.items[0]), "Salve");
    EXPECT_EQ(str(t.items[1]), "Big Salve");
    EXPECT_EQ(t.items_line, 7);
    EXPECT_TRUE(t.double_battle);
    EXPECT_EQ(t.double_battle_line, 8);
    EXPECT_EQ(str(t.mugshot), "Purple");
    EXPECT_EQ(t.mugshot_line, 9);
    EXPECT_EQ(str(t.starting_status), "Fog");
    EXPECT_EQ(t.starting_status_line, 10);
    EXPECT_EQ(str(t.difficulty), "Hard");
    EXPECT_EQ(t.difficulty_line, 11);
    EXPECT_EQ(t.party_size, 1);
    EXPECT_EQ(t.party_size_line, 12);
    EXPECT_EQ(str(t.pool_rules), "Basic");
    EXPECT_EQ(t.pool_rules_line, 13);
    EXPECT_EQ(str(t.pool_pick_functions), "Lead First");
    EXPECT_EQ(t.pool_pick_functions_line, 14);
    EXPECT_EQ(str(t.pool_prune), "Random");
    EXPECT_EQ(t.pool_prune_line, 15);
    ASSERT_EQ(t.ai_flags_n, 2);
    EXPECT_EQ(str(t.ai_flags[0]), "Swap Wisely");
    EXPECT_EQ(str(t.ai_flags[1]), "Reckless");
    EXPECT_EQ(t.ai_flags_line, 16);
    EXPECT_EQ(t.party_n, 1);
}

// Pic comes before Name here, and Name has spaces before its colon and after its value: the order
// of keys is free, and those spaces do not reach the stored text.
TEST(TrainerBlock, LeavesKeysNotGivenZero)
{
    ParseRun run("=== TRAINER_A ===\nPic: B\nName : A  \nClass:\n\nAlpha\n");
    ASSERT_EQ(run.errors, "");
    ASSERT_EQ(run.parsed.trainers_n, 1);
    const Trainer &t = run.trainer(0);
    EXPECT_EQ(str(t.name), "A");
    EXPECT_EQ(t.name_line, 3);
    EXPECT_EQ(t.pic_line, 2);
    // An empty value is given: its line is set and its text is empty.
    EXPECT_EQ(t.trainer_class_line, 4);
    EXPECT_EQ(t.trainer_class.length, 0);
    EXPECT_EQ(t.gender, GENDER_NONE);
    EXPECT_EQ(t.gender_line, 0);
    EXPECT_EQ(t.music.data, nullptr);
    EXPECT_EQ(t.items_n, 0);
    EXPECT_EQ(t.ai_flags_n, 0);
    EXPECT_FALSE(t.double_battle);
    EXPECT_EQ(t.double_battle_line, 0);
    EXPECT_EQ(t.difficulty.data, nullptr);
    EXPECT_EQ(t.party_size_line, 0);
    EXPECT_EQ(t.pool_prune_line, 0);
}

// Names beyond a list's capacity are dropped without a message.
TEST(TrainerBlock, ListsStopAtTheirCapacity)
{
    // Builds "F0 / F1 / F2" and so on, three names more than the list can hold.
    std::string flags;
    for (int32_t i = 0; i < MAX_AI_FLAGS + 3; i++)
        flags += (i ? " / F" : "F") + std::to_string(i);
    ParseRun run("=== TRAINER_A ===\nName: A\nPic: B\nItems: A / B / C / D / E\nAI: " + flags +
                 "\n\nAlpha\n");
    ASSERT_EQ(run.errors, "");
    const Trainer &t = run.trainer(0);
    ASSERT_EQ(t.items_n, MAX_ITEMS);
    // D is the fourth name given and sits at index 3, so names are kept from the front in their
    // order.
    EXPECT_EQ(str(t.items[3]), "D");
    ASSERT_EQ(t.ai_flags_n, MAX_AI_FLAGS);
    // The number in each name equals its index, so F31 in the last place also pins the capacity to
    // 32; the text itself runs on to F34.
    EXPECT_EQ(str(t.ai_flags[MAX_AI_FLAGS - 1]), "F31");
}

// Each case gives a name, a source, the exact messages, and the number of trainers that remain.
// That number is 1 where the only error is the missing empty line: Alpha directly after the
// attributes still starts a party, while after "!!" the first trainer is lost and TRAINER_B is the
// one that remains.
TEST(TrainerBlock, ReportsEachErrorAtItsPosition)
{
    // Errors in a key point at the start of its line, errors in a value at the value's first byte,
    // so "3x" is marked under the 3. Keys match exactly: "mugshot" and an indented "Name" are both
    // unknown, and the latter then counts as missing too. A line without a colon, such as Alpha or
    // "!!", ends the attributes without an unknown-key message. An empty line ends them as well,
    // so a Pic after it comes too late. The end of the source does not count as an empty line,
    // hence the third error after a lone section header.
    const DiagnosticCase cases[] = {
        {"duplicate key", "=== TRAINER_A ===\nName: A\nName: B\nPic: C\n\nAlpha\n",
         "t.src:3: error: duplicate 'Name'\n"
         "t.src:3: Name: B\n"
         "         ^\n",
         0},
        {"duplicate pool pick functions",
         "=== TRAINER_A ===\nPool Pick Functions: X\nPool Pick Functions: Y\nName: A\nPic: C\n\nAlpha\n",
         "t.src:3: error: duplicate 'Pool Pick Function'\n"
         "t.src:3: Pool Pick Functions: Y\n"
         "         ^\n",
         0},
        {"unknown key", "=== TRAINER_A ===\nName: A\nmugshot: Purple\nPic: C\n\nAlpha\n",
         "t.src:3: error: expected one of 'Name', 'Class', 'Pic', 'Gender', 'Music', 'Items', 'Double "
         "Battle', 'Difficulty', 'Party Size', 'Pool Rules', 'Pool Pick Functions', 'Pool Prune' or 'AI'\n"
         "t.src:3: mugshot: Purple\n"
         "         ^\n",
         0},
        {"indented key", "=== TRAINER_A ===\n  Name: A\nPic: C\n\nAlpha\n",
         "t.src:2: error: expected one of 'Name', 'Class', 'Pic', 'Gender', 'Music', 'Items', 'Double "
         "Battle', 'Difficulty', 'Party Size', 'Pool Rules', 'Pool Pick Functions', 'Pool Prune' or 'AI'\n"
         "t.src:2:   Name: A\n"
         "         ^\n"
         "t.src:4: error: expected 'Name' before Critter\n"
         "t.src:4: \n"
         "         ^\n",
         0},
        {"party size not a number", "=== TRAINER_A ===\nName: A\nPic: C\nParty Size: 3x\n\nAlpha\n",
         "t.src:4: error: invalid integer\n"
         "t.src:4: Party Size: 3x\n"
         "                     ^\n",
         0},
        {"party size too large", "=== TRAINER_A ===\nName: A\nPic: C\nParty Size: 3000000000\n\nAlpha\n",
         "t.src:4: error: integer too large\n"
         "t.src:4: Party Size: 3000000000\n"
         "                     ^\n",
         0},
        {"bad boolean", "=== TRAINER_A ===\nName: A\nPic: C\nDouble Battle: yes\n\nAlpha\n",
         "t.src:4: error: invalid boolean\n"
         "t.src:4: Double Battle: yes\n"
         "                        ^\n",
         0},
        {"empty list", "=== TRAINER_A ===\nName: A\nPic: C\nItems:\n\nAlpha\n",
         "t.src:4: error: expected identifier\n"
         "t.src:4: Items:\n"
         "               ^\n",
         0},
        {"bad gender", "=== TRAINER_A ===\nName: A\nPic: C\nGender: Boy\n\nAlpha\n",
         "t.src:4: error: invalid gender\n"
         "t.src:4: Gender: Boy\n"
         "                 ^\n",
         0},
        {"no pic", "=== TRAINER_A ===\nName: A\n\nAlpha\n",
         "t.src:3: error: expected 'Pic' before Critter\n"
         "t.src:3: \n"
         "         ^\n",
         0},
        {"neither pic nor name", "=== TRAINER_A ===\n\nAlpha\n",
         "t.src:2: error: expected 'Pic' before Critter\n"
         "t.src:2: \n"
         "         ^\n"
         "t.src:2: error: expected 'Name' before Critter\n"
         "t.src:2: \n"
         "         ^\n",
         0},
        {"member header right after the attributes", "=== TRAINER_A ===\nName: A\nPic: C\nAlpha\n",
         "t.src:4: error: expected empty line\n"
         "t.src:4: Alpha\n"
         "         ^\n",
         1},
        {"empty line inside the attributes", "=== TRAINER_A ===\nName: A\n\nPic: C\n",
         "t.src:3: error: expected 'Pic' before Critter\n"
         "t.src:3: \n"
         "         ^\n",
         0},
        {"section header as the last line", "=== TRAINER_A ===\n",
         "t.src:2: error: expected 'Pic' before Critter\n"
         "t.src:2: \n"
         "         ^\n"
         "t.src:2: error: expected 'Name' before Critter\n"
         "t.src:2: \n"
         "         ^\n"
         "t.src:2: error: expected empty line\n"
         "t.src:2: \n"
         "         ^\n",
         0},
        {"no party after the attributes",
         "=== TRAINER_A ===\nName: A\nPic: C\n!!\nAlpha\n\n=== TRAINER_B ===\nName: A\nPic: C\n\nAlpha\n",
         "t.src:4: error: expected empty line\n"
         "t.src:4: !!\n"
         "         ^\n",
         1},
    };
    expect_diagnostics(cases);
}

}  // namespace
