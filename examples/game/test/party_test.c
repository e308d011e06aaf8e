// The trainers as src/data/trainers.party writes them, and what their parties bring to a
// battle: a change to the party source, to rostergen's fragment or to the table that alters
// one of these facts fails here.
#include "battle.h"
#include "party.h"
#include "test.h"

static const struct Trainer *trainer(int difficulty, int id)
{
    return &gTrainers[difficulty][id];
}

TEST(party_sizes_follow_the_source)
{
    EXPECT_EQ(trainer(DIFFICULTY_NORMAL, TRAINER_NONE)->partySize, 0);
    EXPECT_EQ(trainer(DIFFICULTY_NORMAL, TRAINER_MARLO)->partySize, 2);
    EXPECT_EQ(trainer(DIFFICULTY_NORMAL, TRAINER_SOLENNE)->partySize, 2);
    EXPECT_EQ(trainer(DIFFICULTY_NORMAL, TRAINER_KEEPER_AUD)->partySize, 3);
    EXPECT_EQ(trainer(DIFFICULTY_HARD, TRAINER_KEEPER_AUD)->partySize, 2);
}

TEST(party_levels_from_the_member_or_the_pragma)
{
    const struct Trainer *marlo = trainer(DIFFICULTY_NORMAL, TRAINER_MARLO);
    EXPECT_EQ(marlo->party[0].lvl, 8);
    EXPECT_EQ(marlo->party[1].lvl, 9);
    EXPECT_EQ(party_highest_level(marlo), 9);
    EXPECT_EQ(party_highest_level(trainer(DIFFICULTY_NORMAL, TRAINER_NONE)), 0);
}

TEST(party_hard_keeper_outlevels_the_normal_one)
{
    EXPECT_EQ(party_highest_level(trainer(DIFFICULTY_NORMAL, TRAINER_KEEPER_AUD)), 16);
    EXPECT_EQ(party_highest_level(trainer(DIFFICULTY_HARD, TRAINER_KEEPER_AUD)), 20);
}

TEST(party_attributes_reach_the_table)
{
    const struct Trainer *solenne = trainer(DIFFICULTY_NORMAL, TRAINER_SOLENNE);
    EXPECT_EQ(solenne->encounterMusic_gender, F_TRAINER_FEMALE | TRAINER_ENCOUNTER_MUSIC_LANTERN_WALK);
    EXPECT_EQ(solenne->items[0], ITEM_TONIC);
    EXPECT_EQ(solenne->party[0].nature, NATURE_TIMID);
    const struct Trainer *aud = trainer(DIFFICULTY_NORMAL, TRAINER_KEEPER_AUD);
    EXPECT_EQ(aud->doubleBattle, TRUE);
    EXPECT_EQ(aud->aiFlags, AI_FLAG_CHECK_BAD_MOVE | AI_FLAG_TRY_TO_FAINT);
    EXPECT_EQ(aud->party[1].heldItem, ITEM_ORAN_SEED);
    EXPECT_EQ(aud->party[2].species, SPECIES_TIDECRAB);
    EXPECT_EQ(aud->party[2].ev.attack, 252);
}

TEST(party_picks_the_move_that_hits_hardest)
{
    // Aud's Briarbat knows Vine Snap and Gust: grass, its own type, beats a water crab.
    const struct TrainerBeast *briarbat = &trainer(DIFFICULTY_NORMAL, TRAINER_KEEPER_AUD)->party[1];
    EXPECT_EQ(party_best_move(briarbat, SPECIES_TIDECRAB), MOVE_VINE_SNAP);
    // Against a Cinderfox grass is resisted, and Gust hits neutrally.
    EXPECT_EQ(party_best_move(briarbat, SPECIES_CINDERFOX), MOVE_GUST);
    struct TrainerBeast nothing = {0};
    EXPECT_EQ(party_best_move(&nothing, SPECIES_PEBBLIT), MOVE_NONE);
}
