/*
 * Builds the summary text expected for a set of test results, and masks bracketed values in text
 * so that they don't affect a comparison. The summary lists tests by outcome in runner order, then
 * adds totals taken over the whole input; two constant tables fix the wording and the order of
 * both parts. Masking is separate and keeps no state between calls.
 */
#include "expected_output.h"

#include <algorithm>

namespace {

struct Listing {
    char code;
    const char *heading;
    const char *colour;
};

const Listing listings[] = {
    {'F', "\n  \e[31mFAILED\e[0m tests:\n", "\e[31m"},
    {'A', "\n  Tests with \e[33mASSUMPTIONS_FAILED\e[0m:\n", "\e[33m"},
    {'U', "\n  \e[33mKNOWN_FAILING\e[0m tests \e[32mPASSING\e[0m:\n", "\e[32m"},
};

struct CountLine {
    char code;
    const char *text;  // up to the count
    const char *after;
};

// Printed in this order, and only for codes that occur. K and T are counted here but have no
// listing above.
const CountLine count_lines[] = {
    {'F', "- Tests \e[31mFAILED\e[0m :         ", "    Add TESTS='X' to run tests with the defined prefix."},
    {'K', "- Tests \e[33mKNOWN_FAILING\e[0m:   ", ""},
    {'A', "- \e[33mASSUMPTIONS_FAILED\e[0m:    ", ""},
    {'T', "- Tests \e[33mTO_DO\e[0m:           ", ""},
    {'U', "- \e[32mKNOWN_FAILING_PASSING\e[0m: ",
     "   \e[33mPlease remove KNOWN_FAILING if these tests intentionally PASS\e[0m"},
};

}  // namespace

std::string expected_summary(const std::vector<CountedTest> &tests, int runners)
{
    if (tests.empty())
        return "\nNo tests found.\n\n";
    // Test i belongs to runner i % runners, and each runner's tests stay together: 5 tests on 2
    // runners are listed as 0, 2, 4, 1, 3. With runners below 1 nothing would be listed, though
    // the counts would stay full.
    std::vector<const CountedTest *> by_runner;
    for (int runner = 0; runner < runners; ++runner)
        for (size_t i = runner; i < tests.size(); i += runners)
            by_runner.push_back(&tests[i]);
    std::string summary;
    for (const Listing &listing : listings) {
        std::string entries;
        for (const CountedTest *test : by_runner)
            if (test->code == listing.code)
                entries +=
                    "  - " + std::string(listing.colour) + test->position + "\e[0m - " + test->name + ".\n";
        if (!entries.empty())
            summary += listing.heading + entries;
    }
    auto count = [&](char code) {
        return std::count_if(tests.begin(), tests.end(),
                             [&](const CountedTest &test) { return test.code == code; });
    };
    summary += "\n";
    for (const CountLine &line : count_lines)
        if (count(line.code) > 0)
            summary += line.text + std::to_string(count(line.code)) + line.after + "\n";
    summary += "- Tests \e[32mPASSED\e[0m:          " + std::to_string(count('P')) + "\n";
    summary += "- Tests \e[34mTOTAL\e[0m:           " + std::to_string(tests.size()) + "\n\n";
    return summary;
}

std::string without_addresses(const std::string &text)
{
    std::string out;
    size_t done = 0;
    for (size_t at; (at = text.find('<', done)) != std::string::npos;) {
        size_t end = text.find_first_of("> \n", at + 1);
        // A space, a newline or the end of the text before '>' means no address. Only the '<' is
        // passed over, so a later one still matches: "a < b <c>" becomes "a < b <ADDRESS>".
        if (end == std::string::npos || text[end] != '>') {
            out += text.substr(done, at + 1 - done);
            done = at + 1;
            continue;
        }
        out += text.substr(done, at - done) + "<ADDRESS>";
        done = end + 1;
    }
    return out + text.substr(done);
}
