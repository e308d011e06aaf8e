/*
 * Works out damage in whole numbers from the species and move tables and a chart of strong
 * matchups. move_damage looks up power, attack and defense, then scales the result by the
 * percentage from type_effectiveness. Indexes aren't checked, so callers must pass valid
 * constants.
 */
#include "battle.h"

// Defense is a divisor in move_damage, so even SPECIES_NONE has 1.
const struct SpeciesInfo gSpeciesInfo[SPECIES_COUNT] = {
    [SPECIES_NONE] = {TYPE_NORMAL, 0, 1},       [SPECIES_TIDECRAB] = {TYPE_WATER, 60, 80},
    [SPECIES_REEDFIN] = {TYPE_WATER, 55, 50},   [SPECIES_CINDERFOX] = {TYPE_FIRE, 70, 45},
    [SPECIES_GLOWMOTH] = {TYPE_FLYING, 45, 40}, [SPECIES_PEBBLIT] = {TYPE_ROCK, 65, 90},
    [SPECIES_BRIARBAT] = {TYPE_GRASS, 60, 55},
};

const struct MoveInfo gMoveInfo[MOVE_COUNT] = {
    [MOVE_NONE] = {TYPE_NORMAL, 0},       [MOVE_PINCH] = {TYPE_NORMAL, 40},
    [MOVE_SPLASH_JAB] = {TYPE_WATER, 45}, [MOVE_EMBER_NIP] = {TYPE_FIRE, 45},
    [MOVE_GUST] = {TYPE_FLYING, 40},      [MOVE_VINE_SNAP] = {TYPE_GRASS, 50},
    [MOVE_PEBBLE_SHOT] = {TYPE_ROCK, 50},
};

// Rows attack, columns defend; a cell not written is neutral.
static const u8 strong[TYPE_COUNT][TYPE_COUNT] = {
    [TYPE_FIRE] = {[TYPE_GRASS] = 1},
    [TYPE_WATER] = {[TYPE_FIRE] = 1, [TYPE_ROCK] = 1},
    [TYPE_GRASS] = {[TYPE_WATER] = 1, [TYPE_ROCK] = 1},
    [TYPE_ROCK] = {[TYPE_FIRE] = 1, [TYPE_FLYING] = 1},
    [TYPE_FLYING] = {[TYPE_GRASS] = 1},
};

int type_effectiveness(int attack, int defend)
{
    if (strong[attack][defend])
        return 200;
    // A type resists itself and whatever it is strong against.
    if (attack != TYPE_NORMAL && (attack == defend || strong[defend][attack]))
        return 50;
    return 100;
}

int move_damage(int level, int attacker, int move, int defender)
{
    const struct MoveInfo *info = &gMoveInfo[move];
    // Without this return, the constant 2 added below would let a powerless move do damage.
    if (info->power == 0)
        return 0;
    // Multiplying first limits rounding loss. Level 20 Cinderfox, Ember Nip on Glowmoth: 10 * 45 *
    // 70 / 40 / 50 + 2 = 17, then 25 with the own-type bonus.
    int base = (2 * level / 5 + 2) * info->power * gSpeciesInfo[attacker].baseAttack /
                   gSpeciesInfo[defender].baseDefense / 50 +
               2;
    // The attacker's own type hits half again as hard.
    if (info->type == gSpeciesInfo[attacker].type)
        base = base * 3 / 2;
    int damage = base * type_effectiveness(info->type, gSpeciesInfo[defender].type) / 100;
    return damage > 0 ? damage : 1;
}
