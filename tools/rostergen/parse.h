// The whole-source parse: pragmas, then trainer sections with their parties.
#pragma once

#include "records.h"

// Reads the whole source through parser into parsed; errors are shown as they are found
// and leave parser->had_error set. So does running out of memory, which ends the parse.
void parse(Parser *parser, Parsed *parsed);

// Releases what parse allocated in parsed.
void release_parsed(Parsed *parsed);
