// Whole-line parsers: section header, attribute line, party member header.
#pragma once

#include "cursor.h"

// Key of the bare "<value> Nature" attribute form.
extern const Source nature_source;

bool parse_section(Parser *p, Token *section);
bool parse_attribute(Parser *p, Token *key, Token *value);
bool parse_critter_header(Parser *p, Token *nickname, Token *species, Token *gender, Token *item);
