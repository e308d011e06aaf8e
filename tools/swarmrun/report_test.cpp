/*
 * Checks the report's XML text: how a "file:line" position is split, how each outcome code turns
 * into a testcase element, and how awkward bytes are escaped. The document tests call
 * begin_report, then report_case for each test, and then document(), which joins head, cases and
 * tail. The head comes first in the text but is composed last, as its totals are known only once
 * the cases are in. Every time is passed in as a number, so the expected text depends on no clock.
 */
#include "report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string text(Slice slice)
{
    // Copies exactly size bytes, so the slice needs no terminator and may hold zero bytes.
    return std::string(slice.data, slice.size);
}

struct PositionCase {
    // Also printed when an expectation fails, to tell which case it was.
    const char *filename_line;
    const char *file;
    // The digits as text, empty when the position has no line number.
    const char *line;
};

const PositionCase position_cases[] = {
    {"src/battle.c:120", "src/battle.c", "120"},
    {"C:/game/src/a.c:7", "C:/game/src/a.c", "7"},  // the last colon counts
    {"a.c:0", "a.c", "0"},
    {"", "game.elf", ""},        // no position reported yet: the ROM
    {"a.c", "a.c", ""},          // no colon
    {"a.c:", "a.c:", ""},        // no digits after it
    {"a.c:12x", "a.c:12x", ""},  // not a line number
    {"a.c:12:5x", "a.c:12:5x", ""},
    {":9", "", "9"},
};

TEST(Report, FileAndLineFromThePosition)
{
    for (const PositionCase &c : position_cases) {
        TestPosition position = split_filename_line(c.filename_line, "game.elf");
        EXPECT_EQ(text(position.file), c.file) << c.filename_line;
        EXPECT_EQ(text(position.line), c.line) << c.filename_line;
    }
}

// Measures with strlen, so a text holding a zero byte needs its size written out instead. The
// slice points at s and owns nothing.
Slice slice(const char *s)
{
    return {s, strlen(s)};
}

// Totals are taken from the report as it stands, so this is called after the last report_case. now
// is on the same monotonic scale as the start given to begin_report.
std::string document(const Report &report, int64_t now)
{
    TextBuffer head = {};
    compose_report_head(head, report, now);
    std::string result =
        std::string(head.data, head.size) + text({report.cases.data, report.cases.size}) + report_tail;
    // The head's buffer belongs to the caller of compose_report_head; result already holds a copy
    // of its text.
    free(head.data);
    return result;
}

// Nanoseconds in a millisecond, as the report takes its times in nanoseconds.
constexpr int64_t ms = 1000000;

// The two empty strings are the test selections, which still appear in the document as properties
// with an empty value.
const RunIdentity some_rom = {"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", "", ""};

class ReportDocument : public testing::Test {
protected:
    void SetUp() override
    {
        // The timestamp is local time; the test's is fixed.
        setenv("TZ", "UTC", 1);
        // Makes the C library read TZ again, so that the change is in force before a timestamp is
        // formatted.
        tzset();
    }
    void TearDown() override
    {
        // The cases' buffer grows as results are added and the report does not free it itself.
        free(report.cases.data);
    }
    Report report = {};
};

// Of the nine cases, F is the one failure, K, T and A are the three skipped, and the two with code
// 0 are the errors. P and U count in the total alone.
TEST_F(ReportDocument, EveryOutcomeWithItsTimeAndPosition)
{
    // Started at 1 s on the monotonic clock, at 2026-01-02T03:04:05 UTC.
    begin_report(
        report, "build/test.elf", 2, Shard{2, 3},
        {"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "battle", "battle_types"},
        1767323045, 1000 * ms);
    report_case(report,
                {"alpha", "src/a.c:10", 'F', slice("expected 1, got 2"), slice("at <TestFunc+0x20>\n")},
                2 * ms);
    // 1,499,999 ns is just under 1.5 ms and prints as 0.001. An exact half goes up: 1234.5 ms
    // prints as 1.235, and gamma's 65.5 ms as 0.066.
    report_case(report, {"WAITING...", "src/a.c:10", 'P', slice(""), slice("")}, 1499999);  // rounded down
    // With no position, classname and file both become the ROM's path and the line attribute is
    // left out.
    report_case(report, {"beta", "", 'K', slice("still broken"), slice("")}, 1234 * ms + 500000);  // up
    report_case(report, {"gamma", "src/g.c:3", 'T', slice(""), slice("")}, 65 * ms + 500000);
    // A skipped element carries only the message, so the output goes to system-out; for the
    // failure above, the output is the element's body.
    report_case(report, {"delta", "src/d.c:4", 'A', slice("no \"sound\" <here>"), slice("log\n")}, 0);
    // An unexpected pass gets a fixed remark in system-out, and its payload is not shown.
    report_case(report, {"epsilon", "src/e.c:5", 'U', slice("passes now"), slice("")}, ms);
    report_case(report, {"zeta", "src/e.c:5", 'P', slice("PASS"), slice("two\nlines\n")}, ms);
    // Code 0 means that no result arrived, which makes the case an error with the payload as its
    // message.
    report_case(report,
                {"eta", "src/h.c:8", 0, slice("runner 2 killed by signal 9 (Killed) during test 'eta'"),
                 slice("last words\n")},
                500 * ms);
    report_case(report, {"theta", "src/t.c:9", 0, slice("interrupted"), slice("")}, 400 * ms);

    // The suite's time is 4250 ms less the start at 1000 ms, so 3.250. It is not the sum of the
    // cases' times, about 2.2 s here, since runners work side by side.
    EXPECT_EQ(
        document(report, 4250 * ms),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<testsuites tests=\"9\" failures=\"1\" errors=\"2\" skipped=\"3\" time=\"3.250\">\n"
        "  <testsuite name=\"build/test.elf\" tests=\"9\" failures=\"1\" errors=\"2\" skipped=\"3\" "
        "time=\"3.250\" timestamp=\"2026-01-02T03:04:05\">\n"
        "    <properties>\n"
        "      <property name=\"runners\" value=\"2\"/>\n"
        "      <property name=\"shard\" value=\"2/3\"/>\n"
        "      <property name=\"rom.sha256\" "
        "value=\"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\"/>\n"
        "      <property name=\"tests\" value=\"battle\"/>\n"
        "      <property name=\"swarmrun.tests\" value=\"battle_types\"/>\n"
        "    </properties>\n"
        "    <testcase name=\"alpha\" classname=\"src/a.c\" file=\"src/a.c\" line=\"10\" time=\"0.002\">\n"
        "      <failure message=\"expected 1, got 2\">at &lt;TestFunc+0x20&gt;\n</failure>\n"
        "    </testcase>\n"
        "    <testcase name=\"WAITING...\" classname=\"src/a.c\" file=\"src/a.c\" line=\"10\" "
        "time=\"0.001\"/>\n"
        "    <testcase name=\"beta\" classname=\"build/test.elf\" file=\"build/test.elf\" "
        "time=\"1.235\">\n"
        "      <skipped message=\"known failing: still broken\"/>\n"
        "    </testcase>\n"
        "    <testcase name=\"gamma\" classname=\"src/g.c\" file=\"src/g.c\" line=\"3\" time=\"0.066\">\n"
        "      <skipped message=\"to do: \"/>\n"
        "    </testcase>\n"
        "    <testcase name=\"delta\" classname=\"src/d.c\" file=\"src/d.c\" line=\"4\" time=\"0.000\">\n"
        "      <skipped message=\"assumptions failed: no &quot;sound&quot; &lt;here&gt;\"/>\n"
        "      <system-out>log\n</system-out>\n"
        "    </testcase>\n"
        "    <testcase name=\"epsilon\" classname=\"src/e.c\" file=\"src/e.c\" line=\"5\" time=\"0.001\">\n"
        "      <system-out>marked known failing, but passed\n</system-out>\n"
        "    </testcase>\n"
        "    <testcase name=\"zeta\" classname=\"src/e.c\" file=\"src/e.c\" line=\"5\" time=\"0.001\">\n"
        "      <system-out>two\nlines\n</system-out>\n"
        "    </testcase>\n"
        "    <testcase name=\"eta\" classname=\"src/h.c\" file=\"src/h.c\" line=\"8\" time=\"0.500\">\n"
        "      <error message=\"runner 2 killed by signal 9 (Killed) during test &apos;eta&apos;\"/>\n"
        "      <system-out>last words\n</system-out>\n"
        "    </testcase>\n"
        "    <testcase name=\"theta\" classname=\"src/t.c\" file=\"src/t.c\" line=\"9\" time=\"0.400\">\n"
        "      <error message=\"interrupted\"/>\n"
        "    </testcase>\n"
        "  </testsuite>\n"
        "</testsuites>\n");
}

TEST_F(ReportDocument, NoResults)
{
    // Start and end are the same instant, so the time is 0.000, and wall-clock time 0 gives the
    // 1970 timestamp. The whole suite is written as shard 1/1.
    begin_report(report, "t.elf", 0, whole_suite, some_rom, 0, 5 * ms);
    EXPECT_EQ(
        document(report, 5 * ms),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<testsuites tests=\"0\" failures=\"0\" errors=\"0\" skipped=\"0\" time=\"0.000\">\n"
        "  <testsuite name=\"t.elf\" tests=\"0\" failures=\"0\" errors=\"0\" skipped=\"0\" time=\"0.000\" "
        "timestamp=\"1970-01-01T00:00:00\">\n"
        "    <properties>\n"
        "      <property name=\"runners\" value=\"0\"/>\n"
        "      <property name=\"shard\" value=\"1/1\"/>\n"
        "      <property name=\"rom.sha256\" "
        "value=\"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\"/>\n"
        "      <property name=\"tests\" value=\"\"/>\n"
        "      <property name=\"swarmrun.tests\" value=\"\"/>\n"
        "    </properties>\n"
        "  </testsuite>\n"
        "</testsuites>\n");
}

// Names, positions, payloads and output are bytes from the ROM.
TEST_F(ReportDocument, HostileTextIsEscaped)
{
    // The byte FF can never occur in UTF-8, and 1B is a control character that XML 1.0 does not
    // allow. Each is replaced on its own, so the "[1m" after the escape stays as text.
    begin_report(report, "rom<&>.elf", 1, whole_suite, {"", "a\"<b>&\xff", "\x1b[1m'"}, 0, 0);
    // C3 opens a two-byte sequence that 28 does not continue, so only C3 is replaced and the "("
    // survives. The output's size is written out because of its zero byte: 3 + 1 + 1 + 4 + 3 + 2 =
    // 14.
    report_case(report,
                {"n\x01\"'<]]>", "f\xff.c:1", 'F', slice("\xC3\x28 \r&"), {"out\0\x1b[31m]]>\r\n", 14}}, ms);
    std::string xml = document(report, ms);
    EXPECT_NE(xml.find("<testsuite name=\"rom&lt;&amp;&gt;.elf\""), std::string::npos) << xml;
    // The selections are the user's text.
    EXPECT_NE(xml.find("      <property name=\"tests\" value=\"a&quot;&lt;b&gt;&amp;\xEF\xBF\xBD\"/>\n"
                       "      <property name=\"swarmrun.tests\" value=\"\xEF\xBF\xBD[1m&apos;\"/>\n"),
              std::string::npos)
        << xml;
    // EF BF BD is U+FFFD, the replacement character. A carriage return is written as a reference
    // because an XML parser would otherwise turn it into a line feed, and the ">" of "]]>" is
    // escaped because that sequence may not stand in character data.
    EXPECT_NE(
        xml.find(
            "    <testcase name=\"n\xEF\xBF\xBD&quot;&apos;&lt;]]&gt;\" classname=\"f\xEF\xBF\xBD.c\" "
            "file=\"f\xEF\xBF\xBD.c\" line=\"1\" time=\"0.001\">\n"
            "      <failure message=\"\xEF\xBF\xBD( &#13;&amp;\">out\xEF\xBF\xBD\xEF\xBF\xBD[31m]]&gt;&#13;\n"
            "</failure>\n"),
        std::string::npos)
        << xml;
}

// Nothing is kept while the report is off: a run without it does no work for it.
TEST(Report, OffKeepsNothing)
{
    Report report = {};
    // begin_report was not called, so the report is still disabled and even a failure is neither
    // counted nor written.
    report_case(report, {"a", "a.c:1", 'F', slice("x"), slice("y")}, 2);
    EXPECT_EQ(report.tests, 0);
    EXPECT_EQ(report.cases.size, 0u);
}

}  // namespace
