// Arbitrary bytes from the ROM as XML text that every reader accepts: the markup characters
// escaped, and whatever XML 1.0 cannot carry replaced by U+FFFD.
#pragma once

#include <cstddef>

#include "buffers.h"

enum class XmlPlace {
    content,    // between tags: line feeds and tabs stay as they are
    attribute,  // inside a quoted attribute value, which readers would fold to spaces
};

// Appends text escaped for place: & < > " ' as entities; carriage returns (and in an attribute
// tabs and line feeds) as character references, so that readers keep them; other control
// characters, U+FFFE, U+FFFF and each maximal invalid UTF-8 subsequence as U+FFFD.
void append_xml_escaped(TextBuffer &xml, const char *text, size_t size, XmlPlace place);
