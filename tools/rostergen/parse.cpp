#include "parse.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "big_block.h"
#include "converters.h"
#include "line_parsers.h"
#include "member_block.h"
#include "name_lists.h"
#include "report.h"
#include "token_integer.h"
#include "trainer_block.h"

static void skip_empty_lines(Parser *p)
{
    while (match_empty_line(p)) {
    }
}

// Reads the value of a setting pragma, the rest of its line, after checking that the
// setting was not given before. The trial stands just after the pragma's name.
static bool pragma_value(Parser *p, Parser *trial, int32_t *setting_line, const char *duplicate, Token *value)
{
    if (*setting_line != 0) {
        report(p, duplicate, trial->location);
        return false;
    }
    *setting_line = trial->location.line;
    skip_whitespace(trial);
    match_until_eol(trial, value);
    return true;
}

// Reads one "#pragma rostergen" line. Returns false, with the parser left at the line's
// start, when the line is no pragma or is in error; either ends the pragma phase.
static bool parse_pragma(Parser *p, Parsed *parsed)
{
    Parser trial = *p;
    if (!match_exact(&trial, "#pragma"))
        return false;
    skip_whitespace(&trial);
    Token word;
    if (!match_identifier(&trial, &word)) {
        report(p, "expected 'rostergen'", trial.location);
        return false;
    }
    if (!is_literal_token(word, "rostergen")) {
        report(p, "expected 'rostergen'", word.location);
        return false;
    }
    skip_whitespace(&trial);
    Token name;
    if (!match_identifier(&trial, &name)) {
        report(p, "expected identifier", trial.location);
        return false;
    }
    Token value;
    if (is_literal_token(name, "ivs")) {
        if (!pragma_value(p, &trial, &parsed->ivs_line, "duplicate #pragma rostergen ivs", &value))
            return false;
        if (is_literal_token(value, "explicit")) {
            parsed->ivs_explicit = true;
        } else if (!token_stats(p, value, parsed->ivs, true)) {
            show_parse_error(p);
            return false;
        }
    } else if (is_literal_token(name, "level")) {
        if (!pragma_value(p, &trial, &parsed->level_line, "duplicate #pragma rostergen level", &value))
            return false;
        if (is_literal_token(value, "explicit")) {
            parsed->level_explicit = true;
        } else if (!token_integer(p, value, &parsed->level)) {
            show_parse_error(p);
            return false;
        }
    } else {
        report(p, "unknown pragma", name.location);
        return false;
    }
    if (!match_eol(&trial)) {
        report(p, "expected newline", trial.location);
        return false;
    }
    *p = trial;
    return true;
}

// Moves the parser by whole lines to the next line that reads completely as a section
// header, or to the end of the input. Lines are skipped whole, so a line marker among
// them renumbers nothing.
static void recover(Parser *p)
{
    while (p->offset < p->source->size) {
        Parser trial = *p;
        Token section;
        if (parse_section(&trial, &section))
            return;
        skip_line(p);
    }
}

// A record pool that could not grow ends the parse: the records are incomplete, so the
// run fails as one with errors does, saying why.
static void stop_without_memory(Parser *parser, const Parsed *parsed)
{
    fprintf(stderr, "could not allocate %zu bytes\n", parsed->unallocated);
    parser->had_error = true;
}

static void begin_parsed(Parser *parser, Parsed *parsed)
{
    *parsed = Parsed{};
    parsed->source = parser->source;
    for (int32_t &iv : parsed->ivs)
        iv = 31;
    parsed->level = 100;
}

void parse(Parser *parser, Parsed *parsed)
{
    assert(parser && parsed);
    begin_parsed(parser, parsed);
    skip_byte_order_mark(parser);
    // Both pools double when full, but their first sizes are guessed from the text (a
    // trainer takes a thousand bytes of it or more, a member a few hundred), which spares
    // most of the growing and copying; slots never filled are never touched, so they cost
    // address space, not memory, and each guess stops at some tens of megabytes.
    int32_t trainer_slots = std::clamp(parser->source->size / 1024, 256, 1 << 16);
    int32_t critter_slots = std::clamp(parser->source->size / 256, 256, 1 << 18);
    if (!grow_records(&parsed->trainers, 0, trainer_slots, &parsed->unallocated) ||
        !grow_records(&parsed->critters, 0, critter_slots, &parsed->unallocated))
        return stop_without_memory(parser, parsed);

    do
        skip_empty_lines(parser);
    while (parse_pragma(parser, parsed));

    for (;;) {
        if (parsed->trainers_n == trainer_slots) {
            if (!grow_records(&parsed->trainers, parsed->trainers_n, trainer_slots * 2, &parsed->unallocated))
                return stop_without_memory(parser, parsed);
            trainer_slots *= 2;
        }
        Trainer *trainer = &parsed->trainers[parsed->trainers_n];
        skip_empty_lines(parser);
        if (parser->offset == parser->source->size)
            return;
        *trainer = Trainer{};
        trainer->party_first = parsed->critters_n;
        bool marked = false;

        parser->error = nullptr;  // a reason shown for the header must be this line's
        Token id;
        if (!parse_section(parser, &id)) {
            if (parser->error)
                show_parse_error(parser);
            else
                report(parser, "expected '==='", parser->location);
            recover(parser);
            continue;
        }
        trainer->id = token_string(id);
        trainer->id_line = id.location.line;

        bool party_ended = parse_trainer_block(parser, parsed, trainer, &marked) &&
                           parse_party(parser, parsed, &critter_slots, trainer, &marked);
        if (parsed->unallocated != 0)
            return stop_without_memory(parser, parsed);
        if (party_ended)
            check_party_size(parser, trainer);
        if (!party_ended || marked) {
            parsed->critters_n = trainer->party_first;  // the dropped trainer's members
            recover(parser);
            continue;
        }
        parsed->trainers_n++;
    }
}

void release_parsed(Parsed *parsed)
{
    free(parsed->trainers);
    free(parsed->critters);
    parsed->trainers = nullptr;
    parsed->trainers_n = 0;
    parsed->critters = nullptr;
    parsed->critters_n = 0;
    release_name_blocks(parsed);
}
