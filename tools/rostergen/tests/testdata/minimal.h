//
// DO NOT MODIFY THIS FILE! It is auto-generated from minimal.party
//
// If you want to modify this file set COMPETITIVE_PARTY_SYNTAX to FALSE
// in include/config/general.h and remove this notice.
// Use sed -i '/^#line/d' '<stdout>' to remove #line markers.
//

#line 1 "minimal.party"

#line 3
    [DIFFICULTY_NORMAL][TRAINER_ODA] =
    {
#line 4
        .trainerName = _("Oda"),
#line 5
        .trainerPic = TRAINER_PIC_CRAGWALKER,
        .encounterMusic_gender =
0,
        .partySize = 1,
        .party = (const struct TrainerBeast[])
        {
            {
#line 7
            .species = SPECIES_FLINTMOLE,
            .gender = TRAINER_BEAST_RANDOM_GENDER,
#line 7
            .heldItem = ITEM_TANSY_SEED,
#line 8
            .iv = TRAINER_PARTY_IVS(31, 31, 31, 31, 31, 31),
#line 8
            .lvl = 5,
            .nature = NATURE_HARDY,
            .overdriveLevel = MAX_OVERDRIVE_LEVEL,
            .moves = {
#line 8
                MOVE_DIG_CLAW,
                MOVE_ROCK_TOSS,
            },
            },
        },
    },
