// Whole files and lines as text, byte for byte.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The file's bytes; "" when it cannot be read.
std::string read_file(const std::string &path);
// What a temporary stream holds from its start; the stream is closed.
std::string read_all(FILE *stream);
// Writes the bytes, replacing what the file held; a failure fails the test.
void write_file(const std::string &path, const std::string &text);

// The lines of text without their line feeds; a last line without one counts too.
std::vector<std::string> lines_of(const std::string &text);
