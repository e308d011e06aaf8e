// How hard moves hit: the type chart and the damage formula.
#include "battle.h"
#include "test.h"

TEST(battle_types_beat_their_prey)
{
    EXPECT_EQ(type_effectiveness(TYPE_WATER, TYPE_FIRE), 200);
    EXPECT_EQ(type_effectiveness(TYPE_FIRE, TYPE_GRASS), 200);
    EXPECT_EQ(type_effectiveness(TYPE_GRASS, TYPE_ROCK), 200);
    EXPECT_EQ(type_effectiveness(TYPE_ROCK, TYPE_FLYING), 200);
}

TEST(battle_types_resist_themselves_and_their_prey)
{
    EXPECT_EQ(type_effectiveness(TYPE_WATER, TYPE_WATER), 50);
    EXPECT_EQ(type_effectiveness(TYPE_FIRE, TYPE_WATER), 50);
    EXPECT_EQ(type_effectiveness(TYPE_FLYING, TYPE_ROCK), 50);
    EXPECT_EQ(type_effectiveness(TYPE_NORMAL, TYPE_NORMAL), 100);
    EXPECT_EQ(type_effectiveness(TYPE_NORMAL, TYPE_ROCK), 100);
}

TEST(battle_damage_grows_with_level)
{
    int previous = 0;
    for (int level = 5; level <= 50; level += 5) {
        int damage = move_damage(level, SPECIES_CINDERFOX, MOVE_PINCH, SPECIES_REEDFIN);
        EXPECT(damage > previous);
        previous = damage;
    }
}

TEST(battle_super_effective_hits_harder)
{
    // Ember Nip from a Cinderfox, its own type: on a flying Glowmoth, which takes fire
    // neutrally, and on a grass Briarbat, which takes it double through a sturdier defence.
    int neutral = move_damage(20, SPECIES_CINDERFOX, MOVE_EMBER_NIP, SPECIES_GLOWMOTH);
    int doubled = move_damage(20, SPECIES_CINDERFOX, MOVE_EMBER_NIP, SPECIES_BRIARBAT);
    EXPECT_EQ(neutral, 25);
    EXPECT_EQ(doubled, 38);
}

TEST(battle_every_move_with_power_does_damage)
{
    for (int move = MOVE_PINCH; move < MOVE_COUNT; move++)
        for (int defender = SPECIES_TIDECRAB; defender < SPECIES_COUNT; defender++)
            EXPECT(move_damage(1, SPECIES_GLOWMOTH, move, defender) >= 1);
    EXPECT_EQ(move_damage(50, SPECIES_PEBBLIT, MOVE_NONE, SPECIES_GLOWMOTH), 0);
}
