#include "member_block.h"

#include <gtest/gtest.h>

#include <string>

#include "parse_run.h"

namespace {

// Four lines of trainer attributes and the empty line: the party starts at line 5.
const std::string head = "=== TRAINER_A ===\nName: A\nPic: B\n\n";

TEST(MemberBlock, ReadsEveryKeyAndMove)
{
    ParseRun run(head +
                 "Bolt (Sparkit) (Male) @ Charge Orb\n"
                 "EVs: 252 HP / 4 Atk / 252 Spe\n"
                 "IVs: 0 Atk\n"
                 "Ability: Static Skin\n"
                 "Level: 50\n"
                 "Ball: Night Sphere\n"
                 "Happiness: -3\n"
                 "Jolly Nature\n"
                 "Shiny: Yes\n"
                 "Overdrive Level: 2\n"
                 "Colossus: No\n"
                 "Aura Type: Storm\n"
                 "Tags: Lead / Fast\n"
                 "- Quick Jab\n"
                 "-Up-cut\n"
                 "- 1,000 Fists\n"
                 "- Storm_Clap  \n"
                 "\n"
                 "Sparkit (F)\n");
    // The ASSERT forms leave the test at once, so the member lookups below never reach for records
    // that a failed parse did not produce.
    ASSERT_EQ(run.errors, "");
    ASSERT_EQ(run.parsed.trainers_n, 1);
    ASSERT_EQ(run.trainer(0).party_n, 2);
    const Critter &c = run.member(0, 0);
    EXPECT_EQ(str(c.nickname), "Bolt");
    EXPECT_EQ(str(c.species), "Sparkit");
    EXPECT_EQ(c.gender, GENDER_MALE);
    EXPECT_EQ(str(c.item), "Charge Orb");
    EXPECT_EQ(c.header_line, 5);
    const int32_t evs[NUM_STATS] = {252, 4, 0, 0, 0, 252};
    const int32_t ivs[NUM_STATS] = {31, 0, 31, 31, 31, 31};
    for (int32_t stat = 0; stat < NUM_STATS; stat++) {
        EXPECT_EQ(c.evs[stat], evs[stat]) << stat;
        EXPECT_EQ(c.ivs[stat], ivs[stat]) << stat;
    }
    EXPECT_EQ(c.evs_line, 6);
    EXPECT_EQ(c.ivs_line, 7);
    EXPECT_EQ(str(c.ability), "Static Skin");
    EXPECT_EQ(c.ability_line, 8);
    EXPECT_EQ(c.level, 50);
    EXPECT_EQ(c.level_line, 9);
    EXPECT_EQ(str(c.ball), "Night Sphere");
    EXPECT_EQ(c.ball_line, 10);
    EXPECT_EQ(c.happiness, -3);
    EXPECT_EQ(c.happiness_line, 11);
    // The bare form "Jolly Nature" stores the word before "Nature" only, in the same field that
    // the "Nature: Calm" form sets.
    EXPECT_EQ(str(c.nature), "Jolly");
    EXPECT_EQ(c.nature_line, 12);
    EXPECT_TRUE(c.shiny);
    EXPECT_EQ(c.shiny_line, 13);
    EXPECT_EQ(c.overdrive_level, 2);
    EXPECT_EQ(c.overdrive_level_line, 14);
    EXPECT_FALSE(c.colossus);
    EXPECT_EQ(c.colossus_line, 15);
    EXPECT_EQ(str(c.aura_type), "Storm");
    EXPECT_EQ(c.aura_type_line, 16);
    ASSERT_EQ(c.tags_n, 2);
    EXPECT_EQ(str(c.tags[0]), "Lead");
    EXPECT_EQ(str(c.tags[1]), "Fast");
    EXPECT_EQ(c.tags_line, 17);
    ASSERT_EQ(c.moves_n, 4);
    EXPECT_EQ(str(c.moves[0]), "Quick Jab");
    // The space after the leading dash is optional, and only that first dash is stripped: the one
    // inside the name stays.
    EXPECT_EQ(str(c.moves[1]), "Up-cut");
    EXPECT_EQ(str(c.moves[2]), "1,000 Fists");
    // Underscores are kept as written, while the two spaces that end the line are not part of the
    // name.
    EXPECT_EQ(str(c.moves[3]), "Storm_Clap");
    EXPECT_EQ(c.moves_line, 18);

    const Critter &second = run.member(0, 1);
    // A lone "(F)" is taken as the gender, not as a species behind a nickname, so the nickname
    // stays null and "Sparkit" is the species.
    EXPECT_EQ(second.nickname.data, nullptr);
    EXPECT_EQ(str(second.species), "Sparkit");
    EXPECT_EQ(second.gender, GENDER_FEMALE);
    EXPECT_EQ(second.header_line, 23);
}

TEST(MemberBlock, BareHeaderTakesTheDefaults)
{
    ParseRun run(head + "Alpha\n\nBeta\n");
    ASSERT_EQ(run.errors, "");
    const Critter &c = run.member(0, 0);
    EXPECT_EQ(str(c.species), "Alpha");
    EXPECT_EQ(c.nickname.data, nullptr);
    EXPECT_EQ(c.item.data, nullptr);
    EXPECT_EQ(c.gender, GENDER_NONE);
    EXPECT_EQ(c.level, 100);
    EXPECT_EQ(c.level_line, 6);
    EXPECT_EQ(c.ivs_line, 6);
    EXPECT_EQ(c.evs_line, 0);
    for (int32_t stat = 0; stat < NUM_STATS; stat++) {
        EXPECT_EQ(c.ivs[stat], 31);
        EXPECT_EQ(c.evs[stat], 0);
    }
    EXPECT_EQ(c.moves_n, 0);
    EXPECT_EQ(c.moves_line, 0);
}

TEST(MemberBlock, PartialIvsKeepTheDefaultSpread)
{
    ParseRun run("#pragma rostergen ivs 0 HP / 0 Atk / 0 Def / 0 SpA / 0 SpD / 0 Spe\n" + head +
                 "Alpha\nIVs: 31 HP / 31 Atk\n");
    ASSERT_EQ(run.errors, "");
    const int32_t ivs[NUM_STATS] = {31, 31, 0, 0, 0, 0};
    for (int32_t stat = 0; stat < NUM_STATS; stat++)
        EXPECT_EQ(run.member(0, 0).ivs[stat], ivs[stat]) << stat;
}

TEST(MemberBlock, AppliesTheFormRewrites)
{
    // A gender mark can turn into part of the species name, and for Brindlehorn the gender is then
    // cleared. A form suffix can turn into a held item, as "-Tide" does. An item given in the
    // header survives the rewrite, and a name with no mark or suffix stays as it is.
    ParseRun run(head + "Brindlehorn (M)\n\nShardback-Tide\n\nTor'vek (F) @ Salve\n\nQuillfen\n");
    ASSERT_EQ(run.errors, "");
    ASSERT_EQ(run.trainer(0).party_n, 4);
    EXPECT_EQ(str(run.member(0, 0).species), "Brindlehorn Buck");
    EXPECT_EQ(run.member(0, 0).gender, GENDER_NONE);
    EXPECT_EQ(str(run.member(0, 1).species), "Shardback");
    EXPECT_EQ(str(run.member(0, 1).item), "Tide Geode");
    EXPECT_EQ(str(run.member(0, 2).species), "Tor'vek Dam");
    EXPECT_EQ(str(run.member(0, 2).item), "Salve");
    EXPECT_EQ(str(run.member(0, 3).species), "Quillfen");
}

// Lines that end a member block start the next member instead.
TEST(MemberBlock, LinesOutOfPlaceStartNewMembers)
{
    struct Case {
        const char *party;
        // The whole rejected line, dash or key included, since it is read again as a member
        // header.
        const char *second_species;
    } cases[] = {
        {"Alpha\n- A\n- B\n- C\n- D\n- E\n", "- E"},
        {"Alpha\n- Lion's Roar\n", "- Lion's Roar"},
        {"Alpha\n- Jab\nBeta\n", "Beta"},
        {"Alpha\nLevel: 5\n\nLevel: 6\n", "Level: 6"},
        {"Alpha\n\n- Jab\n", "- Jab"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.party);
        // Errors are not compared here because some of these parties also report a missing empty
        // line; the diagnostics table below holds those messages. What matters here is that the
        // trainer is kept with both members.
        ParseRun run(head + c.party);
        ASSERT_EQ(run.parsed.trainers_n, 1);
        ASSERT_EQ(run.trainer(0).party_n, 2);
        EXPECT_EQ(str(run.member(0, 1).species), c.second_species);
    }
}

// Each member takes two lines, its header and the empty line that closes it, which gives the step
// of 2 in the line arithmetic below.
std::string party_of_size(int32_t n)
{
    std::string party;
    for (int32_t i = 0; i < n; i++)
        party += "Alpha\n\n";
    return party;
}

TEST(MemberBlock, PartyHoldsAtMost255Members)
{
    ParseRun full(head + party_of_size(255));
    EXPECT_EQ(full.errors, "");
    ASSERT_EQ(full.parsed.trainers_n, 1);
    EXPECT_EQ(full.trainer(0).party_n, 255);

    // Member k starts at line 5 + 2k: the 256th is met where a section must begin.
    ParseRun over(head + party_of_size(256) + "Omega\n\n=== TRAINER_B ===\nName: A\nPic: B\n\nBeta\n");
    // Counting from k = 0, the 256th member has k = 255 and starts at 5 + 510 = 515. Recovery then
    // skips whole lines to the next section header, so "Omega" gives no second error.
    EXPECT_EQ(over.errors,
              "t.src:515: error: expected '==='\n"
              "t.src:515: Alpha\n"
              "           ^\n");
    ASSERT_EQ(over.parsed.trainers_n, 2);
    EXPECT_EQ(over.trainer(0).party_n, 255);
    EXPECT_EQ(over.trainer(1).party_n, 1);
    // 255 members of the first trainer plus "Beta": neither the 256th "Alpha" nor "Omega" leaves a
    // record behind.
    EXPECT_EQ(over.parsed.critters_n, 256);
}

TEST(MemberBlock, ReportsEachErrorAtItsPosition)
{
    const DiagnosticCase cases[] = {
        {"fifth move", head + "Alpha\n- A\n- B\n- C\n- D\n- E\n",
         "t.src:10: error: expected empty line\n"
         "t.src:10: - E\n"
         "          ^\n",
         1},
        {"malformed move", head + "Alpha\n- Lion's Roar\n",
         "t.src:6: error: expected empty line\n"
         "t.src:6: - Lion's Roar\n"
         "         ^\n",
         1},
        {"member header right after moves", head + "Alpha\n- Jab\nBeta\n",
         "t.src:7: error: expected empty line\n"
         "t.src:7: Beta\n"
         "         ^\n",
         1},
        {"last move line without newline", head + "Alpha\n- Jab",
         "t.src:6: error: expected empty line\n"
         "t.src:6: - Jab\n"
         "         ^\n",
         0},
        {"last member header without newline", head + "Alpha",
         "t.src:5: error: unexpected character in Critter header\n"
         "t.src:5: Alpha\n"
         "              ^\n",
         0},
        {"nature twice", head + "Alpha\nJolly Nature\nNature: Calm\n",
         "t.src:7: error: duplicate 'Nature'\n"
         "t.src:7: Nature: Calm\n"
         "         ^\n",
         0},
        {"bare nature after nature", head + "Alpha\nNature: Calm\nJolly Nature\n",
         "t.src:7: error: duplicate 'Nature'\n"
         "t.src:7: Jolly Nature\n"
         "         ^\n",
         0},
        {"unknown member key", head + "Alpha\nEvs: 1 HP\n",
         "t.src:6: error: expected one of 'EVs', 'IVs', 'Ability', 'Level', 'Ball', 'Happiness', 'Nature', "
         "'Shiny', 'Overdrive Level', 'Colossus', or 'Aura Type'\n"
         "t.src:6: Evs: 1 HP\n"
         "         ^\n",
         0},
        {"bad shiny", head + "Alpha\nShiny: yes\n",
         "t.src:6: error: invalid boolean\n"
         "t.src:6: Shiny: yes\n"
         "                ^\n",
         0},
        {"bad level", head + "Alpha\nLevel: 5x\n",
         "t.src:6: error: invalid integer\n"
         "t.src:6: Level: 5x\n"
         "                ^\n",
         0},
        {"happiness too large", head + "Alpha\nHappiness: 99999999999\n",
         "t.src:6: error: integer too large\n"
         "t.src:6: Happiness: 99999999999\n"
         "                    ^\n",
         0},
        {"bad evs", head + "Alpha\nEVs: 252 hp\n",
         "t.src:6: error: expected 'HP', 'Atk', 'Def', 'SpA', 'SpD', or 'Spe'\n"
         "t.src:6: EVs: 252 hp\n"
         "                  ^\n",
         0},
        {"bad tags", head + "Alpha\nTags: A / / B\n",
         "t.src:6: error: expected identifier\n"
         "t.src:6: Tags: A / / B\n"
         "                   ^\n",
         0},
        {"bad gender mark", head + "Alpha (X)\n",
         "t.src:5: error: invalid gender\n"
         "t.src:5: Alpha (X)\n"
         "                ^\n",
         0},
        {"level explicit", "#pragma rostergen level explicit\n" + head + "Alpha\n\nBeta\nLevel: 5\n",
         "t.src:7: error: expected 'Level' before moves\n"
         "t.src:7: \n"
         "         ^\n",
         0},
        {"ivs explicit without ivs", "#pragma rostergen ivs explicit\n" + head + "Alpha\n- Jab\n",
         "t.src:7: error: expected 'IVs' before moves\n"
         "t.src:7: - Jab\n"
         "         ^\n",
         0},
        {"ivs explicit with some ivs",
         "#pragma rostergen ivs explicit\n" + head + "Alpha\nIVs: 31 HP / 31 Atk\n",
         "t.src:7: error: expected all of 'HP', 'Atk', 'Def', 'SpA', 'SpD', and 'Spe'\n"
         "t.src:7: IVs: 31 HP / 31 Atk\n"
         "                            ^\n",
         0},
        {"no party", head,
         "t.src:5: error: expected nickname or species\n"
         "t.src:5: \n"
         "         ^\n",
         0},
        {"no party before the next section", head + "=== TRAINER_B ===\nName: A\nPic: B\n\nAlpha\n",
         "t.src:5: error: expected nickname or species\n"
         "t.src:5: === TRAINER_B ===\n"
         "         ^\n",
         1},
        {"no party, NONE trainer", "=== TRAINER_NONE ===\nName: A\nPic: B\n\n", "", 1},
        {"no party, id _NONE", "=== _NONE ===\nName: A\nPic: B\n\n", "", 1},
        {"no party, id NONE", "=== NONE ===\nName: A\nPic: B\n\n",
         "t.src:5: error: expected nickname or species\n"
         "t.src:5: \n"
         "         ^\n",
         0},
        {"bad first member header", head + "Alpha (Beta\n",
         "t.src:5: error: expected ')'\n"
         "t.src:5: Alpha (Beta\n"
         "                    ^\n",
         0},
        {"pool larger than the party",
         "=== TRAINER_A ===\nName: A\nPic: B\nParty Size: 3\n\nAlpha\n\nBeta\n\n" + head + "Gamma\n",
         "t.src:10: error: partySize larger than supplied pool\n"
         "t.src:10: === TRAINER_A ===\n"
         "          ^\n",
         2},
        {"pool larger than the party at the end",
         "=== TRAINER_A ===\nName: A\nPic: B\nParty Size: 2\n\nAlpha\n",
         "t.src:7: error: partySize larger than supplied pool\n"
         "t.src:7: \n"
         "         ^\n",
         1},
        {"pool the size of the party", "=== TRAINER_A ===\nName: A\nPic: B\nParty Size: 2\n\nAlpha\n\nBeta\n",
         "", 1},
    };
    expect_diagnostics(cases);
}

}  // namespace
