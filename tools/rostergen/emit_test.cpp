/*
 * Checks the emitter by comparing its generated text with whole expected strings. Tests build
 * Trainer and Critter records by hand, without the parse, and pass them through fragment, which
 * runs fprint_trainers into memory; block narrows the result to what follows the banner, and
 * member narrows it further to one party member. The plain_ builders and the plain_ expected texts
 * describe the same records, so their line numbers and names must change together. Each record
 * field travels with a source line number, and much of the expected output turns on whether that
 * number is zero.
 */
#include "emit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Wraps a C string without counting its terminator. strlen stops at the first NUL, so a text that
// contains one cannot be made here.
String S(const char *s)
{
    return String{s, int32_t(strlen(s))};
}

// Name, text and text length. The text is empty because the expected output takes only the name
// from the source; every line number comes from the records instead.
const Source source{"trainers.party", "", 0};

// Must match byte for byte, since block both compares it and cuts by its length. The source name
// stands in the first comment and in the #line literal, the output name only in the sed hint.
const char banner[] =
    "//\n"
    "// DO NOT MODIFY THIS FILE! It is auto-generated from trainers.party\n"
    "//\n"
    "// If you want to modify this file set COMPETITIVE_PARTY_SYNTAX to FALSE\n"
    "// in include/config/general.h and remove this notice.\n"
    "// Use sed -i '/^#line/d' 'out/trainers.h' to remove #line markers.\n"
    "//\n"
    "\n"
    "#line 1 \"trainers.party\"\n"
    "\n";

// Runs the emitter over both pools and returns everything it wrote. The vectors are taken by value
// so that braced lists can be passed, and they live until the return, which matters because Parsed
// only points at their elements. The party ranges inside the trainers are used as given; block is
// the variant that sets them.
std::string fragment(std::vector<Trainer> trainers, std::vector<Critter> critters,
                     const char *output_name = "out/trainers.h", const Source *from = &source)
{
    Parsed parsed{};
    parsed.source = from;
    parsed.trainers = trainers.data();
    parsed.trainers_n = int32_t(trainers.size());
    parsed.critters = critters.data();
    parsed.critters_n = int32_t(critters.size());

    // open_memstream allocates the buffer and stores its address and size through these pointers.
    // They can be relied on only after a flush or close, so fclose has to come before the string
    // is built, and the caller must free the buffer.
    char *data = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&data, &size);
    fprint_trainers(f, output_name, &parsed);
    fclose(f);
    // Built with an explicit size, so a NUL byte in the output would show up in the comparison
    // instead of cutting it short.
    std::string out(data, size);
    free(data);
    return out;
}

// The output after the banner, for one trainer and its members.
std::string block(const Trainer &trainer, std::vector<Critter> party = {})
{
    // Works on a copy so that the party range can be overwritten: whatever party_first and party_n
    // the caller set is replaced by the whole of party. A test of the range itself has to call
    // fragment.
    Trainer t = trainer;
    t.party_first = 0;
    t.party_n = int32_t(party.size());
    std::string out = fragment({t}, party);
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. After a
    // mismatch the test goes on, and output shorter than the banner makes the substr below throw.
    EXPECT_EQ(out.substr(0, strlen(banner)), banner);
    return out.substr(strlen(banner));
}

// A trainer with the two mandatory keys, the way the parse leaves it.
Trainer plain_trainer(const char *id = "TRAINER_ODA")
{
    // Zeroing matters: a field whose line stays 0 counts as not given, so the optional fields are
    // missing from the output until a test sets their lines.
    Trainer t{};
    t.id = S(id);
    t.id_line = 3;
    t.name = S("Oda");
    t.name_line = 4;
    t.pic = S("Cragwalker");
    t.pic_line = 5;
    return t;
}

// A member given by its species alone, with the defaults the parse fills in.
Critter plain_critter(int32_t line = 8)
{
    // Everything not set below stays zero, including the lines of the nature and the Overdrive
    // level, and the expected block then shows NATURE_HARDY and MAX_OVERDRIVE_LEVEL without a
    // #line of their own.
    Critter c{};
    c.species = S("Flintmole");
    c.header_line = line;
    for (int32_t &iv : c.ivs)
        iv = 31;
    c.ivs_line = line + 1;
    c.level = 100;
    c.level_line = line + 1;
    return c;
}

// The opening of plain_trainer(id) with its section header on line id_line.
std::string plain_trainer_head(const char *id = "TRAINER_ODA", int id_line = 3)
{
    return "#line " + std::to_string(id_line) +
           "\n"
           "    [DIFFICULTY_NORMAL][" +
           id +
           "] =\n"
           "    {\n"
           "#line 4\n"
           "        .trainerName = _(\"Oda\"),\n"
           "#line 5\n"
           "        .trainerPic = TRAINER_PIC_CRAGWALKER,\n"
           "        .encounterMusic_gender =\n"
           "0,\n";
}

const char party_open[] =
    "        .party = (const struct TrainerBeast[])\n"
    "        {\n";

const char party_close[] =
    "        },\n"
    "    },\n";

// Matches plain_critter() with its default header line of 8 and no other; a member on another line
// needs its own text, as the second one in EveryTrainerField does.
const char plain_critter_block[] =
    "            {\n"
    "#line 8\n"
    "            .species = SPECIES_FLINTMOLE,\n"
    "            .gender = TRAINER_BEAST_RANDOM_GENDER,\n"
    "#line 9\n"
    "            .iv = TRAINER_PARTY_IVS(31, 31, 31, 31, 31, 31),\n"
    "#line 9\n"
    "            .lvl = 100,\n"
    "            .nature = NATURE_HARDY,\n"
    "            .overdriveLevel = MAX_OVERDRIVE_LEVEL,\n"
    "            },\n";

TEST(FprintTrainers, NoTrainersIsTheBannerAlone)
{
    EXPECT_EQ(fragment({}, {}), banner);
}

TEST(FprintTrainers, BannerNamesTheOutputAsGiven)
{
    std::string expected = banner;
    // The output name occurs once in the banner, so a single replacement gives the whole expected
    // text. The angle brackets must come through unchanged.
    expected.replace(expected.find("out/trainers.h"), strlen("out/trainers.h"), "<stdout>");
    EXPECT_EQ(fragment({}, {}, "<stdout>"), expected);
}

// A name appears twice in line comments and once in a #line string literal. In neither
// may it end what it is in, and a name with nothing to escape is written as it is.
TEST(FprintTrainers, NamesStayInsideTheirCommentAndLiteral)
{
    const struct {
        std::string name;
        // Expected in both comments, the one naming the source and the one naming the output.
        const char *in_comment;
        // Expected between the quotes of the #line directive.
        const char *in_literal;
    } cases[] = {
        {"data/trainers.party", "data/trainers.party", "data/trainers.party"},
        {"we\"ird.party", "we\"ird.party", "we\\\"ird.party"},
        {"back\\slash", "back\\slash", "back\\\\slash"},
        {"line\nfeed", "line\\nfeed", "line\\nfeed"},
        {"carriage\rreturn", "carriage\\015return", "carriage\\015return"},
        {"tab\t, escape\x1b[31m, delete\x7f", "tab\\011, escape\\033[31m, delete\\177",
         "tab\\011, escape\\033[31m, delete\\177"},
        {"\x01"
         "7 digits after an escape",
         "\\0017 digits after an escape", "\\0017 digits after an escape"},
        {"ends in \\", "ends in \\134", "ends in \\\\"},
        {"a\\b\\", "a\\b\\134", "a\\\\b\\\\"},
        {"*/ /* // \xc3\xa9", "*/ /* // \xc3\xa9", "*/ /* // \xc3\xa9"},
        // A "?" after a "?" is written \? in the rows below, so that this file holds no trigraph.
        {"ends in \\  ", "ends in \\134  ", "ends in \\\\  "},
        {"x?\?/", "x?\?\\057", "x?\\?/"},
        {"x?\?/ ", "x?\?\\057 ", "x?\\?/ "},
        {"?\?\?/?\?=?\?(?\?)?\?'?\?<?\?!?\?>?\?-", "?\?\?/?\?=?\?(?\?)?\?'?\?<?\?!?\?>?\?-",
         "?\?\\?/?\\?=?\\?(?\\?)?\\?'?\\?<?\\?!?\\?>?\\?-"},
        {"?\?/ x ?\? ?/ ?\\?/", "?\?/ x ?\? ?/ ?\\?/", "?\\?/ x ?\? ?/ ?\\\\?/"},
        {"\\ x/", "\\ x/", "\\\\ x/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same name serves as source and output, so one run covers all three places where a
        // name is written.
        Source named{c.name.c_str(), "", 0};
        EXPECT_EQ(fragment({}, {}, c.name.c_str(), &named),
                  std::string("//\n// DO NOT MODIFY THIS FILE! It is auto-generated from ") + c.in_comment +
                      "\n//\n"
                      "// If you want to modify this file set COMPETITIVE_PARTY_SYNTAX to FALSE\n"
                      "// in include/config/general.h and remove this notice.\n"
                      "// Use sed -i '/^#line/d' '" +
                      c.in_comment +
                      "' to remove #line markers.\n"
                      "//\n"
                      "\n"
                      "#line 1 \"" +
                      c.in_literal + "\"\n\n");
    }
}

TEST(FprintTrainers, PlainTrainerWithOneMember)
{
    // Without a party size of its own, the trainer's partySize is the number of members, and no
    // poolSize is written.
    EXPECT_EQ(block(plain_trainer(), {plain_critter()}), plain_trainer_head() + "        .partySize = 1,\n" +
                                                             party_open + plain_critter_block + party_close);
}

TEST(FprintTrainers, EmptyPartyOfANoneTrainer)
{
    // A trainer without members still gets a party array, with nothing between its braces.
    EXPECT_EQ(block(plain_trainer()),
              plain_trainer_head() + "        .partySize = 0,\n" + party_open + party_close);
}

TEST(FprintTrainers, EveryTrainerField)
{
    // The PARTNER_ prefix of the id turns the picture constant into TRAINER_BACK_PIC_; ids that
    // begin with TRAINER_ get TRAINER_PIC_ in the other tests.
    Trainer t = plain_trainer("PARTNER_EDDA");
    t.difficulty = S("Hard");
    t.difficulty_line = 10;
    t.trainer_class = S("Rook Castellan");
    t.trainer_class_line = 11;
    t.gender = GENDER_FEMALE;
    t.gender_line = 12;
    t.music = S("Wind Chase");
    t.music_line = 13;
    t.items_n = 2;
    t.items[0] = S("Full Tonic");
    // Already carries the prefix and must not get a second one, while "Full Tonic" becomes
    // ITEM_FULL_TONIC.
    t.items[1] = S("ITEM_TINCTURE");
    t.items_line = 14;
    // False is written out as FALSE because the line is set; the line, not the value, says that
    // the field was given.
    t.double_battle = false;
    t.double_battle_line = 15;
    // The trainer holds only a pointer to this array, and block's copy of the trainer shares it,
    // so the array must outlive the call. The items, by contrast, are stored inside the trainer.
    String ai_flags[] = {S("Cautious"), S("Smart Swaps")};
    t.ai_flags = ai_flags;
    t.ai_flags_n = 2;
    t.ai_flags_line = 16;
    t.mugshot = S("Purple");
    t.mugshot_line = 17;
    t.starting_status = S("Rain");
    t.starting_status_line = 18;
    t.pool_rules = S("Storm");
    t.pool_rules_line = 19;
    t.pool_pick_functions = S("Lowest");
    t.pool_pick_functions_line = 20;
    t.pool_prune = S("Random");
    t.pool_prune_line = 21;
    // Smaller than the two members passed below, which makes the party a pool: partySize is the
    // given 1 and poolSize the member count 2.
    t.party_size = 1;
    t.party_size_line = 22;
    EXPECT_EQ(block(t, {plain_critter(), plain_critter(30)}),
              "#line 3\n"
              "#line 10\n"
              "    [DIFFICULTY_HARD][PARTNER_EDDA] =\n"
              "    {\n"
              "#line 4\n"
              "        .trainerName = _(\"Oda\"),\n"
              "#line 11\n"
              "        .trainerClass = TRAINER_CLASS_ROOK_CASTELLAN,\n"
              "#line 5\n"
              "        .trainerPic = TRAINER_BACK_PIC_CRAGWALKER,\n"
              "        .encounterMusic_gender =\n"
              "#line 12\n"
              "F_TRAINER_FEMALE | \n"
              "#line 13\n"
              "            TRAINER_ENCOUNTER_MUSIC_WIND_CHASE,\n"
              "#line 14\n"
              "        .items = { ITEM_FULL_TONIC, ITEM_TINCTURE },\n"
              "#line 15\n"
              "        .doubleBattle = FALSE,\n"
              "#line 16\n"
              "        .aiFlags = AI_FLAG_CAUTIOUS | AI_FLAG_SMART_SWAPS,\n"
              "#line 17\n"
              "        .mugshotColor = MUGSHOT_COLOR_PURPLE,\n"
              "#line 18\n"
              "        .startingStatus = STARTING_STATUS_RAIN,\n"
              "#line 19\n"
              "        .poolRuleIndex = POOL_RULESET_STORM,\n"
              "#line 20\n"
              "        .poolPickIndex = POOL_PICK_LOWEST,\n"
              "#line 21\n"
              "        .poolPruneIndex = POOL_PRUNE_RANDOM,\n"
              "#line 22\n"
              "        .partySize = 1,\n"
              "        .poolSize = 2,\n"
              "        .party = (const struct TrainerBeast[])\n"
              "        {\n" +
                  std::string(plain_critter_block) +
                  "            {\n"
                  "#line 30\n"
                  "            .species = SPECIES_FLINTMOLE,\n"
                  "            .gender = TRAINER_BEAST_RANDOM_GENDER,\n"
                  "#line 31\n"
                  "            .iv = TRAINER_PARTY_IVS(31, 31, 31, 31, 31, 31),\n"
                  "#line 31\n"
                  "            .lvl = 100,\n"
                  "            .nature = NATURE_HARDY,\n"
                  "            .overdriveLevel = MAX_OVERDRIVE_LEVEL,\n"
                  "            },\n"
                  "        },\n"
                  "    },\n");
}

// Fields given with an empty value record their line but name no constant; the
// difficulty then falls back to Normal and the music to 0.
TEST(FprintTrainers, EmptyTextFieldsAreLeftOut)
{
    Trainer t = plain_trainer();
    t.difficulty_line = 6;
    t.trainer_class_line = 7;
    t.music_line = 8;
    t.mugshot_line = 9;
    t.starting_status_line = 10;
    t.pool_rules_line = 11;
    t.pool_pick_functions_line = 12;
    t.pool_prune_line = 13;
    t.name = String{"", 0};
    EXPECT_EQ(block(t),
              "#line 3\n"
              "    [DIFFICULTY_NORMAL][TRAINER_ODA] =\n"
              "    {\n"
              "#line 5\n"
              "        .trainerPic = TRAINER_PIC_CRAGWALKER,\n"
              "        .encounterMusic_gender =\n"
              "0,\n"
              "        .partySize = 0,\n"
              "        .party = (const struct TrainerBeast[])\n"
              "        {\n"
              "        },\n"
              "    },\n");
}

TEST(FprintTrainers, NameIsWrittenAsIs)
{
    Trainer t = plain_trainer();
    // The inner quotes and the backslash followed by n must reach the output unescaped, unlike the
    // file names in the banner. Only the one line is searched for, as the rest is covered
    // elsewhere.
    t.name = S("Sal \"the\" Wall\\n");
    EXPECT_NE(block(t).find("        .trainerName = _(\"Sal \"the\" Wall\\n\"),\n"), std::string::npos);
}

// Pieces larger than the emitter's own buffer still arrive whole and in order.
TEST(FprintTrainers, LongValuesPassThrough)
{
    // The two long values take different paths: the name is copied as it stands, while the music
    // is turned into a constant, so each "m" must come out as "M" behind the prefix.
    std::string name(100000, 'n');
    std::string music(70000, 'm');
    Trainer t = plain_trainer();
    t.name = S(name.c_str());
    t.music = S(music.c_str());
    t.music_line = 6;
    EXPECT_EQ(block(t),
              "#line 3\n"
              "    [DIFFICULTY_NORMAL][TRAINER_ODA] =\n"
              "    {\n"
              "#line 4\n"
              "        .trainerName = _(\"" +
                  name +
                  "\"),\n"
                  "#line 5\n"
                  "        .trainerPic = TRAINER_PIC_CRAGWALKER,\n"
                  "        .encounterMusic_gender =\n"
                  "#line 6\n"
                  "            TRAINER_ENCOUNTER_MUSIC_" +
                  std::string(70000, 'M') +
                  ",\n"
                  "        .partySize = 0,\n" +
                  party_open + party_close);
}

TEST(FprintTrainers, DifficultyIsAlwaysPrefixed)
{
    Trainer t = plain_trainer();
    // Unlike an item that already has its prefix, a difficulty gets the prefix again, so the
    // doubled DIFFICULTY_DIFFICULTY_HARD is the expected result.
    t.difficulty = S("DIFFICULTY_HARD");
    t.difficulty_line = 9;
    std::string head =
        "#line 3\n"
        "#line 9\n"
        "    [DIFFICULTY_DIFFICULTY_HARD][TRAINER_ODA] =\n";
    EXPECT_EQ(block(t).substr(0, head.size()), head);
}

TEST(FprintTrainers, TrainersFollowEachOtherWithTheirOwnParties)
{
    // Each party is read from its own place in the member pool.
    Trainer a = plain_trainer("TRAINER_A");
    // Index 1 is the plain member, index 0 the Glimmerfin that no trainer owns. An emitter that
    // ignored party_first would print the Glimmerfin. Trainer b keeps the zero range and so has an
    // empty party.
    a.party_first = 1;
    a.party_n = 1;
    Trainer b = plain_trainer("TRAINER_B");
    b.id_line = 40;
    Critter elsewhere = plain_critter();
    elsewhere.species = S("Glimmerfin");
    // Calls fragment directly, because block would overwrite the ranges under test.
    EXPECT_EQ(fragment({a, b}, {elsewhere, plain_critter()}).substr(strlen(banner)),
              plain_trainer_head("TRAINER_A") + "        .partySize = 1,\n" + party_open +
                  plain_critter_block + party_close + plain_trainer_head("TRAINER_B", 40) +
                  "        .partySize = 0,\n" + party_open + party_close);
}

// Returns the text of a single member, from its opening brace line through its closing one. The
// cut relies on indentation: only a member's brace is preceded by twelve spaces, and only the end
// of the party is followed at once by the trainer's own closing line.
std::string member(const Critter &c)
{
    std::string out = block(plain_trainer(), {c});
    size_t begin = out.find("            {\n");
    size_t end = out.rfind("        },\n    },\n");
    return out.substr(begin, end - begin);
}

TEST(FprintCritter, EveryMemberField)
{
    Critter c = plain_critter();
    c.nickname = S("Pebbles");
    // The last three bytes are the female sign in UTF-8, which becomes the suffix _F; the hyphen
    // becomes an underscore, giving SPECIES_THORN_BUCK_F.
    c.species = S("Thorn-buck\xE2\x99\x80");
    c.gender = GENDER_FEMALE;
    c.item = S("Sharp Fang");
    for (int s = 0; s < NUM_STATS; s++) {
        // Distinct values expose the order. The records keep Speed last, but the macros take it
        // fourth, so 10 to 15 comes out as 10, 11, 12, 15, 13, 14, and the IVs are reordered in
        // the same way.
        c.evs[s] = 10 + s;  // HP 10, Atk 11, Def 12, SpA 13, SpD 14, Spe 15
        c.ivs[s] = 20 + s;
    }
    c.evs_line = 9;
    c.ivs_line = 10;
    c.ability = S("Stone Skin");
    c.ability_line = 11;
    // The emitter does no range check on the level; a negative one is written with its sign.
    c.level = -5;
    c.level_line = 12;
    c.ball = S("Night Sphere");
    c.ball_line = 13;
    c.happiness = 255;
    c.happiness_line = 14;
    c.nature = S("Brave");
    c.nature_line = 15;
    c.shiny = true;
    c.shiny_line = 16;
    c.aura_type = S("Fire");
    c.aura_type_line = 17;
    // The member only points at this array, so it has to live until member has returned.
    String tags[2];
    c.tags = tags;
    c.tags_n = 2;
    c.tags[0] = S("Lead");
    c.tags[1] = S("Ace Slot");
    c.tags_line = 18;
    c.moves_n = 3;
    c.moves[0] = S("Gale Slash");
    c.moves[1] = S("Up-cut");
    // Digits are kept and the comma and the space each become an underscore: MOVE_1_000_FISTS. The
    // moves share one #line, written inside the braces before the first of them.
    c.moves[2] = S("1,000 Fists");
    c.moves_line = 19;
    EXPECT_EQ(member(c),
              "            {\n"
              "#line 8\n"
              "            .nickname = COMPOUND_STRING(\"Pebbles\"),\n"
              "#line 8\n"
              "            .species = SPECIES_THORN_BUCK_F,\n"
              "#line 8\n"
              "            .gender = TRAINER_BEAST_FEMALE,\n"
              "#line 8\n"
              "            .heldItem = ITEM_SHARP_FANG,\n"
              "#line 9\n"
              "            .ev = TRAINER_PARTY_EVS(10, 11, 12, 15, 13, 14),\n"
              "#line 10\n"
              "            .iv = TRAINER_PARTY_IVS(20, 21, 22, 25, 23, 24),\n"
              "#line 11\n"
              "            .ability = ABILITY_STONE_SKIN,\n"
              "#line 12\n"
              "            .lvl = -5,\n"
              "#line 13\n"
              "            .ball = ITEM_NIGHT_SPHERE,\n"
              "#line 14\n"
              "            .friendship = 255,\n"
              "#line 15\n"
              "            .nature = NATURE_BRAVE,\n"
              "#line 16\n"
              "            .isShiny = TRUE,\n"
              "            .overdriveLevel = MAX_OVERDRIVE_LEVEL,\n"
              "#line 17\n"
              "            .auraType = TYPE_FIRE,\n"
              "#line 18\n"
              "            .tags = BEAST_POOL_TAG_LEAD | BEAST_POOL_TAG_ACE_SLOT,\n"
              "            .moves = {\n"
              "#line 19\n"
              "                MOVE_GALE_SLASH,\n"
              "                MOVE_UP_CUT,\n"
              "                MOVE_1_000_FISTS,\n"
              "            },\n"
              "            },\n");
}

TEST(FprintCritter, MaleMarkAndEmptyAttributeValues)
{
    Critter c = plain_critter();
    c.gender = GENDER_MALE;
    // These attributes have a line but no value. Unlike a trainer's empty fields they are not left
    // out: ability, ball and nature become their NONE constants. The nature thus differs from one
    // never given, which is written as NATURE_HARDY.
    c.ability_line = 9;
    c.ball_line = 10;
    c.nature_line = 11;
    c.shiny_line = 12;
    EXPECT_EQ(member(c),
              "            {\n"
              "#line 8\n"
              "            .species = SPECIES_FLINTMOLE,\n"
              "#line 8\n"
              "            .gender = TRAINER_BEAST_MALE,\n"
              "#line 9\n"
              "            .iv = TRAINER_PARTY_IVS(31, 31, 31, 31, 31, 31),\n"
              "#line 9\n"
              "            .ability = ABILITY_NONE,\n"
              "#line 9\n"
              "            .lvl = 100,\n"
              "#line 10\n"
              "            .ball = ITEM_NONE,\n"
              "#line 11\n"
              "            .nature = NATURE_NONE,\n"
              "#line 12\n"
              "            .isShiny = FALSE,\n"
              "            .overdriveLevel = MAX_OVERDRIVE_LEVEL,\n"
              "            },\n");
}

// Any Overdrive setting marks the member to use Overdrive and hides its Aura type.
TEST(FprintCritter, OverdriveWinsOverAura)
{
    const struct {
        // Zero means the setting was not given. The level is 5 in each case, so the second row
        // shows that without a line MAX_OVERDRIVE_LEVEL is written instead.
        int32_t overdrive_level_line;
        int32_t colossus_line;
        const char *expected_tail;
    } cases[] = {
        {20, 0,
         "#line 20\n"
         "            .overdriveLevel = 5,\n"
         "            .shouldUseOverdrive = TRUE,\n"
         "            },\n"},
        {0, 21,
         "            .overdriveLevel = MAX_OVERDRIVE_LEVEL,\n"
         "#line 21\n"
         "            .colossusFactor = FALSE,\n"
         "            .shouldUseOverdrive = TRUE,\n"
         "            },\n"},
        {20, 21,
         "#line 20\n"
         "            .overdriveLevel = 5,\n"
         "#line 21\n"
         "            .colossusFactor = FALSE,\n"
         "            .shouldUseOverdrive = TRUE,\n"
         "            },\n"},
    };
    for (const auto &k : cases) {
        Critter c = plain_critter();
        c.overdrive_level = 5;
        c.overdrive_level_line = k.overdrive_level_line;
        // Even a factor of FALSE turns Overdrive on, because what counts is that the line was
        // given.
        c.colossus = false;
        c.colossus_line = k.colossus_line;
        // An Aura type with a line would normally be written, so its absence below is the effect
        // of the Overdrive setting.
        c.aura_type = S("Fire");
        c.aura_type_line = 22;
        std::string out = member(c);
        std::string tail = k.expected_tail;
        // Limiting the length keeps the subtraction from wrapping when the output is shorter than
        // the expected tail; the comparison then fails in the ordinary way.
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), tail.size())), tail);
        EXPECT_EQ(out.find("auraType"), std::string::npos);
    }
}

}  // namespace
