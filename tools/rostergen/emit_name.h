// The names of the source and of the output as the fragment writes them: inside a C
// string literal (the #line directives) or inside the banner's line comments, where a
// name must neither end the literal or the comment nor reach past it.
#pragma once

#include "writer.h"

// As the contents of a C string literal, the way gcc writes names in its own line
// markers: a backslash and a double quote escaped, a line feed as \n, every other control
// byte as a three-digit octal escape (gcc would take a raw carriage return for the end of
// the line), and the second "?" of a trigraph as \?, so that a compiler reading trigraphs
// (-std=c99, c11) does not turn "??/" into a backslash. Every other byte as it is.
void fprint_literal_name(Writer *w, const char *name);

// Inside a line comment, control bytes as in a literal: a line feed or a carriage return
// would end the comment. A backslash that only spaces follow is written \134, and the "/"
// of a trigraph "??/" there \057, since a backslash that ends a comment line, blanks
// after it or not, joins the next line to it. Other backslashes and quotes stay as they
// are, as the banner's sed command needs the output's name.
void fprint_comment_name(Writer *w, const char *name);
