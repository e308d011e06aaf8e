//
// DO NOT MODIFY THIS FILE! It is auto-generated from every_key.party
//
// If you want to modify this file set COMPETITIVE_PARTY_SYNTAX to FALSE
// in include/config/general.h and remove this notice.
// Use sed -i '/^#line/d' '<stdout>' to remove #line markers.
//

#line 1 "every_key.party"

#line 4
#line 14
    // Supplies designated initializers for a table indexed by difficulty and trainer, so it
    // compiles only inside that table's braces. The #line directives make the compiler report
    // positions in every_key.party, and a line without its own directive counts on from the last:
    // .partySize is reported at 15, .poolSize at 16. Fields don't follow source order, so the
    // numbers also step backwards, as from 18 to 15. A directive needs a line to itself, which
    // splits some values: F_TRAINER_FEMALE | 0 spans two lines and equals the flag alone. With a
    // pool, .party holds .poolSize entries, here 4, while .partySize stays 2.
    [DIFFICULTY_HARD][TRAINER_ILSA] =
    {
#line 5
        .trainerName = _("Ilsa \"Ace\""),
#line 6
        .trainerClass = TRAINER_CLASS_ROOK_CASTELLAN,
#line 7
        .trainerPic = TRAINER_PIC_ILSA,
        .encounterMusic_gender =
#line 8
F_TRAINER_FEMALE | 
0,
#line 9
        .items = { ITEM_FULL_TONIC, ITEM_TINCTURE },
#line 10
        .doubleBattle = FALSE,
#line 11
        .aiFlags = AI_FLAG_CAUTIOUS | AI_FLAG_SMART_SWAPS,
#line 12
        .mugshotColor = MUGSHOT_COLOR_PURPLE,
#line 13
        .startingStatus = STARTING_STATUS_RAIN,
#line 16
        .poolRuleIndex = POOL_RULESET_STORM,
#line 17
        .poolPickIndex = POOL_PICK_LOWEST,
#line 18
        .poolPruneIndex = POOL_PRUNE_RANDOM,
#line 15
        .partySize = 2,
        .poolSize = 4,
        .party = (const struct TrainerBeast[])
        {
            {
#line 20
            .nickname = COMPOUND_STRING("Pebbles"),
#line 20
            .species = SPECIES_THORNBUCK,
#line 20
            .gender = TRAINER_BEAST_MALE,
#line 20
            .heldItem = ITEM_SHARP_FANG,
#line 21
            .ev = TRAINER_PARTY_EVS(252, 4, 0, 252, 0, 0),
#line 22
            .iv = TRAINER_PARTY_IVS(10, 11, 12, 15, 13, 31),
#line 23
            .ability = ABILITY_THORN_HIDE,
#line 24
            .lvl = 42,
#line 25
            .ball = ITEM_NIGHT_SPHERE,
#line 26
            .friendship = 0,
#line 27
            .nature = NATURE_BRAVE,
#line 28
            .isShiny = FALSE,
            .overdriveLevel = MAX_OVERDRIVE_LEVEL,
#line 29
            .tags = BEAST_POOL_TAG_LEAD | BEAST_POOL_TAG_ACE_SLOT,
            .moves = {
#line 30
                MOVE_GALE_SLASH,
                MOVE_UP_CUT,
                MOVE_1_000_FISTS,
                MOVE_DOZE,
            },
            },
            {
#line 35
            .species = SPECIES_BRINDLEHORN_DOE,
            .gender = TRAINER_BEAST_RANDOM_GENDER,
#line 38
            .iv = TRAINER_PARTY_IVS(10, 11, 12, 15, 13, 14),
#line 38
            .lvl = 40,
            .nature = NATURE_HARDY,
#line 36
            .overdriveLevel = 5,
            .shouldUseOverdrive = TRUE,
            },
            {
#line 39
            .species = SPECIES_SHARDBACK,
            .gender = TRAINER_BEAST_RANDOM_GENDER,
#line 39
            .heldItem = ITEM_TIDE_GEODE,
#line 42
            .iv = TRAINER_PARTY_IVS(10, 11, 12, 15, 13, 14),
#line 42
            .lvl = 40,
#line 41
            .nature = NATURE_CALM,
            .overdriveLevel = MAX_OVERDRIVE_LEVEL,
#line 40
            .colossusFactor = FALSE,
            .shouldUseOverdrive = TRUE,
            },
            {
#line 43
            .species = SPECIES_ABEL_MOTH,
            .gender = TRAINER_BEAST_RANDOM_GENDER,
#line 45
            .iv = TRAINER_PARTY_IVS(10, 11, 12, 15, 13, 14),
#line 44
            .ability = ABILITY_NONE,
#line 45
            .lvl = 40,
            .nature = NATURE_HARDY,
            .overdriveLevel = MAX_OVERDRIVE_LEVEL,
            },
        },
    },
#line 46
    [DIFFICULTY_NORMAL][PARTNER_OLAF] =
    {
#line 47
        .trainerName = _("Olaf"),
#line 48
        .trainerPic = TRAINER_BACK_PIC_OLAF,
        .encounterMusic_gender =
#line 49
            TRAINER_ENCOUNTER_MUSIC_WIND_CHASE,
        .partySize = 2,
        .party = (const struct TrainerBeast[])
        {
            {
#line 53
            .nickname = COMPOUND_STRING("Olaf's Beast"),
#line 53
            .species = SPECIES_CRAGMAW,
#line 53
            .gender = TRAINER_BEAST_MALE,
#line 55
            .iv = TRAINER_PARTY_IVS(10, 11, 12, 15, 13, 14),
#line 55
            .lvl = 40,
            .nature = NATURE_HARDY,
            .overdriveLevel = MAX_OVERDRIVE_LEVEL,
#line 54
            .auraType = TYPE_ROCK,
            },
            {
#line 56
            .species = SPECIES_VOLTKIT_M,
            .gender = TRAINER_BEAST_RANDOM_GENDER,
#line 58
            .iv = TRAINER_PARTY_IVS(10, 11, 12, 15, 13, 14),
#line 57
            .lvl = 7,
            .nature = NATURE_HARDY,
            .overdriveLevel = MAX_OVERDRIVE_LEVEL,
            .moves = {
#line 58
                MOVE_SPARK_LASH,
            },
            },
        },
    },
#line 200
    [DIFFICULTY_NORMAL][TRAINER_NONE] =
    {
        .encounterMusic_gender =
#line 203
F_TRAINER_FEMALE | 
0,
        .partySize = 0,
        .party = (const struct TrainerBeast[])
        {
        },
    },
