// The trainer table that rostergen's fragment fills: the structures with the field names it
// writes, the macros it calls, and the constants our party source names. A name the source
// uses and this header lacks makes gcc fail at the party source's line.
#ifndef TRAINER_TABLE_H
#define TRAINER_TABLE_H

#include "creatures.h"

typedef unsigned int u32;
typedef u8 bool8;

#define TRUE 1
#define FALSE 0

// Trainer names are written as _("Marlo"), nicknames as COMPOUND_STRING("Beacon").
#define _(text) text
#define COMPOUND_STRING(text) ((const u8 *)(text))

// EVs and IVs are written in the order HP, Atk, Def, Spe, SpA, SpD.
struct StatSpread {
    u8 hp, attack, defense, speed, spAttack, spDefense;
};
// clang-format off
#define TRAINER_PARTY_EVS(hp, atk, def, speed, spatk, spdef) {hp, atk, def, speed, spatk, spdef}
#define TRAINER_PARTY_IVS(hp, atk, def, speed, spatk, spdef) {hp, atk, def, speed, spatk, spdef}
// clang-format on

// A member without an Overdrive Level gets MAX_OVERDRIVE_LEVEL.
#define MAX_OVERDRIVE_LEVEL 10
// A female trainer's flag, ORed into the encounter music's byte.
#define F_TRAINER_FEMALE (1 << 7)

enum { TRAINER_BEAST_FEMALE, TRAINER_BEAST_MALE, TRAINER_BEAST_RANDOM_GENDER };

struct TrainerBeast {
    const u8 *nickname;
    u16 species;
    u8 gender;
    u16 heldItem;
    struct StatSpread ev;
    struct StatSpread iv;
    u16 ability;
    u8 lvl;
    u16 ball;
    u8 friendship;
    u8 nature;
    bool8 isShiny;
    u8 overdriveLevel;
    bool8 colossusFactor;
    bool8 shouldUseOverdrive;
    u8 auraType;
    u32 tags;
    u16 moves[4];
};

struct Trainer {
    char trainerName[12];
    u8 trainerClass;
    u8 trainerPic;
    u8 encounterMusic_gender;
    u16 items[4];
    bool8 doubleBattle;
    u32 aiFlags;
    u8 mugshotColor;
    u8 startingStatus;
    u8 poolRuleIndex;
    u8 poolPickIndex;
    u8 poolPruneIndex;
    u8 partySize;
    u8 poolSize;
    const struct TrainerBeast *party;
};

enum { DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_COUNT };

enum { TRAINER_NONE, TRAINER_MARLO, TRAINER_SOLENNE, TRAINER_KEEPER_AUD, TRAINERS_COUNT };

enum { TRAINER_CLASS_NONE, TRAINER_CLASS_ANGLER, TRAINER_CLASS_LAMPLIGHTER, TRAINER_CLASS_LIGHTHOUSE_KEEPER };

enum { TRAINER_PIC_ANGLER, TRAINER_PIC_LAMPLIGHTER, TRAINER_PIC_LIGHTHOUSE_KEEPER };

enum {
    TRAINER_ENCOUNTER_MUSIC_NONE,
    TRAINER_ENCOUNTER_MUSIC_SEA_BREEZE,
    TRAINER_ENCOUNTER_MUSIC_LANTERN_WALK,
    TRAINER_ENCOUNTER_MUSIC_BEACON,
};

enum { ITEM_NONE, ITEM_TONIC, ITEM_ORAN_SEED };

enum { NATURE_HARDY, NATURE_ADAMANT, NATURE_TIMID };

#define AI_FLAG_CHECK_BAD_MOVE (1 << 0)
#define AI_FLAG_TRY_TO_FAINT (1 << 1)

extern const struct Trainer gTrainers[DIFFICULTY_COUNT][TRAINERS_COUNT];

#endif
