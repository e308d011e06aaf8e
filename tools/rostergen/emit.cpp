/*
 * Turns the parse result into C text in a single forward pass: a banner, then one designated
 * initializer per trainer, with the party members nested inside it. All text goes through one
 * Writer, which fprint_trainers starts on the output stream and flushes at the end. Fields taken
 * from the source are preceded by a line directive, so that the compiler reports problems in them
 * at the source line. Most absent fields are simply left out.
 */
#include "emit.h"

#include <cstring>

#include "emit_fields.h"
#include "emit_member.h"
#include "emit_name.h"

namespace {

// The source path is written in two ways because the places differ: inside a line comment a line
// feed must not end the comment, and inside the directive's string a quote must not end the
// literal.
void fprint_banner(Writer *w, const char *source_path, const char *output_name)
{
    fprint_text(w, "//\n// DO NOT MODIFY THIS FILE! It is auto-generated from ");
    fprint_comment_name(w, source_path);
    fprint_text(w,
                "\n//\n"
                "// If you want to modify this file set COMPETITIVE_PARTY_SYNTAX to FALSE\n"
                "// in include/config/general.h and remove this notice.\n"
                "// Use sed -i '/^#line/d' '");
    fprint_comment_name(w, output_name);
    // This directive sets the file name for the ones after it: fprint_line is given only a number,
    // and a #line without a name keeps the last one.
    fprint_text(w, "' to remove #line markers.\n//\n\n#line 1 \"");
    fprint_literal_name(w, source_path);
    fprint_text(w, "\"\n\n");
}

// The length is tested first, so memcmp never reads past a shorter id. "PARTNER" with 7 bytes is
// no partner, "PARTNER_A" is.
bool is_partner(String id)
{
    return id.length >= 8 && memcmp(id.data, "PARTNER_", 8) == 0;
}

// Trainer text fields are written only when they have a value; an empty value names no
// constant, and the game's zero default stands.
template <size_t N>
void fprint_optional_constant(Writer *w, int32_t line, const char (&label)[N], String prefix, String value)
{
    if (value.length > 0)
        fprint_constant_field(w, line, label, prefix, value);
}

void fprint_trainer(Writer *w, const Parsed *parsed, const Trainer *t)
{
    fprint_line(w, t->id_line);
    // Without a difficulty the entry goes under Normal and stays on the id's line. With one, the
    // second directive overrides the first, so the whole index line counts as the difficulty's
    // line.
    String difficulty = t->difficulty;
    if (difficulty.length > 0)
        fprint_line(w, t->difficulty_line);
    else
        difficulty = String{"Normal", 6};
    // The prefix brings the indent and the opening bracket along; the text after it closes the
    // bracket and opens the one for the id.
    fprint_constant(w, literal("    [DIFFICULTY"), difficulty);
    fprint_text(w, "][");
    fprint_string(w, t->id);
    fprint_text(w, "] =\n    {\n");

    if (t->name.length > 0) {
        fprint_line(w, t->name_line);
        fprint_text(w, "        .trainerName = _(\"");
        fprint_string(w, t->name);
        fprint_text(w, "\"),\n");
    }
    fprint_optional_constant(w, t->trainer_class_line, "        .trainerClass = ", literal("TRAINER_CLASS"),
                             t->trainer_class);
    fprint_optional_constant(w, t->pic_line, "        .trainerPic = ",
                             is_partner(t->id) ? literal("TRAINER_BACK_PIC") : literal("TRAINER_PIC"),
                             t->pic);

    // Gender and music share one field, which is always written. Each part ends its line before
    // the next, because a directive must start on a line of its own.
    fprint_text(w, "        .encounterMusic_gender =\n");
    if (t->gender == GENDER_FEMALE) {
        fprint_line(w, t->gender_line);
        fprint_text(w, "F_TRAINER_FEMALE | \n");
    }
    if (t->music.length > 0) {
        fprint_line(w, t->music_line);
        fprint_text(w, "            ");
        fprint_constant(w, literal("TRAINER_ENCOUNTER_MUSIC"), t->music);
    } else {
        // Stands in for the music so that the expression is complete: after "F_TRAINER_FEMALE | "
        // an operand has to follow, and with neither part given the field is 0.
        fprint_char(w, '0');
    }
    fprint_text(w, ",\n");

    if (t->items_n > 0) {
        fprint_line(w, t->items_line);
        fprint_text(w, "        .items = { ");
        fprint_constant_list(w, literal("ITEM"), t->items, t->items_n, ", ");
        fprint_text(w, " },\n");
    }
    // Goes by the line, not the value, so an explicit "No" is written as FALSE while a missing
    // setting writes nothing.
    if (t->double_battle_line != 0)
        fprint_bool_field(w, t->double_battle_line, "        .doubleBattle = ", t->double_battle);
    if (t->ai_flags_n > 0) {
        fprint_line(w, t->ai_flags_line);
        fprint_text(w, "        .aiFlags = ");
        fprint_constant_list(w, literal("AI_FLAG"), t->ai_flags, t->ai_flags_n, " | ");
        fprint_text(w, ",\n");
    }
    fprint_optional_constant(w, t->mugshot_line, "        .mugshotColor = ", literal("MUGSHOT_COLOR"),
                             t->mugshot);
    fprint_optional_constant(w, t->starting_status_line,
                             "        .startingStatus = ", literal("STARTING_STATUS"), t->starting_status);
    fprint_optional_constant(w, t->pool_rules_line, "        .poolRuleIndex = ", literal("POOL_RULESET"),
                             t->pool_rules);
    fprint_optional_constant(w, t->pool_pick_functions_line,
                             "        .poolPickIndex = ", literal("POOL_PICK"), t->pool_pick_functions);
    fprint_optional_constant(w, t->pool_prune_line, "        .poolPruneIndex = ", literal("POOL_PRUNE"),
                             t->pool_prune);

    // With a Party Size the party is a pool to pick from: the game takes partySize of
    // the poolSize members listed.
    if (t->party_size_line != 0) {
        // With a Party Size of 3 and 6 members listed, partySize is 3 and poolSize 6; without one,
        // partySize is 6 and no poolSize is written.
        fprint_int_field(w, t->party_size_line, "        .partySize = ", t->party_size);
        fprint_text(w, "        .poolSize = ");
        fprint_int(w, t->party_n);
        fprint_text(w, ",\n");
    } else {
        fprint_text(w, "        .partySize = ");
        fprint_int(w, t->party_n);
        fprint_text(w, ",\n");
    }

    fprint_text(w, "        .party = (const struct TrainerBeast[])\n        {\n");
    const Critter *party = party_of(*parsed, *t);
    for (int32_t i = 0; i < t->party_n; i++)
        fprint_critter(w, &party[i]);
    fprint_text(w, "        },\n    },\n");
}

}  // namespace

void fprint_trainers(FILE *f, const char *output_name, const Parsed *parsed)
{
    Writer w;
    writer_start(&w, f);
    fprint_banner(&w, parsed->source->path, output_name);
    for (int32_t i = 0; i < parsed->trainers_n; i++)
        fprint_trainer(&w, parsed, &parsed->trainers[i]);
    // The writer ends with this function, so text it still holds has to reach f here.
    writer_flush(&w);
}
