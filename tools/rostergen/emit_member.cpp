/*
 * Writes one party member as a braced initializer, field by field in a fixed order. A line number
 * of 0 marks a setting the source did not give; the nickname, species, gender and item come from
 * the member's header line and share its number. Most missing settings are left out, but gender,
 * nature and Overdrive level get a written default, without a directive since no source line
 * stands behind it.
 */
#include "emit_member.h"

#include "emit_fields.h"

namespace {

// Spreads are stored HP, Atk, Def, SpA, SpD, Spe; the game's macros take Speed fourth.
template <size_t N>
void fprint_spread_field(Writer *w, int32_t line, const char (&label)[N], const int32_t stats[NUM_STATS])
{
    // Only the order changes, no value. Stored as 4, 252, 0, 0, 0, 252, a spread comes out as (4,
    // 252, 0, 252, 0, 0).
    static constexpr Stat output_order[NUM_STATS] = {STAT_HP,    STAT_ATK,   STAT_DEF,
                                                     STAT_SPEED, STAT_SPATK, STAT_SPDEF};
    fprint_line(w, line);
    fprint_text(w, label);
    // The label ends in the name of a macro, so this parenthesis opens its argument list.
    fprint_char(w, '(');
    for (int i = 0; i < NUM_STATS; i++) {
        if (i > 0)
            fprint_text(w, ", ");
        fprint_int(w, stats[output_order[i]]);
    }
    fprint_text(w, "),\n");
}

}  // namespace

void fprint_critter(Writer *w, const Critter *c)
{
    fprint_text(w, "            {\n");

    if (c->nickname.length > 0) {
        fprint_line(w, c->header_line);
        fprint_text(w, "            .nickname = COMPOUND_STRING(\"");
        fprint_string(w, c->nickname);
        fprint_text(w, "\"),\n");
    }

    // Repeated even right after the nickname: each output line moves the compiler's count on by
    // one, so without it the species would be reported one line too far down.
    fprint_line(w, c->header_line);
    fprint_text(w, "            .species = ");
    fprint_species(w, c->species);
    fprint_text(w, ",\n");

    if (c->gender == GENDER_MALE) {
        fprint_line(w, c->header_line);
        fprint_text(w, "            .gender = TRAINER_BEAST_MALE,\n");
    } else if (c->gender == GENDER_FEMALE) {
        fprint_line(w, c->header_line);
        fprint_text(w, "            .gender = TRAINER_BEAST_FEMALE,\n");
    } else {
        fprint_text(w, "            .gender = TRAINER_BEAST_RANDOM_GENDER,\n");
    }

    // The item has no line number of its own, so its length tells whether there is one.
    if (c->item.length > 0)
        fprint_constant_field(w, c->header_line, "            .heldItem = ", literal("ITEM"), c->item);
    // From here on the line decides, not the value, so a spread of zeros that the source spells
    // out is still written.
    if (c->evs_line != 0)
        fprint_spread_field(w, c->evs_line, "            .ev = TRAINER_PARTY_EVS", c->evs);
    if (c->ivs_line != 0)
        fprint_spread_field(w, c->ivs_line, "            .iv = TRAINER_PARTY_IVS", c->ivs);
    if (c->ability_line != 0)
        fprint_constant_field(w, c->ability_line, "            .ability = ", literal("ABILITY"), c->ability);
    if (c->level_line != 0)
        fprint_int_field(w, c->level_line, "            .lvl = ", c->level);
    if (c->ball_line != 0)
        fprint_constant_field(w, c->ball_line, "            .ball = ", literal("ITEM"), c->ball);
    if (c->happiness_line != 0)
        fprint_int_field(w, c->happiness_line, "            .friendship = ", c->happiness);

    if (c->nature_line != 0)
        fprint_constant_field(w, c->nature_line, "            .nature = ", literal("NATURE"), c->nature);
    else
        fprint_text(w, "            .nature = NATURE_HARDY,\n");

    if (c->shiny_line != 0)
        fprint_bool_field(w, c->shiny_line, "            .isShiny = ", c->shiny);

    // The level is written for members that do not use Overdrive too; the flag further down is
    // what turns it on.
    if (c->overdrive_level_line != 0)
        fprint_int_field(w, c->overdrive_level_line, "            .overdriveLevel = ", c->overdrive_level);
    else
        fprint_text(w, "            .overdriveLevel = MAX_OVERDRIVE_LEVEL,\n");

    // An explicit "No" writes FALSE here, yet its line number still counts as an Overdrive setting
    // below and keeps the aura type out.
    if (c->colossus_line != 0)
        fprint_bool_field(w, c->colossus_line, "            .colossusFactor = ", c->colossus);

    // Overdrive and Aura exclude each other in the game: any Overdrive setting wins.
    if (c->overdrive_level_line != 0 || c->colossus_line != 0)
        fprint_text(w, "            .shouldUseOverdrive = TRUE,\n");
    else if (c->aura_type_line != 0)
        fprint_constant_field(w, c->aura_type_line, "            .auraType = ", literal("TYPE"),
                              c->aura_type);

    // The tags are joined with " | " into a single value, on one output line, so one directive
    // covers them.
    if (c->tags_line != 0) {
        fprint_line(w, c->tags_line);
        fprint_text(w, "            .tags = ");
        fprint_constant_list(w, literal("BEAST_POOL_TAG"), c->tags, c->tags_n, " | ");
        fprint_text(w, ",\n");
    }

    // One directive before the first move: the moves follow on consecutive source
    // lines, one per output line, so the rest stay in step.
    if (c->moves_n > 0) {
        fprint_text(w, "            .moves = {\n");
        fprint_line(w, c->moves_line);
        for (int32_t i = 0; i < c->moves_n; i++) {
            fprint_text(w, "                ");
            fprint_constant(w, literal("MOVE"), c->moves[i]);
            fprint_text(w, ",\n");
        }
        fprint_text(w, "            },\n");
    }

    fprint_text(w, "            },\n");
}
