/*
 * Finds a block by matching its opening fence and first text as one string.
 */
#include "guide_blocks.h"

std::string fenced_block(const std::string &guide, const std::string &language, const std::string &start)
{
    const std::string open = "```" + language + "\n" + start;
    size_t at = guide.find(open);
    if (at == std::string::npos)
        return "";
    // The 4 is three backticks plus the newline, so `start` stays in the body.
    at += 4 + language.size();
    return guide.substr(at, guide.find("```", at) - at);
}
