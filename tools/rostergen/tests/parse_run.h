// Test helper: parses a source text and keeps the records and every diagnostic shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "parse.h"
#include "test_source.h"

struct ParseRun {
    TestSource text;
    Parsed parsed{};
    std::string errors;  // standard error while parsing, byte for byte
    bool had_error = false;

    explicit ParseRun(std::string_view source) : text(source)
    {
        Parser parser = text.parser();
        testing::internal::CaptureStderr();
        parse(&parser, &parsed);
        errors = testing::internal::GetCapturedStderr();
        had_error = parser.had_error;
    }
    ~ParseRun()
    {
        release_parsed(&parsed);
    }
    ParseRun(const ParseRun &) = delete;
    ParseRun &operator=(const ParseRun &) = delete;

    const Trainer &trainer(int32_t i) const
    {
        return parsed.trainers[i];
    }
    const Critter &member(int32_t trainer_index, int32_t i) const
    {
        return party_of(parsed, parsed.trainers[trainer_index])[i];
    }
};

// The text of a record field; an unset field is "".
inline std::string str(String s)
{
    return s.data ? std::string(s.data, static_cast<size_t>(s.length)) : std::string();
}

// One row of a diagnostics table: a source, every line it shows on standard error, and
// how many trainers it keeps.
struct DiagnosticCase {
    const char *name;
    std::string source;
    const char *errors;
    int32_t trainers_n;
};

template <size_t N> void expect_diagnostics(const DiagnosticCase (&cases)[N])
{
    for (const DiagnosticCase &c : cases) {
        SCOPED_TRACE(c.name);
        ParseRun run(c.source);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.had_error, *c.errors != '\0');
        EXPECT_EQ(run.parsed.trainers_n, c.trainers_n);
    }
}
