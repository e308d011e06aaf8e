/*
 * Moves whole files between disk and strings with no newline translation, and splits text into
 * lines.
 */
#include "text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

std::string read_file(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string read_all(FILE *stream)
{
    std::string text;
    // Whatever wrote the stream left its position at the end, so reading starts by going back.
    rewind(stream);
    char chunk[65536];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, stream)) > 0;)
        text.append(chunk, n);
    fclose(stream);
    return text;
}

void write_file(const std::string &path, const std::string &text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    // Closing flushes the buffer, so a write that fails only then still shows in the check below.
    file.close();
    EXPECT_TRUE(file) << "cannot write " << path;
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // "a\n\nb" gives "a", "" and "b"; empty text gives no lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
