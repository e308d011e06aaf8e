/*
 * Pins both naming rules through tables of value and expected constant. The helpers constant and
 * species run one rule on a Writer and return the text it wrote, so each row is a plain string
 * comparison. Separate tests build a String by hand where the length differs from that of the
 * literal or the data is null, which the tables cannot express.
 */
#include "constants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "written.h"

namespace {

// Measured with strlen, so s must not be null.
String text(const char *s)
{
    return String{s, int32_t(strlen(s))};
}

std::string constant(const char *prefix, String value)
{
    return written([&](Writer *w) { fprint_constant(w, text(prefix), value); });
}

std::string species(String value)
{
    return written([&](Writer *w) { fprint_species(w, value); });
}

struct Case {
    const char *prefix;
    const char *value;
    const char *expected;
};

TEST(FprintConstant, Table)
{
    // The prefix counts only in its exact case and with "_" after it: "Item_Some" and "ITEMS" both
    // get a second one. An e with acute is two bytes and so becomes "__". The DIFFICULTY prefix
    // includes its blanks and bracket, which is why a value of DIFFICULTY_HARD does not match it.
    const Case cases[] = {
        {"ITEM", "", "ITEM_NONE"},
        {"ITEM", "ITEM", "ITEM_ITEM"},
        {"ITEM", "ITEM_", "ITEM_"},
        {"ITEM", "ITEM_SOME_ITEM", "ITEM_SOME_ITEM"},
        {"ITEM", "Item_Some", "ITEM_ITEM_SOME"},
        {"ITEM", "item_x", "ITEM_ITEM_X"},
        {"ITEM", "ITEMS", "ITEM_ITEMS"},
        {"ITEM", "Some Item", "ITEM_SOME_ITEM"},
        {"ITEM", "Big  Thing 2", "ITEM_BIG__THING_2"},
        {"ITEM", "x.y-z", "ITEM_X_Y_Z"},
        {"ITEM", "Caf\xC3\xA9", "ITEM_CAF__"},
        {"TRAINER_CLASS", "Rook Castellan", "TRAINER_CLASS_ROOK_CASTELLAN"},
        {"    [DIFFICULTY", "Hard", "    [DIFFICULTY_HARD"},
        {"    [DIFFICULTY", "DIFFICULTY_HARD", "    [DIFFICULTY_DIFFICULTY_HARD"},
        {"    [DIFFICULTY", "", "    [DIFFICULTY_NONE"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(constant(c.prefix, text(c.value)), c.expected) << c.prefix << " / " << c.value;
}

TEST(FprintConstant, EmptyStringWithoutData)
{
    // The empty case must return before has_prefix or the byte loop touches the null data.
    EXPECT_EQ(constant("ABILITY", String{nullptr, 0}), "ABILITY_NONE");
}

TEST(FprintConstant, ReadsOnlyTheSlice)
{
    // The first 10 bytes are "Gale Slash"; reading on would add the slash and what follows.
    EXPECT_EQ(constant("MOVE", String{"Gale Slash / doze", 10}), "MOVE_GALE_SLASH");
}

TEST(FprintSpecies, Table)
{
    // Literals are split after an escape where the next letter is a hex digit, which the escape
    // would otherwise swallow. In "-Abc" the leading separator is still pending at the A, after
    // the prefix has written its own "_", hence the double one.
    const struct {
        const char *value;
        const char *expected;
    } cases[] = {
        {"", "SPECIES_NONE"},
        {"Abc-Def", "SPECIES_ABC_DEF"},
        {"Ab. Cd", "SPECIES_AB_CD"},
        {"Abc'd", "SPECIES_ABCD"},
        {"Abc\xE2\x80\x99"
         "d",
         "SPECIES_ABCD"},
        {"Abc-10%", "SPECIES_ABC_10"},
        {"Abc\xE2\x99\x82", "SPECIES_ABC_M"},
        {"Abc \xE2\x99\x82", "SPECIES_ABC_M"},
        {"Abc \xE2\x99\x80", "SPECIES_ABC_F"},
        {"Ab\xC3\xA9"
         "c",
         "SPECIES_ABEC"},
        {"Ab \xC3\xA9", "SPECIES_AB_E"},
        {"Ab\xC3\x89"
         "c",
         "SPECIES_AB_C"},
        {"Ab\xC3\xB6", "SPECIES_AB"},
        {"Abc-", "SPECIES_ABC"},
        {"-Abc", "SPECIES__ABC"},
        {"Ab'c", "SPECIES_ABC"},
        {"Ab '%c", "SPECIES_AB_C"},
        {"SPECIES_ABC", "SPECIES_ABC"},
        {"SPECIES_AB__CD", "SPECIES_AB_CD"},
        {"SPECIES", "SPECIES_SPECIES"},
        {"Species_Abc", "SPECIES_SPECIES_ABC"},
        {"lower case: 2", "SPECIES_LOWER_CASE_2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(species(text(c.value)), c.expected) << c.value;
}

TEST(FprintSpecies, SequenceCutByTheEndOfTheValueIsDropped)
{
    // The slice ends inside the male sign: its two bytes are separators, not "_M".
    EXPECT_EQ(species(String{"Abc\xE2\x99\x82", 5}), "SPECIES_ABC");
    // Only the first byte of the e with acute is inside the slice, so it counts as a trailing
    // separator and leaves no E.
    EXPECT_EQ(species(String{"Ab\xC3\xA9", 3}), "SPECIES_AB");
}

}  // namespace
