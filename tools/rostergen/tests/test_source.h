// Test helper: a source text held in a buffer of exactly its size, so that the
// sanitizer build catches any read past the end (the loaded text is never terminated).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cursor.h"

struct TestSource {
    std::vector<char> bytes;
    Source source;

    explicit TestSource(std::string_view text, const char *path = "t.src")
        : bytes(text.begin(), text.end()), source{path, bytes.empty() ? nullptr : bytes.data(),
                                                  static_cast<int32_t>(bytes.size())}
    {
    }
    TestSource(const TestSource &) = delete;
    TestSource &operator=(const TestSource &) = delete;

    // A cursor at the start of the text with no error recorded.
    Parser parser() const
    {
        return Parser{&source, {1, 1}, 0, {0, 0}, nullptr, false};
    }
};

// The bytes a token covers.
inline std::string text_of(const Token &t)
{
    if (t.source == nullptr || t.end == t.begin)
        return "";
    return std::string(t.source->buffer + t.begin, static_cast<size_t>(t.end - t.begin));
}
