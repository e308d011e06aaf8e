#include "forms.h"

#include <gtest/gtest.h>

#include <cstring>

#include "parse_run.h"

namespace {

String text(const char *s)
{
    return String{s, static_cast<int32_t>(strlen(s))};
}

struct FormCase {
    const char *species;
    int32_t gender;
    const char *item;
    const char *want_species;
    int32_t want_gender;
    const char *want_item;
};

// Header fields as written -> after both rewrites, gender table first.
const FormCase form_cases[] = {
    {"Brindlehorn", GENDER_MALE, "", "Brindlehorn Buck", GENDER_NONE, ""},
    {"Brindlehorn", GENDER_FEMALE, "", "Brindlehorn Doe", GENDER_NONE, ""},
    {"Brindlehorn", GENDER_NONE, "", "Brindlehorn", GENDER_NONE, ""},
    {"Marsh Gulper", GENDER_FEMALE, "Salve", "Marsh Gulper-Cow", GENDER_NONE, "Salve"},
    {"Lanternkin", GENDER_MALE, "", "Lanternkin-Lord", GENDER_NONE, ""},
    {"Tor'vek", GENDER_FEMALE, "", "Tor'vek Dam", GENDER_NONE, ""},
    // Exact comparison only: no case folding, no prefixes, no trimming.
    {"brindlehorn", GENDER_MALE, "", "brindlehorn", GENDER_MALE, ""},
    {"Brindlehorns", GENDER_MALE, "", "Brindlehorns", GENDER_MALE, ""},
    {"Brindle", GENDER_FEMALE, "", "Brindle", GENDER_FEMALE, ""},
    {"Brindlehorn Buck", GENDER_FEMALE, "", "Brindlehorn Buck", GENDER_FEMALE, ""},
    {"Shardback-Tide", GENDER_NONE, "", "Shardback", GENDER_NONE, "Tide Geode"},
    {"Shardback-Dawn", GENDER_MALE, "", "Shardback", GENDER_MALE, "Dawn Geode"},
    {"Loom Weaver-Slate", GENDER_NONE, "", "Loom Weaver", GENDER_NONE, "Slate Spool"},
    {"Wick o' Marsh-Rushlight", GENDER_NONE, "", "Wick o' Marsh", GENDER_NONE, "Rush Candle"},
    {"Orchard Golem-Greengage", GENDER_NONE, "", "Orchard Golem", GENDER_NONE, "Greengage Seed"},
    // A form written with an item keeps both; a base species is never rewritten.
    {"Shardback-Tide", GENDER_NONE, "Salve", "Shardback-Tide", GENDER_NONE, "Salve"},
    {"Shardback", GENDER_NONE, "", "Shardback", GENDER_NONE, ""},
    {"Shardback", GENDER_NONE, "Tide Geode", "Shardback", GENDER_NONE, "Tide Geode"},
    {"Shardback-tide", GENDER_NONE, "", "Shardback-tide", GENDER_NONE, ""},
    {"Sparkit", GENDER_FEMALE, "Salve", "Sparkit", GENDER_FEMALE, "Salve"},
};

TEST(Forms, RewritesBySpecies)
{
    for (const FormCase &c : form_cases) {
        SCOPED_TRACE(testing::Message() << c.species << " " << c.gender << " @ " << c.item);
        Critter critter{};
        critter.species = text(c.species);
        critter.gender = c.gender;
        critter.item = *c.item ? text(c.item) : String{};
        rewrite_gendered_species(&critter);
        rewrite_itemed_species(&critter);
        EXPECT_EQ(str(critter.species), c.want_species);
        EXPECT_EQ(critter.gender, c.want_gender);
        EXPECT_EQ(str(critter.item), c.want_item);
    }
}

// An empty item in the record (a header that named none) may still point into the text.
TEST(Forms, EmptyItemSliceCountsAsNoItem)
{
    const char line[] = "Cairnling-Nadir @";
    Critter critter{};
    critter.species = String{line, 15};
    critter.item = String{line + 17, 0};
    rewrite_itemed_species(&critter);
    EXPECT_EQ(str(critter.species), "Cairnling");
    EXPECT_EQ(str(critter.item), "Nadir Runestone");
}

// Every form must be reachable: a form name listed twice would hide its later row.
TEST(Forms, EveryFormNameIsListedOnce)
{
    for (const ItemedSpecies *a = itemed_species; a->base_species; a++) {
        for (const ItemedSpecies *b = a + 1; b->base_species; b++)
            EXPECT_STRNE(a->form_species, b->form_species);
        for (const GenderedSpecies *g = gendered_species; g->species; g++)
            EXPECT_STRNE(a->form_species, g->species);
    }
}

}  // namespace
