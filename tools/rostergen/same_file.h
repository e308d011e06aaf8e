// Refusing an output that is the source itself: opening it for writing would destroy the
// text being compiled, and on a full disk leave neither.
#pragma once

// True, after saying so on standard error, when output_path names the very file the
// source is read from (operand; "-" is standard input): the same device and inode,
// through any link. Only a regular file is refused, as writing to a device or a pipe
// replaces nothing; standard output ("-") is not compared.
bool output_is_source(const char *operand, const char *output_path);
