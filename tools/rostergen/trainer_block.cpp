/*
 * Reads a trainer's attribute lines through a table that gives parse_attribute_lines, for each
 * key, the duplicate message, the field for its line and the function that stores its value.
 * parse_trainer_block then uses the line fields to check the mandatory keys, and decides whether a
 * party follows.
 */
#include "trainer_block.h"

#include "attributes.h"

static bool store_gender(Parser *p, Token value, Trainer *trainer, Parsed *)
{
    return token_gender(p, value, &trainer->gender);
}

// A new key needs a row here and, unless it is to stay unlisted, its name in unknown_trainer_key
// below.
static const AttributeKey<Trainer> trainer_keys[] = {
    {"Name", "duplicate 'Name'", &Trainer::name_line, store_text<&Trainer::name>},
    {"Class", "duplicate 'Class'", &Trainer::trainer_class_line, store_text<&Trainer::trainer_class>},
    {"Pic", "duplicate 'Pic'", &Trainer::pic_line, store_text<&Trainer::pic>},
    {"Gender", "duplicate 'Gender'", &Trainer::gender_line, store_gender},
    {"Music", "duplicate 'Music'", &Trainer::music_line, store_text<&Trainer::music>},
    {"Items", "duplicate 'Items'", &Trainer::items_line, store_list<&Trainer::items, &Trainer::items_n>},
    {"Double Battle", "duplicate 'Double Battle'", &Trainer::double_battle_line,
     store_bool<&Trainer::double_battle>},
    {"Mugshot", "duplicate 'Mugshot'", &Trainer::mugshot_line, store_text<&Trainer::mugshot>},
    {"Starting Status", "duplicate 'Starting Status'", &Trainer::starting_status_line,
     store_text<&Trainer::starting_status>},
    {"Difficulty", "duplicate 'Difficulty'", &Trainer::difficulty_line, store_text<&Trainer::difficulty>},
    {"Party Size", "duplicate 'Party Size'", &Trainer::party_size_line, store_integer<&Trainer::party_size>},
    {"Pool Rules", "duplicate 'Pool Rules'", &Trainer::pool_rules_line, store_text<&Trainer::pool_rules>},
    // This duplicate message names the key in the singular.
    {"Pool Pick Functions", "duplicate 'Pool Pick Function'", &Trainer::pool_pick_functions_line,
     store_text<&Trainer::pool_pick_functions>},
    {"Pool Prune", "duplicate 'Pool Prune'", &Trainer::pool_prune_line, store_text<&Trainer::pool_prune>},
    {"AI", "duplicate 'AI'", &Trainer::ai_flags_line,
     store_name_list<&Trainer::ai_flags, &Trainer::ai_flags_n, MAX_AI_FLAGS>},
};

// "Mugshot" and "Starting Status" are accepted without being listed.
static const char unknown_trainer_key[] =
    "expected one of 'Name', 'Class', 'Pic', 'Gender', 'Music', 'Items', 'Double Battle', 'Difficulty', "
    "'Party Size', 'Pool Rules', 'Pool Pick Functions', 'Pool Prune' or 'AI'";

bool parse_trainer_block(Parser *p, Parsed *parsed, Trainer *trainer, bool *marked)
{
    parse_attribute_lines(p, trainer_keys, unknown_trainer_key, trainer, parsed, marked);
    // Stops before the checks below, which would otherwise judge a block whose reading was cut
    // short.
    if (parsed->unallocated != 0)
        return false;

    if (trainer->pic_line == 0) {
        report(p, "expected 'Pic' before Critter", p->location);
        *marked = true;
    }
    if (trainer->name_line == 0) {
        report(p, "expected 'Name' before Critter", p->location);
        *marked = true;
    }
    if (match_empty_line(p))
        return true;
    // Unlike the missing keys, this error leaves *marked alone, so the trainer can still be kept.
    report(p, "expected empty line", p->location);
    // A member header right after the attributes still starts the party.
    Parser trial = *p;
    // The header is tried on a copy and its tokens are dropped: p stays at the start of the line,
    // where the caller reads the header again.
    Token nickname, species, gender, item;
    return parse_critter_header(&trial, &nickname, &species, &gender, &item);
}
