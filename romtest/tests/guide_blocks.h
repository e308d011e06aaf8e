#pragma once

// The guides' examples, read from their Markdown so that a test runs what a reader copies.

#include <string>

// The body of the first fenced block of `language` whose body begins with `start`, or ""
// when there is none.
std::string fenced_block(const std::string &guide, const std::string &language, const std::string &start);
