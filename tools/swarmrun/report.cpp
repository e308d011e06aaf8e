/*
 * Turns the records of a run into JUnit XML. begin_report switches the report on and stores what
 * the head needs; report_case then appends one testcase element per record to report.cases and
 * raises the counters. compose_report_head writes to a buffer of the caller's with the totals as
 * they stand, so it is called after the last case although its text comes first in the document.
 * Values from the tests pass through append_xml_escaped, while tags and attribute names go in as
 * they are.
 */
#include "report.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "xml_text.h"

namespace {

void append_literal(TextBuffer &xml, const char *text)
{
    append(xml, text, strlen(text));
}

void append_attribute(TextBuffer &xml, const char *name, Slice value)
{
    append_literal(xml, " ");
    append_literal(xml, name);
    append_literal(xml, "=\"");
    append_xml_escaped(xml, value.data, value.size, XmlPlace::attribute);
    append_literal(xml, "\"");
}

void append_attribute(TextBuffer &xml, const char *name, const char *value)
{
    append_attribute(xml, name, Slice{value, strlen(value)});
}

// Seconds with millisecond precision, rounded.
void append_seconds(TextBuffer &xml, int64_t nanoseconds)
{
    // Adding half a millisecond before the division rounds to the nearest: 1234567890 ns becomes
    // 1235 ms, written as 1.235. A zero or negative span gives 0.000.
    int64_t milliseconds = nanoseconds > 0 ? (nanoseconds + 500000) / 1000000 : 0;
    char text[32];
    snprintf(text, sizeof text, "%" PRId64 ".%03" PRId64, milliseconds / 1000, milliseconds % 1000);
    append_attribute(xml, "time", text);
}

void append_count(TextBuffer &xml, const char *name, int64_t count)
{
    // The longest int64_t takes 20 characters with its sign, so it fits with its NUL.
    char text[24];
    snprintf(text, sizeof text, "%" PRId64, count);
    append_attribute(xml, name, text);
}

// An element holding text: <tag message="...">text</tag>, or <tag message="..."/> without text.
void append_element(TextBuffer &xml, const char *tag, const char *message_prefix, Slice message, Slice text)
{
    append_literal(xml, "      <");
    append_literal(xml, tag);
    append_literal(xml, " message=\"");
    // The prefix goes in unescaped, so it must be text that is valid inside an attribute; only the
    // message itself is escaped.
    append_literal(xml, message_prefix);
    append_xml_escaped(xml, message.data, message.size, XmlPlace::attribute);
    append_literal(xml, "\"");
    if (text.size == 0) {
        append_literal(xml, "/>\n");
        return;
    }
    append_literal(xml, ">");
    append_xml_escaped(xml, text.data, text.size, XmlPlace::content);
    append_literal(xml, "</");
    append_literal(xml, tag);
    append_literal(xml, ">\n");
}

void append_system_out(TextBuffer &xml, const char *note, Slice output)
{
    // Without a note and without output there is no element at all, which has_outcome_elements
    // relies on for a plain pass.
    if (note[0] == '\0' && output.size == 0)
        return;
    append_literal(xml, "      <system-out>");
    append_literal(xml, note);
    append_xml_escaped(xml, output.data, output.size, XmlPlace::content);
    append_literal(xml, "</system-out>\n");
}

// Its size of 0 makes append_element close the tag at once; the null pointer is not read.
constexpr Slice no_text = {nullptr, 0};

// The elements inside a case, and what the case counts as.
void append_outcome(Report &report, const TestRecord &record)
{
    const char *skipped = nullptr;
    switch (record.code) {
    case 'P':
        break;
    case 'F':
        report.failures++;
        // The output is the failure's text, where CI shows what a failure says, and only there:
        // a failing test's output may be large.
        append_element(report.cases, "failure", "", record.payload, record.output);
        return;
    case 'K':
        skipped = "known failing: ";
        break;
    case 'T':
        skipped = "to do: ";
        break;
    case 'A':
        skipped = "assumptions failed: ";
        break;
    // Counts as neither failure nor skip, so it raises only the total. The note keeps the element
    // present even when the test printed nothing.
    case 'U':
        append_system_out(report.cases, "marked known failing, but passed\n", record.output);
        return;
    // Code 0, an unfinished test, lands here too, with the reason it did not finish as the
    // message. Its output follows in system-out.
    default:
        report.errors++;
        append_element(report.cases, "error", "", record.payload, no_text);
        break;
    }
    // K, T and A share this step: a K result with the payload "battle" gets the message "known
    // failing: battle".
    if (skipped) {
        report.skipped++;
        append_element(report.cases, "skipped", skipped, record.payload, no_text);
    }
    append_system_out(report.cases, "", record.output);
}

// Must agree with append_outcome: a code other than P always writes an element there, a P only
// when it has output. Were it false for a case that writes one, report_case would close the tag
// too early and lose the outcome and its count.
bool has_outcome_elements(const TestRecord &record)
{
    return record.code != 'P' || record.output.size > 0;
}

}  // namespace

// Both slices point into the arguments and own nothing, so they last only as long as those
// strings.
TestPosition split_filename_line(const char *filename_line, const char *rom)
{
    size_t size = strlen(filename_line);
    if (size == 0)
        return {{rom, strlen(rom)}, {filename_line, 0}};
    const char *colon = strrchr(filename_line, ':');
    // "a:b.c:12" gives "a:b.c" and "12", while "a.c:1x" stays whole. The check for an end right
    // after the colon is needed because "a.c:" would otherwise pass as a number of no digits.
    if (colon && colon[1] != '\0' && strspn(colon + 1, "0123456789") == strlen(colon + 1))
        return {{filename_line, size_t(colon - filename_line)}, {colon + 1, strlen(colon + 1)}};
    return {{filename_line, size}, {filename_line + size, 0}};
}

// The properties of a test case whose cost is known.
static void append_cost(TextBuffer &xml, uint64_t cycles)
{
    char text[160];
    snprintf(text, sizeof text,
             "      <properties>\n"
             "        <property name=\"cycles\" value=\"%" PRIu64
             "\"/>\n"
             "        <property name=\"emulated_ms\" value=\"%.3f\"/>\n"
             "      </properties>\n",
             cycles, static_cast<double>(cycles) / cycles_per_millisecond);
    append_literal(xml, text);
}

// Keeps the pointers to rom and to the identity's two strings, so they must outlive the report.
// The counters and the cases are not reset here and must start at zero.
void begin_report(Report &report, const char *rom, uint32_t runners, Shard shard, const RunIdentity &identity,
                  time_t wall_now, int64_t now)
{
    report.enabled = true;
    report.rom = rom;
    report.runners = runners;
    report.shard = shard;
    report.identity = identity;
    report.started = wall_now;
    report.started_nanoseconds = now;
}

void report_case(Report &report, const TestRecord &record, int64_t nanoseconds)
{
    if (!report.enabled)
        return;
    // Each record counts once here whatever its code, so the passes are what remains after
    // failures, errors and skips.
    report.tests++;
    TextBuffer &xml = report.cases;
    TestPosition position = split_filename_line(record.filename_line, report.rom);
    append_literal(xml, "    <testcase");
    append_attribute(xml, "name", record.name);
    append_attribute(xml, "classname", position.file);
    append_attribute(xml, "file", position.file);
    if (position.line.size > 0)
        append_attribute(xml, "line", position.line);
    append_seconds(xml, nanoseconds);
    // A pass with neither output nor cost is a single self-closing tag; a known cost alone is
    // enough to need a body.
    if (!has_outcome_elements(record) && !record.has_cycles) {
        append_literal(xml, "/>\n");
        return;
    }
    append_literal(xml, ">\n");
    if (record.has_cycles)
        append_cost(xml, record.cycles);
    append_outcome(report, record);
    append_literal(xml, "    </testcase>\n");
}

static void append_property(TextBuffer &xml, const char *name, const char *value)
{
    append_literal(xml, "      <property");
    append_attribute(xml, "name", name);
    append_attribute(xml, "value", value);
    append_literal(xml, "/>\n");
}

// Written on both testsuites and testsuite, which agree because the document holds one suite. now
// must come from the same clock as started_nanoseconds.
static void append_counts(TextBuffer &xml, const Report &report, int64_t now)
{
    append_count(xml, "tests", report.tests);
    append_count(xml, "failures", report.failures);
    append_count(xml, "errors", report.errors);
    append_count(xml, "skipped", report.skipped);
    append_seconds(xml, now - report.started_nanoseconds);
}

void compose_report_head(TextBuffer &xml, const Report &report, int64_t now)
{
    // Both elements opened here stay open: the cases follow, and report_tail closes them.
    append_literal(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites");
    append_counts(xml, report, now);
    append_literal(xml, ">\n  <testsuite");
    append_attribute(xml, "name", report.rom);
    append_counts(xml, report, now);
    tm local;
    // Stands only if the conversion to local time fails. The format needs 19 characters and a NUL.
    char timestamp[32] = "1970-01-01T00:00:00";
    if (localtime_r(&report.started, &local))
        strftime(timestamp, sizeof timestamp, "%Y-%m-%dT%H:%M:%S", &local);
    append_attribute(xml, "timestamp", timestamp);
    append_literal(xml, ">\n    <properties>\n");
    // Used for two properties in turn. The longer, the shard, takes at most 10 + 1 + 10 characters
    // and a NUL.
    char value[32];
    snprintf(value, sizeof value, "%" PRIu32, report.runners);
    append_property(xml, "runners", value);
    snprintf(value, sizeof value, "%" PRIu32 "/%" PRIu32, report.shard.index, report.shard.count);
    append_property(xml, "shard", value);
    append_property(xml, "rom.sha256", report.identity.rom_sha256);
    append_property(xml, "tests", report.identity.tests);
    append_property(xml, "swarmrun.tests", report.identity.run_tests);
    append_literal(xml, "    </properties>\n");
}
