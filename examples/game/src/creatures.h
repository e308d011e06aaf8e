// The species and moves of the game, and the types that decide how well a move hits.
#ifndef CREATURES_H
#define CREATURES_H

typedef unsigned char u8;
typedef unsigned short u16;

enum Type { TYPE_NORMAL, TYPE_FIRE, TYPE_WATER, TYPE_GRASS, TYPE_ROCK, TYPE_FLYING, TYPE_COUNT };

enum {
    SPECIES_NONE,
    SPECIES_TIDECRAB,
    SPECIES_REEDFIN,
    SPECIES_CINDERFOX,
    SPECIES_GLOWMOTH,
    SPECIES_PEBBLIT,
    SPECIES_BRIARBAT,
    SPECIES_COUNT,
};

enum {
    MOVE_NONE,
    MOVE_PINCH,
    MOVE_SPLASH_JAB,
    MOVE_EMBER_NIP,
    MOVE_GUST,
    MOVE_VINE_SNAP,
    MOVE_PEBBLE_SHOT,
    MOVE_COUNT,
};

struct SpeciesInfo {
    u8 type;
    u8 baseAttack;
    u8 baseDefense;
};

struct MoveInfo {
    u8 type;
    u8 power;
};

extern const struct SpeciesInfo gSpeciesInfo[SPECIES_COUNT];
extern const struct MoveInfo gMoveInfo[MOVE_COUNT];

#endif
