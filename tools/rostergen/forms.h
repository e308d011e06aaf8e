// Species whose forms the party source may name the way a person would: by the shared
// name with a gender mark, or by the form's own name without the item that selects it.
#pragma once

#include "records.h"

struct GenderedSpecies {
    const char *species;         // the name written in the source
    const char *male_species;    // what a male member becomes
    const char *female_species;  // what a female member becomes
};

struct ItemedSpecies {
    const char *form_species;  // the form's own name, written without an item
    const char *base_species;  // the species the game stores
    const char *item;          // the held item that selects the form
};

// Both tables end with a row of null texts.
extern const GenderedSpecies gendered_species[];
extern const ItemedSpecies itemed_species[];

// Replaces a gendered species by its male or female form and drops the gender mark,
// which the form itself now fixes.
void rewrite_gendered_species(Critter *critter);

// Replaces an item-selected form written without an item by its base species holding
// the form's item.
void rewrite_itemed_species(Critter *critter);
