#include "guide_blocks.h"

#include <fstream>
#include <sstream>

std::string read_text_file(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string fenced_block(const std::string &guide, const std::string &language, const std::string &start)
{
    const std::string open = "```" + language + "\n" + start;
    size_t at = guide.find(open);
    if (at == std::string::npos)
        return "";
    at += 4 + language.size();
    return guide.substr(at, guide.find("```", at) - at);
}
