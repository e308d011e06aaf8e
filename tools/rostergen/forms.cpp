/*
 * Holds the two species tables and the rewrites that apply them to a party member in place. Each
 * rewrite walks its table from the top, compares the whole species name byte by byte and stops at
 * the first row that matches; a member that matches none is left as it was. The gender rewrite
 * uses up the gender mark, and the item rewrite fills in an item only where there was none.
 */
#include "forms.h"

#include <cstring>

// Has no stored length: the loops run until the row of null pointers, so new rows go above it.
const GenderedSpecies gendered_species[] = {
    {"Brindlehorn", "Brindlehorn Buck", "Brindlehorn Doe"},
    {"Marsh Gulper", "Marsh Gulper-Bull", "Marsh Gulper-Cow"},
    {"Quillfen", "Quillfen-Drake", "Quillfen-Hen"},
    {"Tor'vek", "Tor'vek Sire", "Tor'vek Dam"},
    {"Lanternkin", "Lanternkin-Lord", "Lanternkin-Lady"},
    {nullptr, nullptr, nullptr},
};

// The forms of one base species stand together.
const ItemedSpecies itemed_species[] = {
    {"Shardback-Cinder", "Shardback", "Cinder Geode"},
    {"Shardback-Tide", "Shardback", "Tide Geode"},
    {"Shardback-Moss", "Shardback", "Moss Geode"},
    {"Shardback-Frost", "Shardback", "Frost Geode"},
    {"Shardback-Volt", "Shardback", "Volt Geode"},
    {"Shardback-Dune", "Shardback", "Dune Geode"},
    {"Shardback-Gale", "Shardback", "Gale Geode"},
    {"Shardback-Shade", "Shardback", "Shade Geode"},
    {"Shardback-Dawn", "Shardback", "Dawn Geode"},
    {"Loom Weaver-Crimson", "Loom Weaver", "Crimson Spool"},
    {"Loom Weaver-Azure", "Loom Weaver", "Azure Spool"},
    {"Loom Weaver-Saffron", "Loom Weaver", "Saffron Spool"},
    {"Loom Weaver-Jade", "Loom Weaver", "Jade Spool"},
    {"Loom Weaver-Violet", "Loom Weaver", "Violet Spool"},
    {"Loom Weaver-Umber", "Loom Weaver", "Umber Spool"},
    {"Loom Weaver-Ivory", "Loom Weaver", "Ivory Spool"},
    {"Loom Weaver-Slate", "Loom Weaver", "Slate Spool"},
    {"Wick o' Marsh-Tallow", "Wick o' Marsh", "Tallow Candle"},
    {"Wick o' Marsh-Beeswax", "Wick o' Marsh", "Beeswax Candle"},
    {"Wick o' Marsh-Bayberry", "Wick o' Marsh", "Bayberry Candle"},
    {"Wick o' Marsh-Resin", "Wick o' Marsh", "Resin Candle"},
    {"Wick o' Marsh-Myrtle", "Wick o' Marsh", "Myrtle Candle"},
    {"Wick o' Marsh-Rushlight", "Wick o' Marsh", "Rush Candle"},
    {"Cairnling-North", "Cairnling", "North Runestone"},
    {"Cairnling-South", "Cairnling", "South Runestone"},
    {"Cairnling-East", "Cairnling", "East Runestone"},
    {"Cairnling-West", "Cairnling", "West Runestone"},
    {"Cairnling-Zenith", "Cairnling", "Zenith Runestone"},
    {"Cairnling-Nadir", "Cairnling", "Nadir Runestone"},
    {"Masquerine Jester", "Masquerine", "Jester Mask"},
    {"Masquerine Widow", "Masquerine", "Widow Mask"},
    {"Masquerine Sun", "Masquerine", "Sun Mask"},
    {"Masquerine Moon", "Masquerine", "Moon Mask"},
    {"Masquerine Fox", "Masquerine", "Fox Mask"},
    {"Masquerine Raven", "Masquerine", "Raven Mask"},
    {"Orchard Golem-Quince", "Orchard Golem", "Quince Seed"},
    {"Orchard Golem-Medlar", "Orchard Golem", "Medlar Seed"},
    {"Orchard Golem-Damson", "Orchard Golem", "Damson Seed"},
    {"Orchard Golem-Pippin", "Orchard Golem", "Pippin Seed"},
    {"Orchard Golem-Sloe", "Orchard Golem", "Sloe Seed"},
    {"Orchard Golem-Greengage", "Orchard Golem", "Greengage Seed"},
    {nullptr, nullptr, nullptr},
};

// The table texts are string literals that last as long as the program, so a member may keep
// pointing at them after the source text is gone.
static String static_string(const char *text)
{
    return String{text, static_cast<int32_t>(strlen(text))};
}

// Most species differ from a row's name at the first byte, which is tested before the
// name is measured.
static bool equals(String s, const char *text)
{
    // An empty species is settled here without touching its data, and matches only an empty text.
    if (s.length == 0 || s.data[0] != text[0])
        return s.length == 0 && text[0] == '\0';
    size_t length = strlen(text);
    // Lengths are compared first, so "Brindlehorns" does not match "Brindlehorn" and memcmp stays
    // within both texts.
    return static_cast<size_t>(s.length) == length && memcmp(s.data, text, length) == 0;
}

// A female "Tor'vek" becomes "Tor'vek Dam" with GENDER_NONE. A species not in the table keeps its
// gender mark.
void rewrite_gendered_species(Critter *critter)
{
    for (const GenderedSpecies *row = gendered_species; row->species; row++) {
        if (!equals(critter->species, row->species))
            continue;
        if (critter->gender == GENDER_MALE)
            critter->species = static_string(row->male_species);
        else if (critter->gender == GENDER_FEMALE)
            critter->species = static_string(row->female_species);
        // Reached for any matching row, also when no gender was given; the species then keeps its
        // shared name.
        critter->gender = GENDER_NONE;
        return;
    }
}

void rewrite_itemed_species(Critter *critter)
{
    // A member that holds an item keeps its species, and once a row applies the member
    // holds one.
    if (critter->item.length != 0)
        return;
    // The end is tested before equals runs, which would otherwise read through the null form name
    // of the last row.
    for (const ItemedSpecies *row = itemed_species; row->base_species; row++) {
        if (equals(critter->species, row->form_species)) {
            // "Shardback-Tide" becomes "Shardback" holding "Tide Geode". Both fields change
            // together, since the base species alone would lose the form.
            critter->species = static_string(row->base_species);
            critter->item = static_string(row->item);
            return;
        }
    }
}
