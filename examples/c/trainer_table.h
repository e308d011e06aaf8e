// The game's side of the trainer fragment that rostergen writes, the header a game starts
// from: the structures the fragment's designated initializers fill, with their field
// names; the macros it calls (_() for names, COMPOUND_STRING for nicknames, the IV and EV
// spreads); the gender flag that shares a byte with the encounter music; the overdrive
// level every member gets by default; and the constants that our party sources name. A
// game keeps the structures and macros and declares its own constants; one missing here
// makes gcc fail at the party source's line.
#ifndef TRAINER_TABLE_H
#define TRAINER_TABLE_H

// These widths hold on the console's ARM compiler: 8, 16 and 32 bits. A constant too big for its
// field is cut to the low bits, so a u8 field takes 0 to 255.
typedef unsigned char u8;
typedef unsigned short u16;
typedef unsigned int u32;
// A plain byte, unlike C's _Bool: storing 256 here would leave 0, so store TRUE or FALSE.
typedef u8 bool8;

#define TRUE 1
#define FALSE 0

// Leaves a bare string literal, which can fill a char array such as trainerName in place.
#define _(text) text
// The cast turns the literal's char pointer into the u8 pointer that nickname holds, and still
// counts as a constant in a static initializer.
#define COMPOUND_STRING(text) ((const u8 *)(text))

// The spread macros fill these fields by position, so their order must match the macros'
// parameters; speed comes before the special stats.
struct StatSpread {
    u8 hp, attack, defense, speed, spAttack, spDefense;
};

// Expands to a brace list, which works as an initializer but not in an assignment. For example,
// (4, 252, 0, 252, 0, 0) gives hp 4, attack 252 and speed 252.
#define TRAINER_PARTY_EVS(hp, atk, def, speed, spatk, spdef)                                                 \
    {                                                                                                        \
        hp, atk, def, speed, spatk, spdef                                                                    \
    }
#define TRAINER_PARTY_IVS(hp, atk, def, speed, spatk, spdef)                                                 \
    {                                                                                                        \
        hp, atk, def, speed, spatk, spdef                                                                    \
    }

#define MAX_OVERDRIVE_LEVEL 10
// Bit 7, value 128, leaves 0 to 127 for the music. A female trainer with
// TRAINER_ENCOUNTER_MUSIC_SOFT_BELL, which is 5, stores 128 | 5 = 133.
#define F_TRAINER_FEMALE (1 << 7)

// Female is 0, so a member initialized without a gender reads as female, not as random.
enum {
    TRAINER_BEAST_FEMALE,
    TRAINER_BEAST_MALE,
    TRAINER_BEAST_RANDOM_GENDER,
};

// One party member. Fields that an initializer leaves out become zero, so the zero value of each
// constant list below acts as that field's fallback.
struct TrainerBeast {
    // Null when the member has no nickname; test it before reading the text.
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
    // Zero is a level of its own here, so the default of MAX_OVERDRIVE_LEVEL has to be written out
    // for each member.
    u8 overdriveLevel;
    bool8 colossusFactor;
    bool8 shouldUseOverdrive;
    u8 auraType;
    // A mask of BEAST_POOL_TAG values, 0 for a member with no tag.
    u32 tags;
    // Slots fill from the front, and a member with three moves has MOVE_NONE in moves[3].
    u16 moves[4];
};

struct Trainer {
    // Room for 11 characters and the terminator. C accepts a 12-character literal here but drops
    // the terminator, and code that reads up to it would run on into the next fields.
    char trainerName[12];
    u8 trainerClass;
    u8 trainerPic;
    // Mask with F_TRAINER_FEMALE for the gender, and clear that bit before using the rest as the
    // music.
    u8 encounterMusic_gender;
    u16 items[4];
    bool8 doubleBattle;
    u32 aiFlags;
    u8 mugshotColor;
    u8 startingStatus;
    u8 poolRuleIndex;
    u8 poolPickIndex;
    u8 poolPruneIndex;
    // How many members go into battle. For a pool trainer this is less than the length of party:
    // the tourney patron has partySize 3 and poolSize 5.
    u8 partySize;
    u8 poolSize;
    // Points to an array kept outside this structure, with no length of its own. Bound a walk by
    // partySize, or by poolSize for a pool; with partySize 0 there may be nothing to point at.
    const struct TrainerBeast *party;
};

// Difficulties: the first index of the table.
enum {
    // The numbers don't rise with difficulty: hard is 1 and normal is 2, so compare them for
    // equality only.
    DIFFICULTY_EASY,
    DIFFICULTY_HARD,
    DIFFICULTY_NORMAL,
    // Must stay last, since it gives the table its number of rows, 3.
    DIFFICULTY_COUNT,
};

// Trainers: the second index of the table.
enum {
    // Index 0 is a real entry of the table, with a partySize of 0.
    TRAINER_NONE,
    PARTNER_NIKO,
    PARTNER_OLAF,
    TRAINER_BESS,
    TRAINER_CALLA,
    TRAINER_CRAGWALKER_BRAM,
    TRAINER_CROWN_ISOLDE,
    TRAINER_DUO_ROOK_PAWNS,
    TRAINER_GRIT,
    TRAINER_HALLMASTER_BRISA,
    TRAINER_HERMIT_ORIN,
    TRAINER_HOLT,
    TRAINER_ILSA,
    TRAINER_JUNE_AND_JAY,
    TRAINER_KESTREL,
    TRAINER_MARA,
    TRAINER_MILKMAID_ENID,
    TRAINER_NIKO,
    TRAINER_ODA,
    TRAINER_PIA,
    TRAINER_ROOK_KNIGHT,
    TRAINER_RUFUS,
    TRAINER_SELA,
    TRAINER_SIBLINGS_NEL_AND_NIX,
    TRAINER_SPIRE_MORVEN,
    TRAINER_STABLE_BOY_BEN,
    TRAINER_TOMAS,
    TRAINER_TOURNEY_PATRON,
    TRAINER_WEN,
    // Must stay last: it is the length of each row, 29 with TRAINER_NONE and the partners counted.
    TRAINERS_COUNT,
};

// Trainer classes.
enum {
    TRAINER_CLASS_NONE,
    TRAINER_CLASS_ARCHIVIST,
    TRAINER_CLASS_CONTENDER,
    TRAINER_CLASS_CRAGWALKER,
    TRAINER_CLASS_CROWNHOLDER,
    TRAINER_CLASS_CURIO_TRADER,
    TRAINER_CLASS_FALCONER,
    TRAINER_CLASS_HALLMASTER,
    TRAINER_CLASS_HERDER,
    TRAINER_CLASS_HERMIT,
    TRAINER_CLASS_MILKMAID,
    TRAINER_CLASS_NETCASTER,
    TRAINER_CLASS_PATRON,
    TRAINER_CLASS_RAMBLER,
    TRAINER_CLASS_RELIC_DIGGER,
    TRAINER_CLASS_ROOK_CASTELLAN,
    TRAINER_CLASS_ROOK_KNIGHT,
    TRAINER_CLASS_ROOK_PAWN,
    TRAINER_CLASS_SIBLINGS,
    TRAINER_CLASS_SOCIALITE,
    TRAINER_CLASS_SPIRE_KEEPER,
    TRAINER_CLASS_STABLE_BOY,
    TRAINER_CLASS_TRAILGUARD,
};

// Trainer pictures, front and back.
enum {
    // There is no empty picture: 0 is the archivist, which an entry without a picture would show.
    TRAINER_PIC_ARCHIVIST,
    TRAINER_PIC_CONTENDER_NIKO,
    TRAINER_PIC_CRAGWALKER,
    TRAINER_PIC_CROWNHOLDER_ISOLDE,
    TRAINER_PIC_CURIO_TRADER,
    TRAINER_PIC_FALCONER,
    TRAINER_PIC_HALLMASTER_BRISA,
    TRAINER_PIC_HERDER_F,
    TRAINER_PIC_HERMIT,
    TRAINER_PIC_ILSA,
    TRAINER_PIC_MILKMAID,
    TRAINER_PIC_NETCASTER,
    TRAINER_PIC_PATRON,
    TRAINER_PIC_RAMBLER,
    TRAINER_PIC_RELIC_DIGGER,
    TRAINER_PIC_ROOK_KNIGHT_VARN,
    TRAINER_PIC_ROOK_PAWNS,
    TRAINER_PIC_ROOK_PAWN_M,
    TRAINER_PIC_SIBLINGS,
    TRAINER_PIC_SOCIALITE,
    TRAINER_PIC_SPIRE_KEEPER_MORVEN,
    TRAINER_PIC_STABLE_BOY,
    TRAINER_PIC_TRAILGUARD_M,
    // Back pictures continue the front ones' numbering, from 23, so both kinds fit the same u8
    // field without clashing.
    TRAINER_BACK_PIC_NIKO,
    TRAINER_BACK_PIC_OLAF,
};

// Encounter music; shares its byte with F_TRAINER_FEMALE.
enum {
    // Values must stay below 128 to keep clear of the gender bit; the last one here is 11.
    TRAINER_ENCOUNTER_MUSIC_BRIGHT_STEP,
    TRAINER_ENCOUNTER_MUSIC_CROWN_DUEL,
    TRAINER_ENCOUNTER_MUSIC_HALL_DUEL,
    TRAINER_ENCOUNTER_MUSIC_MOUNTAIN_PATH,
    TRAINER_ENCOUNTER_MUSIC_OLD_FRIENDS,
    TRAINER_ENCOUNTER_MUSIC_SOFT_BELL,
    TRAINER_ENCOUNTER_MUSIC_SPIRE_CLIMB,
    TRAINER_ENCOUNTER_MUSIC_STABLE_YARD,
    TRAINER_ENCOUNTER_MUSIC_TEAM_ROOK,
    TRAINER_ENCOUNTER_MUSIC_TIDE_SONG,
    TRAINER_ENCOUNTER_MUSIC_WAR_DRUM,
    TRAINER_ENCOUNTER_MUSIC_WIND_CHASE,
};

// Items, balls included.
enum {
    // Zero marks an empty slot, both in a trainer's items and in a member's heldItem.
    ITEM_NONE,
    ITEM_AZURE_SPOOL,
    ITEM_BRINE_PEARL,
    ITEM_DAMSON_SEED,
    ITEM_EVER_FROST_SHARD,
    ITEM_FOX_MASK,
    ITEM_FULL_TONIC,
    ITEM_GALA_SPHERE,
    ITEM_GRAND_SALVE,
    ITEM_HARD_SHELL,
    ITEM_HEART_SPHERE,
    ITEM_HOOKED_TALON,
    ITEM_KILN_COAL,
    ITEM_LOOM_SASH,
    ITEM_MOSS_GEODE,
    ITEM_NIGHT_SPHERE,
    ITEM_NORTH_RUNESTONE,
    ITEM_QUINCE_SEED,
    ITEM_RESIN_CANDLE,
    ITEM_SHARP_FANG,
    ITEM_SNACK_POUCH,
    ITEM_STATIC_COIL,
    ITEM_SWIFT_SPHERE,
    ITEM_TANSY_SEED,
    ITEM_TIDE_GEODE,
    ITEM_TINCTURE,
    ITEM_TONIC,
    ITEM_VERDANT_BUD,
    ITEM_WRAITH_RIBBON,
    ITEM_ZENITH_RUNESTONE,
};

// AI flags combine as a mask.
enum {
    // Each flag needs a bit of its own: AI_FLAG_AVOID_DUDS | AI_FLAG_GO_FOR_KNOCKOUT is 1 | 4 = 5.
    // The u32 aiFlags has room for 32.
    AI_FLAG_AVOID_DUDS = 1u << 0,
    AI_FLAG_CAUTIOUS = 1u << 1,
    AI_FLAG_GO_FOR_KNOCKOUT = 1u << 2,
    AI_FLAG_PAIR_TACTICS = 1u << 3,
    AI_FLAG_PRIME_EARLY = 1u << 4,
    AI_FLAG_SMART_SWAPS = 1u << 5,
    AI_FLAG_SWAP_WISELY = 1u << 6,
    AI_FLAG_WEIGH_OPTIONS = 1u << 7,
};

// Mugshot colours.
enum {
    MUGSHOT_COLOR_BLUE,
    MUGSHOT_COLOR_GREEN,
    MUGSHOT_COLOR_PURPLE,
    MUGSHOT_COLOR_RED,
    MUGSHOT_COLOR_YELLOW,
};

// Starting battle statuses.
enum {
    STARTING_STATUS_MOSSY_GROUND,
    STARTING_STATUS_RAIN,
    STARTING_STATUS_SUNNY,
};

// Pool rule sets, pick functions and prunes.
enum {
    // The three groups share one numbering, so the first pick function is 2 and the prune is 4,
    // though each group goes into a field of its own.
    POOL_RULESET_STORM,
    POOL_RULESET_STORM_PAIRS,
    POOL_PICK_LOWEST,
    POOL_PICK_LOWEST_LEVEL,
    POOL_PRUNE_RANDOM,
};

// Species.
enum {
    SPECIES_NONE,
    SPECIES_ABEL_MOTH,
    SPECIES_ASHWING,
    // Gendered forms are separate species, chosen by the member's gender.
    SPECIES_BRINDLEHORN_BUCK,
    SPECIES_BRINDLEHORN_DOE,
    SPECIES_CAIRNLING,
    SPECIES_CINDERHORN,
    SPECIES_CRAGMAW,
    SPECIES_DEWDRAKE,
    SPECIES_DUSKMOTH,
    SPECIES_EMBERWISP,
    SPECIES_FLINTMOLE,
    SPECIES_FROSTQUILL,
    SPECIES_GALEHAWK,
    SPECIES_GLIMMERFIN,
    SPECIES_IRONCRAB,
    SPECIES_LANTERNKIN_LADY,
    SPECIES_LOOM_WEAVER,
    SPECIES_LOOM_WEAVER_JADE,
    SPECIES_MARSH_GULPER_BULL,
    SPECIES_MASQUERINE,
    SPECIES_MOSSLING,
    SPECIES_ORCHARD_GOLEM,
    SPECIES_PEBBLIT,
    SPECIES_QUILLFEN_DRAKE,
    SPECIES_QUILLFEN_HEN,
    SPECIES_REEDFOX,
    SPECIES_SHARDBACK,
    SPECIES_SUNPETAL,
    SPECIES_THORNBUCK,
    SPECIES_TIDECALLER,
    SPECIES_TORVEK_SIRE,
    SPECIES_VOLTKIT_M,
    SPECIES_VOLTMIRE,
    SPECIES_WICK_O_MARSH,
};

// Abilities.
enum {
    ABILITY_NONE,
    ABILITY_CHARGED_FUR,
    ABILITY_DRIFT_SHROUD,
    ABILITY_FLAME_DRINKER,
    ABILITY_GLARE_DOWN,
    ABILITY_HAWK_SIGHT,
    ABILITY_KINDLE_HEART,
    ABILITY_ORCHARD_YIELD,
    ABILITY_RAIN_GLIDE,
    ABILITY_ROOTSWELL,
    ABILITY_STONE_SKIN,
    ABILITY_SUNSAP,
    ABILITY_THORN_HIDE,
};

// Natures.
enum {
    // Zero is a real nature, so a member initialized without one is adamant.
    NATURE_ADAMANT,
    NATURE_BOLD,
    NATURE_BRAVE,
    NATURE_CALM,
    NATURE_HARDY,
    NATURE_IMPISH,
    NATURE_JOLLY,
    NATURE_MODEST,
    NATURE_TIMID,
};

// Types.
enum {
    TYPE_GHOST,
    TYPE_ICE,
    TYPE_ROCK,
    TYPE_WATER,
};

// Pool tags combine as a mask.
enum {
    // A member can carry several tags at once, so test one with & rather than ==.
    BEAST_POOL_TAG_ACE = 1u << 0,
    BEAST_POOL_TAG_ACE_SLOT = 1u << 1,
    BEAST_POOL_TAG_LEAD = 1u << 2,
    BEAST_POOL_TAG_STORM_CALLER = 1u << 3,
    BEAST_POOL_TAG_STORM_RIDER = 1u << 4,
    BEAST_POOL_TAG_SUPPORT = 1u << 5,
};

// Moves.
enum {
    // Must stay 0, so that move slots left out of an initializer read as empty.
    MOVE_NONE,
    MOVE_1_000_FISTS,
    MOVE_ARC_SWAP,
    MOVE_BEAK_TAP,
    MOVE_BLADE_FROND,
    MOVE_BOG_SPATTER,
    MOVE_COAL_SPIT,
    MOVE_DAZE_GLOW,
    MOVE_DIG_CLAW,
    MOVE_DOE_EYES,
    MOVE_DOZE,
    MOVE_DUST_CLOUD,
    MOVE_EMBER_PECK,
    MOVE_FIN_SLAP,
    MOVE_FLAME_RAM,
    MOVE_FLICKER,
    MOVE_FLOP,
    MOVE_FROND_GALE,
    MOVE_GALE_SLASH,
    MOVE_GLOOM_ORB,
    MOVE_GLOWER,
    MOVE_GNASH,
    MOVE_GRIND_JAW,
    MOVE_GROUND_HEAVE,
    MOVE_GRUMBLE,
    MOVE_HAIL_CALL,
    MOVE_HIT_AND_GO,
    MOVE_HONEY_WAFT,
    MOVE_HOOF_DROP,
    MOVE_HORN_RUSH,
    MOVE_HUNKER,
    MOVE_ICE_NEEDLE,
    MOVE_IRON_BUTT,
    MOVE_JEER,
    MOVE_LEAF_DART,
    MOVE_MIND_LANCE,
    MOVE_MUSCLE_SET,
    MOVE_NEST_DOWN,
    MOVE_NUMB_PULSE,
    MOVE_PINCER_LOCK,
    MOVE_PINCER_SLAM,
    MOVE_PIT_VOLLEY,
    MOVE_PLUME_SWIRL,
    MOVE_QUICK_DIVE,
    MOVE_QUILL_JAB,
    MOVE_RAIN_CALL,
    MOVE_ROCK_TOSS,
    MOVE_SAP_TETHER,
    MOVE_SCREE_TRAP,
    MOVE_SHELL_GUARD,
    MOVE_SILK_SNARE,
    MOVE_SILT_FLING,
    MOVE_SKULL_KNOCK,
    MOVE_SPARK_LASH,
    MOVE_STIFFEN,
    MOVE_STONE_WARD,
    MOVE_SUNLANCE,
    MOVE_SUN_CALL,
    MOVE_TAIL_WAG,
    MOVE_TIDAL_SURGE,
    MOVE_TRICK_JAB,
    MOVE_TUMBLE,
    MOVE_UP_CUT,
    MOVE_VINE_LASH,
    MOVE_WATER_JET,
    MOVE_WILL_FLICKER,
    MOVE_WING_DRAFT,
    MOVE_WYRM_HUFF,
};

// The table, filled by the fragment in trainer_table.c.
extern const struct Trainer gTrainers[DIFFICULTY_COUNT][TRAINERS_COUNT];

#endif
