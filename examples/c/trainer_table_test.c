// Facts of the trainer table as examples/trainers.party writes them, checked in the ROM:
// a change to the party source, to rostergen's fragment or to this table's declarations
// that alters one of them fails here.
#include "test.h"
#include "trainer_table.h"

// One case of a table: its label is written before a failed check, to say which case failed.
#define EXPECT_EQ_IN(LABEL, ACTUAL, EXPECTED)                                                                \
    do {                                                                                                     \
        if ((ACTUAL) != (EXPECTED))                                                                          \
            debug_log("in %s:", LABEL);                                                                      \
        EXPECT_EQ(ACTUAL, EXPECTED);                                                                         \
    } while (0)

static int same_text(const char *a, const char *b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

TEST(party_sizes_count_the_member_blocks)
{
    static const struct {
        const char *label;
        int difficulty, trainer, size;
    } cases[] = {
        {"TRAINER_NONE", DIFFICULTY_NORMAL, TRAINER_NONE, 0},
        {"TRAINER_ODA", DIFFICULTY_NORMAL, TRAINER_ODA, 2},
        {"TRAINER_MARA", DIFFICULTY_NORMAL, TRAINER_MARA, 3},
        {"TRAINER_WEN", DIFFICULTY_NORMAL, TRAINER_WEN, 4},
        {"TRAINER_SPIRE_MORVEN", DIFFICULTY_NORMAL, TRAINER_SPIRE_MORVEN, 6},
        {"TRAINER_HALLMASTER_BRISA", DIFFICULTY_NORMAL, TRAINER_HALLMASTER_BRISA, 4},
        {"hard TRAINER_HALLMASTER_BRISA", DIFFICULTY_HARD, TRAINER_HALLMASTER_BRISA, 3},
        {"TRAINER_STABLE_BOY_BEN", DIFFICULTY_NORMAL, TRAINER_STABLE_BOY_BEN, 2},
        {"easy TRAINER_STABLE_BOY_BEN", DIFFICULTY_EASY, TRAINER_STABLE_BOY_BEN, 1},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ_IN(cases[i].label, gTrainers[cases[i].difficulty][cases[i].trainer].partySize,
                     cases[i].size);
}

// A pool trainer picks its battle party from a larger pool of members.
TEST(party_pool_keeps_its_battle_size)
{
    const struct Trainer *patron = &gTrainers[DIFFICULTY_NORMAL][TRAINER_TOURNEY_PATRON];
    EXPECT_EQ(patron->partySize, 3);
    EXPECT_EQ(patron->poolSize, 5);
    EXPECT_EQ(patron->poolRuleIndex, POOL_RULESET_STORM_PAIRS);
    EXPECT_EQ(patron->party[4].species, SPECIES_THORNBUCK);
    EXPECT_EQ(patron->party[4].tags, BEAST_POOL_TAG_ACE);
}

TEST(member_level_from_its_block_or_the_pragma)
{
    static const struct {
        const char *label;
        int difficulty, trainer, member, level;
    } cases[] = {
        {"TRAINER_KESTREL's Ashwing", DIFFICULTY_NORMAL, TRAINER_KESTREL, 1, 15},
        {"TRAINER_ODA's Cragmaw, without a Level", DIFFICULTY_NORMAL, TRAINER_ODA, 1, 12},
        {"TRAINER_GRIT's Cinderhorn", DIFFICULTY_NORMAL, TRAINER_GRIT, 0, 20},
        {"hard TRAINER_GRIT's Cinderhorn", DIFFICULTY_HARD, TRAINER_GRIT, 0, 24},
        {"TRAINER_CROWN_ISOLDE's Sunpetal", DIFFICULTY_NORMAL, TRAINER_CROWN_ISOLDE, 5, 60},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const struct Trainer *trainer = &gTrainers[cases[i].difficulty][cases[i].trainer];
        EXPECT_EQ_IN(cases[i].label, trainer->party[cases[i].member].lvl, cases[i].level);
    }
}

TEST(member_moves_and_held_item)
{
    const struct TrainerBeast *cinderhorn = &gTrainers[DIFFICULTY_HARD][TRAINER_GRIT].party[0];
    EXPECT_EQ(cinderhorn->heldItem, ITEM_KILN_COAL);
    EXPECT_EQ(cinderhorn->moves[0], MOVE_FLAME_RAM);
    EXPECT_EQ(cinderhorn->moves[1], MOVE_HORN_RUSH);
    EXPECT_EQ(cinderhorn->moves[2], MOVE_IRON_BUTT);
    EXPECT_EQ(cinderhorn->moves[3], MOVE_GLOWER);

    // Three moves leave the fourth slot empty; no item is ITEM_NONE.
    const struct TrainerBeast *voltmire = &gTrainers[DIFFICULTY_NORMAL][TRAINER_TOMAS].party[0];
    EXPECT_EQ(voltmire->heldItem, ITEM_STATIC_COIL);
    EXPECT_EQ(voltmire->moves[2], MOVE_SILT_FLING);
    EXPECT_EQ(voltmire->moves[3], MOVE_NONE);
    EXPECT_EQ(gTrainers[DIFFICULTY_NORMAL][TRAINER_TOMAS].party[1].heldItem, ITEM_NONE);
}

// The spreads are written in the order the IV and EV macros take: HP, Atk, Def, Spe, SpA,
// SpD; stats a member does not give keep the pragma's IVs and no EVs.
TEST(member_spreads_in_the_macros_order)
{
    const struct TrainerBeast *cinderhorn = &gTrainers[DIFFICULTY_HARD][TRAINER_GRIT].party[0];
    EXPECT_EQ(cinderhorn->ev.hp, 4);
    EXPECT_EQ(cinderhorn->ev.attack, 252);
    EXPECT_EQ(cinderhorn->ev.speed, 252);
    EXPECT_EQ(cinderhorn->ev.spAttack, 0);

    const struct TrainerBeast *ironcrab = &gTrainers[DIFFICULTY_HARD][TRAINER_GRIT].party[1];
    EXPECT_EQ(ironcrab->iv.defense, 31);
    EXPECT_EQ(ironcrab->iv.hp, 20);
    EXPECT_EQ(ironcrab->iv.spDefense, 20);

    const struct TrainerBeast *tidecaller = &gTrainers[DIFFICULTY_HARD][TRAINER_ROOK_KNIGHT].party[0];
    EXPECT_EQ(tidecaller->iv.attack, 0);
    EXPECT_EQ(tidecaller->ev.spDefense, 4);
}

TEST(double_battle_flag_set_only_where_asked)
{
    static const struct {
        const char *label;
        int trainer, doubles;
    } cases[] = {
        {"TRAINER_JUNE_AND_JAY", TRAINER_JUNE_AND_JAY, TRUE},
        {"TRAINER_DUO_ROOK_PAWNS", TRAINER_DUO_ROOK_PAWNS, TRUE},
        {"TRAINER_TOURNEY_PATRON, Double Battle: No", TRAINER_TOURNEY_PATRON, FALSE},
        {"TRAINER_ODA, no Double Battle", TRAINER_ODA, FALSE},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ_IN(cases[i].label, gTrainers[DIFFICULTY_NORMAL][cases[i].trainer].doubleBattle,
                     cases[i].doubles);
}

// A form's name becomes the base species holding the form's item, or a species of its own;
// a gendered species takes its form from the member's gender.
TEST(form_names_become_a_species_and_a_held_item)
{
    static const struct {
        const char *label;
        int trainer, member, species, item;
    } cases[] = {
        {"Shardback-Tide", TRAINER_WEN, 0, SPECIES_SHARDBACK, ITEM_TIDE_GEODE},
        {"Loom Weaver-Azure", TRAINER_WEN, 1, SPECIES_LOOM_WEAVER, ITEM_AZURE_SPOOL},
        {"Wick o' Marsh-Resin", TRAINER_WEN, 2, SPECIES_WICK_O_MARSH, ITEM_RESIN_CANDLE},
        {"Cairnling-North", TRAINER_RUFUS, 1, SPECIES_CAIRNLING, ITEM_NORTH_RUNESTONE},
        {"Loom Weaver-Jade @ Loom Sash", TRAINER_SPIRE_MORVEN, 2, SPECIES_LOOM_WEAVER_JADE, ITEM_LOOM_SASH},
        {"Brindlehorn (F)", TRAINER_RUFUS, 0, SPECIES_BRINDLEHORN_DOE, ITEM_NONE},
        {"Marsh Gulper (M)", TRAINER_ROOK_KNIGHT, 2, SPECIES_MARSH_GULPER_BULL, ITEM_NONE},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const struct TrainerBeast *member =
            &gTrainers[DIFFICULTY_NORMAL][cases[i].trainer].party[cases[i].member];
        EXPECT_EQ_IN(cases[i].label, member->species, cases[i].species);
        EXPECT_EQ_IN(cases[i].label, member->heldItem, cases[i].item);
    }
}

// The gender flag shares its byte with the encounter music.
TEST(trainer_name_nickname_and_gender_flag)
{
    const struct Trainer *sela = &gTrainers[DIFFICULTY_NORMAL][TRAINER_SELA];
    EXPECT(same_text(sela->trainerName, "Sela"));
    EXPECT_EQ(sela->encounterMusic_gender, F_TRAINER_FEMALE | TRAINER_ENCOUNTER_MUSIC_BRIGHT_STEP);
    EXPECT(same_text((const char *)sela->party[0].nickname, "Lady Pip"));
    EXPECT(sela->party[1].nickname == 0);

    const struct Trainer *oda = &gTrainers[DIFFICULTY_NORMAL][TRAINER_ODA];
    EXPECT_EQ(oda->encounterMusic_gender, TRAINER_ENCOUNTER_MUSIC_MOUNTAIN_PATH);
    EXPECT(same_text(gTrainers[DIFFICULTY_NORMAL][TRAINER_JUNE_AND_JAY].trainerName, "June & Jay"));
}
