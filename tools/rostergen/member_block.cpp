#include "member_block.h"

#include <cstring>

#include "attributes.h"
#include "big_block.h"
#include "forms.h"

static bool store_evs(Parser *p, Token value, Critter *critter, Parsed *)
{
    return token_stats(p, value, critter->evs, false);
}

// Stats the line leaves out keep the default spread, even when the key is repeated.
static bool store_ivs(Parser *p, Token value, Critter *critter, Parsed *parsed)
{
    memcpy(critter->ivs, parsed->ivs, sizeof critter->ivs);
    return token_stats(p, value, critter->ivs, parsed->ivs_explicit);
}

static const AttributeKey<Critter> member_keys[] = {
    {"EVs", "duplicate 'EVs'", &Critter::evs_line, store_evs},
    {"IVs", "duplicate 'IVs'", &Critter::ivs_line, store_ivs},
    {"Ability", "duplicate 'Ability'", &Critter::ability_line, store_text<&Critter::ability>},
    {"Level", "duplicate 'Level'", &Critter::level_line, store_integer<&Critter::level>},
    {"Ball", "duplicate 'Ball'", &Critter::ball_line, store_text<&Critter::ball>},
    {"Happiness", "duplicate 'Happiness'", &Critter::happiness_line, store_integer<&Critter::happiness>},
    {"Nature", "duplicate 'Nature'", &Critter::nature_line, store_text<&Critter::nature>},
    {"Shiny", "duplicate 'Shiny'", &Critter::shiny_line, store_bool<&Critter::shiny>},
    {"Overdrive Level", "duplicate 'Overdrive Level'", &Critter::overdrive_level_line,
     store_integer<&Critter::overdrive_level>},
    {"Colossus", "duplicate 'Colossus'", &Critter::colossus_line, store_bool<&Critter::colossus>},
    {"Aura Type", "duplicate 'Aura Type'", &Critter::aura_type_line, store_text<&Critter::aura_type>},
    {"Tags", "duplicate 'Tags'", &Critter::tags_line,
     store_name_list<&Critter::tags, &Critter::tags_n, MAX_TAGS>},
};

// "Tags" is accepted without being listed.
static const char unknown_member_key[] =
    "expected one of 'EVs', 'IVs', 'Ability', 'Level', 'Ball', 'Happiness', 'Nature', 'Shiny', "
    "'Overdrive Level', 'Colossus', or 'Aura Type'";

// The pool of members grows by doubling, so memory follows the members actually written.
// Null, with the failure recorded in parsed, when there is no memory.
static Critter *add_critter(Parsed *parsed, int32_t *slots)
{
    if (parsed->critters_n == *slots) {
        int32_t grown = *slots ? *slots * 2 : 256;
        if (!grow_records(&parsed->critters, parsed->critters_n, grown, &parsed->unallocated))
            return nullptr;
        *slots = grown;
    }
    Critter *critter = &parsed->critters[parsed->critters_n++];
    *critter = Critter{};
    return critter;
}

static bool ends_with_none(String id)
{
    return id.length >= 5 && memcmp(id.data + id.length - 5, "_NONE", 5) == 0;
}

// A level or IV spread the member does not give comes from the pragmas, attributed to
// the line after its attributes; under "explicit" it is an error instead.
static void apply_defaults(Parser *p, const Parsed *parsed, Critter *critter, bool *marked)
{
    if (critter->level_line == 0) {
        if (parsed->level_explicit) {
            report(p, "expected 'Level' before moves", p->location);
            *marked = true;
        } else {
            critter->level = parsed->level;
            critter->level_line = p->location.line;
        }
    }
    if (critter->ivs_line == 0) {
        if (parsed->ivs_explicit) {
            report(p, "expected 'IVs' before moves", p->location);
            *marked = true;
        } else {
            memcpy(critter->ivs, parsed->ivs, sizeof critter->ivs);
            critter->ivs_line = p->location.line;
        }
    }
}

static bool is_move_byte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ',' || c == '-' || c == ' ';
}

// Reads one "- Move" line. A malformed line is left unread; the empty-line check after
// the member then reports it. Four of these follow nearly every member, so the line is
// scanned by offsets and the cursor moved once (see cursor.h).
static bool parse_move(Parser *p, String *move)
{
    const Source *source = p->source;
    if (!byte_is(source, p->offset, '-'))
        return false;
    int32_t begin = blanks_end(source, p->offset + 1);
    int32_t at = begin;
    int32_t end = begin;
    while (at < source->size && is_move_byte(source->buffer[at])) {
        if (source->buffer[at] != ' ')
            end = at + 1;
        at++;
    }
    if (end == begin)
        return false;
    int32_t stop = blanks_end(source, at);
    int32_t n = line_end_length(source, stop);
    if (n == 0)
        return false;
    *move = String{source->buffer + begin, end - begin};
    p->offset = stop + n;
    p->location = next_line(p->location);
    return true;
}

static void parse_moves(Parser *p, Critter *critter)
{
    while (critter->moves_n < MAX_MOVES) {
        int32_t line = p->location.line;
        if (!parse_move(p, &critter->moves[critter->moves_n]))
            return;
        if (critter->moves_n++ == 0)
            critter->moves_line = line;
    }
}

// Fills the member from its header line and applies the form rewrites.
static void read_header(Parser *p, Token nickname, Token species, Token gender, Token item, Critter *critter,
                        bool *marked)
{
    critter->nickname = token_string(nickname);
    critter->species = token_string(species);
    if (!token_gender(p, gender, &critter->gender)) {
        show_parse_error(p);
        *marked = true;
    }
    critter->item = token_string(item);
    critter->header_line = species.location.line;
    rewrite_gendered_species(critter);
    rewrite_itemed_species(critter);
}

bool parse_party(Parser *p, Parsed *parsed, int32_t *critter_slots, Trainer *trainer, bool *marked)
{
    for (int32_t completed = 0; completed < MAX_PARTY; completed++) {
        while (match_empty_line(p)) {
        }
        if (completed == 0)
            p->error = nullptr;  // a reason shown for the first header must be this line's
        Token nickname, species, gender, item;
        if (!parse_critter_header(p, &nickname, &species, &gender, &item)) {
            if (completed > 0 || ends_with_none(trainer->id))
                return true;
            if (p->error)
                show_parse_error(p);
            else
                report(p, "expected nickname or species", p->location);
            return false;
        }
        Critter *critter = add_critter(parsed, critter_slots);
        if (!critter)
            return false;
        trainer->party_n++;
        read_header(p, nickname, species, gender, item, critter, marked);
        parse_attribute_lines(p, member_keys, unknown_member_key, critter, parsed, marked);
        if (parsed->unallocated != 0)
            return false;
        apply_defaults(p, parsed, critter, marked);
        parse_moves(p, critter);

        if (p->offset == p->source->size)
            return true;
        if (!match_empty_line(p)) {
            report(p, "expected empty line", p->location);
            // A member header in its place still continues the party.
            Parser trial = *p;
            if (!parse_critter_header(&trial, &nickname, &species, &gender, &item))
                return false;
        }
    }
    return true;
}

void check_party_size(Parser *p, const Trainer *trainer)
{
    if (trainer->party_size_line != 0 && trainer->party_size > trainer->party_n)
        report(p, "partySize larger than supplied pool", p->location);
}
