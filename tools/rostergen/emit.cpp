#include "emit.h"

#include <cstring>

#include "emit_fields.h"
#include "emit_member.h"

namespace {

void fprint_banner(FILE *f, const char *source_path, const char *output_name)
{
    fprint_text(f, "//\n// DO NOT MODIFY THIS FILE! It is auto-generated from ");
    fprint_cstring(f, source_path);
    fprint_text(f, "\n//\n"
                   "// If you want to modify this file set COMPETITIVE_PARTY_SYNTAX to FALSE\n"
                   "// in include/config/general.h and remove this notice.\n"
                   "// Use sed -i '/^#line/d' '");
    fprint_cstring(f, output_name);
    fprint_text(f, "' to remove #line markers.\n//\n\n#line 1 \"");
    fprint_cstring(f, source_path);
    fprint_text(f, "\"\n\n");
}

bool is_partner(String id)
{
    return id.length >= 8 && memcmp(id.data, "PARTNER_", 8) == 0;
}

// Trainer text fields are written only when they have a value; an empty value names no
// constant, and the game's zero default stands.
template <size_t N>
void fprint_optional_constant(FILE *f, int32_t line, const char (&label)[N], const char *prefix, String value)
{
    if (value.length > 0)
        fprint_constant_field(f, line, label, prefix, value);
}

void fprint_trainer(FILE *f, const Parsed *parsed, const Trainer *t)
{
    fprint_line(f, t->id_line);
    String difficulty = t->difficulty;
    if (difficulty.length > 0)
        fprint_line(f, t->difficulty_line);
    else
        difficulty = String{"Normal", 6};
    fprint_constant(f, "    [DIFFICULTY", difficulty);
    fprint_text(f, "][");
    fprint_string(f, t->id);
    fprint_text(f, "] =\n    {\n");

    if (t->name.length > 0) {
        fprint_line(f, t->name_line);
        fprint_text(f, "        .trainerName = _(\"");
        fprint_string(f, t->name);
        fprint_text(f, "\"),\n");
    }
    fprint_optional_constant(f, t->trainer_class_line, "        .trainerClass = ", "TRAINER_CLASS",
                             t->trainer_class);
    fprint_optional_constant(f, t->pic_line, "        .trainerPic = ",
                             is_partner(t->id) ? "TRAINER_BACK_PIC" : "TRAINER_PIC", t->pic);

    fprint_text(f, "        .encounterMusic_gender =\n");
    if (t->gender == GENDER_FEMALE) {
        fprint_line(f, t->gender_line);
        fprint_text(f, "F_TRAINER_FEMALE | \n");
    }
    if (t->music.length > 0) {
        fprint_line(f, t->music_line);
        fprint_text(f, "            ");
        fprint_constant(f, "TRAINER_ENCOUNTER_MUSIC", t->music);
    } else {
        putc_unlocked('0', f);
    }
    fprint_text(f, ",\n");

    if (t->items_n > 0) {
        fprint_line(f, t->items_line);
        fprint_text(f, "        .items = { ");
        fprint_constant_list(f, "ITEM", t->items, t->items_n, ", ");
        fprint_text(f, " },\n");
    }
    if (t->double_battle_line != 0)
        fprint_bool_field(f, t->double_battle_line, "        .doubleBattle = ", t->double_battle);
    if (t->ai_flags_n > 0) {
        fprint_line(f, t->ai_flags_line);
        fprint_text(f, "        .aiFlags = ");
        fprint_constant_list(f, "AI_FLAG", t->ai_flags, t->ai_flags_n, " | ");
        fprint_text(f, ",\n");
    }
    fprint_optional_constant(f, t->mugshot_line, "        .mugshotColor = ", "MUGSHOT_COLOR", t->mugshot);
    fprint_optional_constant(f, t->starting_status_line, "        .startingStatus = ", "STARTING_STATUS",
                             t->starting_status);
    fprint_optional_constant(f, t->pool_rules_line, "        .poolRuleIndex = ", "POOL_RULESET", t->pool_rules);
    fprint_optional_constant(f, t->pool_pick_functions_line, "        .poolPickIndex = ", "POOL_PICK",
                             t->pool_pick_functions);
    fprint_optional_constant(f, t->pool_prune_line, "        .poolPruneIndex = ", "POOL_PRUNE", t->pool_prune);

    // With a Party Size the party is a pool to pick from: the game takes partySize of
    // the poolSize members listed.
    if (t->party_size_line != 0) {
        fprint_int_field(f, t->party_size_line, "        .partySize = ", t->party_size);
        fprint_text(f, "        .poolSize = ");
        fprint_int(f, t->party_n);
        fprint_text(f, ",\n");
    } else {
        fprint_text(f, "        .partySize = ");
        fprint_int(f, t->party_n);
        fprint_text(f, ",\n");
    }

    fprint_text(f, "        .party = (const struct TrainerBeast[])\n        {\n");
    const Critter *party = party_of(*parsed, *t);
    for (int32_t i = 0; i < t->party_n; i++)
        fprint_critter(f, &party[i]);
    fprint_text(f, "        },\n    },\n");
}

}  // namespace

void fprint_trainers(FILE *f, const char *output_name, const Parsed *parsed)
{
    fprint_banner(f, parsed->source->path, output_name);
    for (int32_t i = 0; i < parsed->trainers_n; i++)
        fprint_trainer(f, parsed, &parsed->trainers[i]);
}
