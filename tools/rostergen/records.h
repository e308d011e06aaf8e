// The parse result handed from the parser to the emitter. Plain records; text fields
// borrow from the source buffer or static text. A *_line of 0 means "not given".
#pragma once

#include <cstddef>
#include <cstdint>

#include "cursor.h"

// Stat spreads are indexed in this order everywhere except in the C output.
enum Stat { STAT_HP, STAT_ATK, STAT_DEF, STAT_SPATK, STAT_SPDEF, STAT_SPEED, NUM_STATS };

// Gender codes.
enum { GENDER_NONE = 0, GENDER_MALE = 1, GENDER_FEMALE = 2 };

constexpr int32_t MAX_PARTY = 255;
constexpr int32_t MAX_MOVES = 4;
constexpr int32_t MAX_ITEMS = 4;
constexpr int32_t MAX_AI_FLAGS = 32;
constexpr int32_t MAX_TAGS = 32;

struct Critter {
    String nickname;
    String species;
    int32_t gender;
    String item;
    int32_t header_line;
    int32_t evs[NUM_STATS];
    int32_t evs_line;
    int32_t ivs[NUM_STATS];
    int32_t ivs_line;
    String ability;
    int32_t ability_line;
    int32_t level;
    int32_t level_line;
    String ball;
    int32_t ball_line;
    int32_t happiness;
    int32_t happiness_line;
    String nature;
    int32_t nature_line;
    bool shiny;
    int32_t shiny_line;
    int32_t overdrive_level;
    int32_t overdrive_level_line;
    bool colossus;
    int32_t colossus_line;
    String aura_type;
    int32_t aura_type_line;
    String moves[MAX_MOVES];
    int32_t moves_n;
    int32_t moves_line;
    // Few members have tags: an inline list of MAX_TAGS would add 512 bytes to every
    // member, so the list lives in the parse's name blocks (see NameBlock).
    String *tags;
    int32_t tags_n;
    int32_t tags_line;
};

// The long name lists (a trainer's AI flags, a member's tags), a few dozen names at most
// each, are carved from blocks that never move, so a record's pointer to its list
// stays valid while the record pools are grown. A block fills one huge page (2 MiB),
// so that a large source's lists do not fault in 4 KiB at a time (see big_block.h).
struct NameBlock {
    NameBlock *next;
    int32_t used;
    String names[(1 << 17) - 1];
};

struct Trainer {
    String id;
    int32_t id_line;
    // In the parse's name blocks, as a member's tags: inline, the list would more than
    // double the size of every trainer.
    String *ai_flags;
    int32_t ai_flags_n;
    int32_t ai_flags_line;
    String items[MAX_ITEMS];
    int32_t items_n;
    int32_t items_line;
    String trainer_class;
    int32_t trainer_class_line;
    String music;
    int32_t music_line;
    int32_t gender;
    int32_t gender_line;
    String pic;
    int32_t pic_line;
    String name;
    int32_t name_line;
    bool double_battle;
    int32_t double_battle_line;
    // The party lives in Parsed::critters, so a trainer costs only what its members do:
    // members party_first .. party_first + party_n - 1, at most MAX_PARTY of them.
    int32_t party_first;
    int32_t party_n;
    String mugshot;
    int32_t mugshot_line;
    String starting_status;
    int32_t starting_status_line;
    String difficulty;
    int32_t difficulty_line;
    int32_t party_size;
    int32_t party_size_line;
    String pool_rules;
    int32_t pool_rules_line;
    String pool_pick_functions;
    int32_t pool_pick_functions_line;
    String pool_prune;
    int32_t pool_prune_line;
};

struct Parsed {
    const Source *source;
    Trainer *trainers;  // kept trainers in source order; owned, grown by doubling
    int32_t trainers_n;
    Critter *critters;  // party members of the kept trainers, in source order; owned
    int32_t critters_n;
    NameBlock *name_blocks;  // the block name lists are carved from, then the full ones; owned
    int32_t ivs[NUM_STATS];  // default IVs, 31 each until the ivs pragma
    int32_t ivs_line;
    bool ivs_explicit;
    int32_t level;  // default level, 100 until the level pragma
    int32_t level_line;
    bool level_explicit;
    size_t unallocated;  // bytes a record pool could not get, which ended the parse; 0 if none
};

inline const Critter *party_of(const Parsed &parsed, const Trainer &trainer)
{
    return parsed.critters + trainer.party_first;
}
