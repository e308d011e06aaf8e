/*
 * Feeds short source texts to the parser and checks both the diagnostics it shows and the records
 * it leaves. Bad inputs sit in one table of expected messages; the other tests parse a text
 * through ParseRun, then look at its errors, its Parsed and the trainers and members inside. Many
 * texts are put together from a helper that yields a five-line trainer, so expected line numbers
 * follow from counting its lines. Where trainers or members are indexed, the trainer count is
 * asserted first, so a failed parse ends the test instead of reading a record that is not there.
 */
#include "parse.h"

#include <gtest/gtest.h>

#include <string>

#include "parse_run.h"

namespace {

// A complete trainer with one member, five lines.
std::string trainer(const std::string &id, const std::string &member = "Alpha")
{
    // The member text goes in unchanged, so a caller can pass several lines: further keys of the
    // member, or more members set apart by empty lines. Each extra line moves whatever follows the
    // trainer down by one.
    return "=== " + id + " ===\nName: A\nPic: B\n\n" + member + "\n";
}

TEST(Parse, ShowsEveryErrorAndRecovers)
{
    const DiagnosticCase cases[] = {
        {"pragma without rostergen", "#pragma foo ivs explicit\n" + trainer("TRAINER_A"),
         "t.src:1: error: expected 'rostergen'\n"
         "t.src:1: #pragma foo ivs explicit\n"
         "                 ^\n"
         "t.src:1: error: expected '==='\n"
         "t.src:1: #pragma foo ivs explicit\n"
         "         ^\n",
         1},
        {"pragma alone", "#pragma\n" + trainer("TRAINER_A"),
         "t.src:1: error: expected 'rostergen'\n"
         "t.src:1: #pragma\n"
         "                ^\n"
         "t.src:1: error: expected '==='\n"
         "t.src:1: #pragma\n"
         "         ^\n",
         1},
        {"pragma without a name", "#pragma  rostergen\t\n" + trainer("TRAINER_A"),
         "t.src:1: error: expected identifier\n"
         "t.src:1: #pragma  rostergen\t\n"
         "                           \t^\n"
         "t.src:1: error: expected '==='\n"
         "t.src:1: #pragma  rostergen\t\n"
         "         ^\n",
         1},
        {"level pragma twice",
         "#pragma rostergen level 5\n#pragma rostergen level 7\n" + trainer("TRAINER_A"),
         "t.src:2: error: duplicate #pragma rostergen level\n"
         "t.src:2: #pragma rostergen level 7\n"
         "                                ^\n"
         "t.src:2: error: expected '==='\n"
         "t.src:2: #pragma rostergen level 7\n"
         "         ^\n",
         1},
        {"ivs pragma twice",
         "#pragma rostergen ivs explicit\n#pragma rostergen ivs explicit\n" +
             trainer("TRAINER_A", "Alpha\nIVs: 1 HP / 1 Atk / 1 Def / 1 SpA / 1 SpD / 1 Spe"),
         "t.src:2: error: duplicate #pragma rostergen ivs\n"
         "t.src:2: #pragma rostergen ivs explicit\n"
         "                              ^\n"
         "t.src:2: error: expected '==='\n"
         "t.src:2: #pragma rostergen ivs explicit\n"
         "         ^\n",
         1},
        {"ivs pragma missing stats", "#pragma rostergen ivs 0 HP\n" + trainer("TRAINER_A"),
         "t.src:1: error: expected all of 'HP', 'Atk', 'Def', 'SpA', 'SpD', and 'Spe'\n"
         "t.src:1: #pragma rostergen ivs 0 HP\n"
         "                                   ^\n"
         "t.src:1: error: expected '==='\n"
         "t.src:1: #pragma rostergen ivs 0 HP\n"
         "         ^\n",
         1},
        {"unknown pragma", "#pragma rostergen colour 5\n" + trainer("TRAINER_A"),
         "t.src:1: error: unknown pragma\n"
         "t.src:1: #pragma rostergen colour 5\n"
         "                           ^\n"
         "t.src:1: error: expected '==='\n"
         "t.src:1: #pragma rostergen colour 5\n"
         "         ^\n",
         1},
        {"level pragma not a number", "#pragma rostergen level 5x\n" + trainer("TRAINER_A"),
         "t.src:1: error: invalid integer\n"
         "t.src:1: #pragma rostergen level 5x\n"
         "                                 ^\n"
         "t.src:1: error: expected '==='\n"
         "t.src:1: #pragma rostergen level 5x\n"
         "         ^\n",
         1},
        {"level pragma too large", "#pragma rostergen level 99999999999\n" + trainer("TRAINER_A"),
         "t.src:1: error: integer too large\n"
         "t.src:1: #pragma rostergen level 99999999999\n"
         "                                 ^\n"
         "t.src:1: error: expected '==='\n"
         "t.src:1: #pragma rostergen level 99999999999\n"
         "         ^\n",
         1},
        {"pragma on a last line without newline", "#pragma rostergen level 5",
         "t.src:1: error: expected newline\n"
         "t.src:1: #pragma rostergen level 5\n"
         "                                  ^\n"
         "t.src:1: error: expected '==='\n"
         "t.src:1: #pragma rostergen level 5\n"
         "         ^\n",
         0},
        {"pragma after the first section", trainer("TRAINER_A") + "\n#pragma rostergen level 5\n",
         "t.src:7: error: expected '==='\n"
         "t.src:7: #pragma rostergen level 5\n"
         "         ^\n",
         1},
        {"last line of blanks without newline", "  ",
         "t.src:1: error: expected '==='\n"
         "t.src:1:   \n"
         "         ^\n",
         0},
        {"stray line between trainers", trainer("TRAINER_A") + "\n!!\n" + trainer("TRAINER_B"),
         "t.src:7: error: expected '==='\n"
         "t.src:7: !!\n"
         "         ^\n",
         2},
        {"header without closing marks", "=== TRAINER_A\nName: A\n" + trainer("TRAINER_B"),
         "t.src:1: error: expected '==='\n"
         "t.src:1: === TRAINER_A\n"
         "                      ^\n",
         1},
        {"header reason from its own line", "=== TRAINER_A ===\nName: A\nPic: B\n\nAlpha\n- Jab\n\n!!\n",
         "t.src:8: error: expected '==='\n"
         "t.src:8: !!\n"
         "         ^\n",
         1},
        {"line marker inside a section",
         "=== TRAINER_A ===\nName: A\nPic: B\n# 20\nAlpha\nLevel: 5\nLevel: 6\n",
         "t.src:22: error: duplicate 'Level'\n"
         "t.src:22: Level: 6\n"
         "          ^\n",
         0},
        // Recovery counts newlines itself, so the marker it skips renumbers nothing; the
        // excerpt walk does honour it and never meets line 7.
        {"line marker skipped by recovery",
         "=== A\n# 50\nx: 1\n=== B ===\nName: A\nPic: B\nJunk: 1\n\nAlpha\n",
         "t.src:1: error: expected '==='\n"
         "t.src:1: === A\n"
         "              ^\n"
         "t.src:7: error: expected one of 'Name', 'Class', 'Pic', 'Gender', 'Music', 'Items', 'Double "
         "Battle', "
         "'Difficulty', 'Party Size', 'Pool Rules', 'Pool Pick Functions', 'Pool Prune' or 'AI'\n"
         "t.src:7: \n"
         "         ^\n",
         0},
        // Recovery numbers the lines it passes as the matchers do: past the largest
        // number, on from the smallest.
        {"recovery past the largest line number", "# 2147483647\n=== A\nbad",
         "t.src:2147483647: error: expected '==='\n"
         "t.src:2147483647: === A\n"
         "                       ^\n",
         0},
        {"trainer after recovery past the largest line number",
         "# 2147483647\n=== A\n=== B ===\nName: X\n!!\n",
         "t.src:2147483647: error: expected '==='\n"
         "t.src:2147483647: === A\n"
         "                       ^\n"
         "t.src:-2147483646: error: expected 'Pic' before Critter\n"
         "t.src:-2147483646: !!\n"
         "                   ^\n"
         "t.src:-2147483646: error: expected empty line\n"
         "t.src:-2147483646: !!\n"
         "                   ^\n",
         0},
        {"empty source", "", "", 0},
        {"only empty lines and a final marker", "\n  \n\t\n# 5", "", 0},
    };
    expect_diagnostics(cases);
}

TEST(Parse, PragmasSetTheMemberDefaults)
{
    ParseRun run(
        "#pragma rostergen level 50\n"
        "#pragma rostergen ivs 0 HP / 1 Atk / 2 Def / 3 SpA / 4 SpD / 5 Spe\n"
        "\n" +
        trainer("TRAINER_A"));
    ASSERT_EQ(run.errors, "");
    EXPECT_EQ(run.parsed.level, 50);
    EXPECT_EQ(run.parsed.level_line, 1);
    EXPECT_EQ(run.parsed.ivs_line, 2);
    EXPECT_FALSE(run.parsed.level_explicit);
    EXPECT_FALSE(run.parsed.ivs_explicit);
    ASSERT_EQ(run.parsed.trainers_n, 1);
    const Critter &alpha = run.member(0, 0);
    EXPECT_EQ(alpha.level, 50);
    // Alpha is line 8; its defaults belong to the line after it, the end of the input.
    EXPECT_EQ(alpha.level_line, 9);
    EXPECT_EQ(alpha.ivs_line, 9);
    // The spread counts up from 0 in Stat order, so each value equals its own index and two
    // swapped stats would show.
    for (int32_t stat = 0; stat < NUM_STATS; stat++) {
        EXPECT_EQ(run.parsed.ivs[stat], stat);
        EXPECT_EQ(alpha.ivs[stat], stat);
    }
}

TEST(Parse, PragmaDefaultsAndExplicit)
{
    ParseRun run("# 10\n#pragma rostergen level\n#pragma rostergen ivs explicit\n");
    ASSERT_EQ(run.errors, "");
    EXPECT_EQ(run.parsed.level, 0);
    EXPECT_EQ(run.parsed.level_line, 10);
    EXPECT_TRUE(run.parsed.ivs_explicit);
    EXPECT_EQ(run.parsed.ivs_line, 11);
    // "explicit" sets the flag and leaves the default spread of 31 as it was.
    for (int32_t iv : run.parsed.ivs)
        EXPECT_EQ(iv, 31);

    ParseRun level("#pragma rostergen level explicit\n");
    EXPECT_TRUE(level.parsed.level_explicit);
    EXPECT_EQ(level.parsed.level, 100);
}

TEST(Parse, ErrorKeepsPragmaSettingsReadSoFar)
{
    ParseRun run("#pragma rostergen level 5\n#pragma rostergen level 7\n#pragma rostergen ivs explicit\n");
    EXPECT_EQ(run.parsed.level, 5);
    EXPECT_FALSE(run.parsed.ivs_explicit);  // skipped by recovery, never read
}

TEST(Parse, KeepsTrainersInSourceOrder)
{
    ParseRun run(trainer("TRAINER_A") + "\n\n" + trainer("TRAINER_B", "Beta\n\nGamma"));
    ASSERT_EQ(run.errors, "");
    ASSERT_EQ(run.parsed.trainers_n, 2);
    EXPECT_EQ(str(run.trainer(0).id), "TRAINER_A");
    EXPECT_EQ(run.trainer(0).id_line, 1);
    EXPECT_EQ(str(run.trainer(1).id), "TRAINER_B");
    EXPECT_EQ(run.trainer(1).id_line, 8);
    EXPECT_EQ(run.trainer(1).party_n, 2);
    EXPECT_EQ(str(run.member(1, 1).species), "Gamma");
}

// A dropped trainer's members leave the pool, so the next kept trainer follows the last
// kept one directly.
TEST(Parse, DroppedTrainerGivesBackItsMembers)
{
    // The unknown key stands in the second member, after Gamma has been parsed, so dropping the
    // trainer must take back more than the member that failed. Alpha and Beta hold places 0 and 1,
    // and Epsilon must get 2, not 4.
    ParseRun run(trainer("TRAINER_A", "Alpha\n\nBeta") + "\n" +
                 trainer("TRAINER_B", "Gamma\n\nDelta\nJunk: 1") + "\n" + trainer("TRAINER_C", "Epsilon"));
    ASSERT_EQ(run.parsed.trainers_n, 2);
    EXPECT_EQ(run.parsed.critters_n, 3);
    EXPECT_EQ(str(run.trainer(1).id), "TRAINER_C");
    EXPECT_EQ(run.trainer(1).party_first, 2);
    EXPECT_EQ(str(run.member(1, 0).species), "Epsilon");
}

// Builds n trainers whose names carry their indices, so a misplaced record can be told by its
// text. The "x" keeps the two numbers apart: without it, trainer 1 member 12 and trainer 11 member
// 2 would both be M112.
std::string many_trainers(int32_t n, int32_t members)
{
    std::string source;
    for (int32_t i = 0; i < n; i++) {
        std::string party = "M" + std::to_string(i) + "x0";
        // Starts at 1 because the party already holds member 0; a count below 1 therefore still
        // gives one member.
        for (int32_t m = 1; m < members; m++)
            party += "\n\nM" + std::to_string(i) + "x" + std::to_string(m);
        source += trainer("TRAINER_" + std::to_string(i), party) + "\n";
    }
    return source;
}

TEST(Parse, GrowsPastEveryCapacity)
{
    // The counts lie just below, at and just above a power of two, where an array grown by
    // doubling is likely to run full; 1000 goes on to later growth. With three members each, the
    // member pool reaches 765, 768, 771 and 3000 records.
    for (int32_t n : {255, 256, 257, 1000}) {
        SCOPED_TRACE(n);
        ParseRun run(many_trainers(n, 3));
        ASSERT_EQ(run.errors, "");
        ASSERT_EQ(run.parsed.trainers_n, n);
        ASSERT_EQ(run.parsed.critters_n, 3 * n);
        const Trainer &last = run.trainer(n - 1);
        EXPECT_EQ(str(last.id), "TRAINER_" + std::to_string(n - 1));
        // With 257 trainers the last party starts at 768, right after the 256 parties of three
        // before it.
        EXPECT_EQ(last.party_first, 3 * (n - 1));
        EXPECT_EQ(str(run.member(n - 1, 2).species), "M" + std::to_string(n - 1) + "x2");
        // The very first member is read last, to show that the oldest records survive the growth.
        EXPECT_EQ(str(run.member(0, 0).species), "M0x0");
    }
}

}  // namespace
