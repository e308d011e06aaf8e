// docs/party-format.md read as its users read it. Every party source in it is compiled by
// the built rostergen and gives what the guide shows after it; every message the tool can
// print is shown in it; its tables of names and forms are the tool's; its C side compiles
// the fragment of its first source.
//
// How the guide's examples are read: a ```party block is a file trainers.party (with
// "without-final-newline" after "party", its last line feed is dropped), compiled with
// "rostergen -o trainers.h trainers.party". The next fenced block says what happens:
// - ```c: the exit status is 0, nothing is printed, and the block is a part of
//   trainers.h: each run of lines between "// ..." lines appears in it whole, starting a
//   line, and the runs appear in the block's order;
// - ```text: the exit status is 1, the block is all of standard error, and no trainers.h
//   is written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "constants.h"
#include "forms.h"
#include "testsupport/program.h"
#include "testsupport/text.h"
#include "testsupport/temp_dir.h"

namespace {

const std::string guide_path = TESTDATA_DIR "/../../../../docs/party-format.md";
const std::string tool_dir = TESTDATA_DIR "/../..";

struct Block {
    std::string info;  // the text after the opening ```
    std::string body;  // every line up to the closing ```, each with its line feed
    int line;          // the line of the opening ``` in the guide
};

std::vector<Block> fenced_blocks(const std::string &text)
{
    std::vector<Block> blocks;
    Block *open = nullptr;
    int line = 0;
    for (size_t at = 0; at < text.size(); line++) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string row = text.substr(at, end - at);
        at = end;
        if (open && row == "```\n") {
            open = nullptr;
        } else if (open) {
            open->body += row;
        } else if (row.starts_with("```")) {
            blocks.push_back(Block{row.substr(3, row.size() - 4), "", line + 1});
            open = &blocks.back();
        }
    }
    return blocks;
}

struct Example {
    Block source;
    Block shown;  // the block after it
};

std::vector<Example> examples(const std::vector<Block> &blocks)
{
    std::vector<Example> found;
    for (size_t i = 0; i < blocks.size(); i++) {
        if (blocks[i].info != "party" && !blocks[i].info.starts_with("party "))
            continue;
        bool shown = i + 1 < blocks.size() && (blocks[i + 1].info == "c" || blocks[i + 1].info == "text");
        EXPECT_TRUE(shown) << "the party block at guide line " << blocks[i].line << " shows no result";
        if (shown)
            found.push_back(Example{blocks[i], blocks[i + 1]});
    }
    return found;
}

// Where the runs of `shown` (split at "// ..." lines) fail to appear, in order and each
// from a line start, in `output`; empty when they all do.
std::string missing_from(const std::string &output, const std::string &shown)
{
    std::vector<std::string> runs(1);
    for (size_t at = 0; at < shown.size();) {
        size_t end = shown.find('\n', at) + 1;
        std::string row = shown.substr(at, end - at);
        at = end;
        if (row == "// ...\n")
            runs.emplace_back();
        else
            runs.back() += row;
    }
    size_t from = 0;
    for (const std::string &run : runs) {
        size_t at = from;
        while ((at = output.find(run, at)) != std::string::npos && at > 0 && output[at - 1] != '\n')
            at++;
        if (run.empty())
            return "(a run of no lines)";
        if (at == std::string::npos)
            return run;
        from = at + run.size();
    }
    return "";
}

// The file trainers.party of an example.
std::string source_of(const Example &example)
{
    std::string source = example.source.body;
    if (example.source.info == "party without-final-newline" && source.ends_with('\n'))
        source.pop_back();
    return source;
}

using PartyFormatGuide = TempDirTest;

TEST_F(PartyFormatGuide, EveryExampleGivesWhatTheGuideShows)
{
    std::vector<Example> cases = examples(fenced_blocks(read_file(guide_path)));
    ASSERT_FALSE(cases.empty()) << "no examples found in " << guide_path;
    for (const Example &example : cases) {
        SCOPED_TRACE("the example at guide line " + std::to_string(example.source.line));
        write_file("trainers.party", source_of(example));
        std::string output = dir + "/trainers.h";
        std::filesystem::remove(output);

        Outcome run = run_program({{ROSTERGEN_BIN, "-o", "trainers.h", "trainers.party"}, dir});
        if (example.shown.info == "c") {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(missing_from(read_file(output), example.shown.body), "")
                << "these lines are not in the fragment, in this order:\n"
                << read_file(output);
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, example.shown.body);
            EXPECT_FALSE(std::filesystem::exists(output));
        }
    }
}

// Every example saved as a Windows editor saves it, with a byte-order mark and CR LF line
// ends, gives the fragment and the messages of the example as the guide shows it.
TEST_F(PartyFormatGuide, EveryExampleReadsTheSameFromAWindowsEditor)
{
    std::vector<Example> cases = examples(fenced_blocks(read_file(guide_path)));
    ASSERT_FALSE(cases.empty()) << "no examples found in " << guide_path;
    const std::string output = dir + "/trainers.h";
    auto compile = [&](const std::string &source) {
        write_file("trainers.party", source);
        std::filesystem::remove(output);
        Outcome run = run_program({{ROSTERGEN_BIN, "-o", "trainers.h", "trainers.party"}, dir});
        return std::vector<std::string>{std::to_string(run.status), run.out, run.err, read_file(output)};
    };
    for (const Example &example : cases) {
        SCOPED_TRACE("the example at guide line " + std::to_string(example.source.line));
        std::string source = source_of(example);
        std::string windows = "\xEF\xBB\xBF";
        for (char c : source)
            windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
        EXPECT_EQ(compile(windows), compile(source));
    }
}

// A string literal of the tool's sources, adjacent literals joined, C escapes resolved.
struct Literal {
    std::string text;
    bool stderr_format;  // the format of an fprintf to standard error
};

char unescape(char c)
{
    return c == 'n' ? '\n' : c == 't' ? '\t' : c;
}

// Reads the literals of one C++ file, skipping comments and character literals.
void collect_literals(const std::string &code, std::vector<Literal> *literals)
{
    bool joining = false;  // only blanks since the end of the last literal
    std::string before;    // the code since the last literal, blanks dropped
    for (size_t i = 0; i < code.size();) {
        if (code.compare(i, 2, "//") == 0) {
            i = code.find('\n', i);
            i = i == std::string::npos ? code.size() : i;
        } else if (code.compare(i, 2, "/*") == 0) {
            i = code.find("*/", i) + 2;
        } else if (code[i] == '"' || code[i] == '\'') {
            char quote = code[i++];
            std::string text;
            for (; i < code.size() && code[i] != quote; i++)
                text += code[i] == '\\' ? unescape(code[++i]) : code[i];
            i++;
            if (quote == '\'')
                continue;
            if (joining) {
                literals->back().text += text;
            } else {
                bool to_stderr = before.ends_with("fprintf(stderr,");
                literals->push_back(Literal{text, to_stderr});
            }
            joining = true;
            before.clear();
        } else {
            if (code[i] != ' ' && code[i] != '\n' && code[i] != '\t') {
                joining = false;
                before += code[i];
            }
            i++;
        }
    }
}

// help.cpp holds the texts of --help and --version, which no party source brings about.
std::vector<Literal> tool_literals()
{
    std::vector<Literal> literals;
    for (const auto &entry : std::filesystem::directory_iterator(tool_dir)) {
        std::string name = entry.path().filename();
        if ((name.ends_with(".cpp") || name.ends_with(".h")) && !name.ends_with("_test.cpp") &&
            name != "help.cpp")
            collect_literals(read_file(entry.path()), &literals);
    }
    return literals;
}

// A format as a pattern: each conversion stands for any text; the final line feed goes.
std::regex format_pattern(std::string format)
{
    if (format.ends_with('\n'))
        format.pop_back();
    std::string pattern;
    for (size_t i = 0; i < format.size(); i++) {
        if (format[i] == '%') {
            i = format.find_first_of("sdc", i);
            pattern += ".+";
        } else if (std::string("\\^$.|?*+()[]{}").find(format[i]) != std::string::npos) {
            pattern += std::string("\\") + format[i];
        } else {
            pattern += format[i];
        }
    }
    return std::regex(pattern);
}

// Parse errors are the literals written as the messages are: they begin with a small
// letter and hold a blank, which no other literal of the tool does (its keys, prefixes
// and output text do neither). Reading them from the sources means a new message fails
// this test until the guide shows it.
TEST(PartyFormatGuideMessages, EveryMessageTheToolCanPrintIsShown)
{
    // Recorded while a line is tried as an attribute (line_parsers.cpp). A line that is
    // no attribute ends the attribute lines, and the parse then reads it another way or
    // reports it with a message of its own, so these are never printed.
    const std::set<std::string> never_printed = {"expected ':' or 'Nature'", "unexpected character in nature",
                                                 "unexpected character in attribute"};
    const std::string guide = read_file(guide_path);
    std::string printed;  // everything the examples show on standard error
    for (const Example &example : examples(fenced_blocks(guide)))
        if (example.shown.info == "text")
            printed += example.shown.body;

    std::set<std::string> messages, formats;
    for (const Literal &literal : tool_literals()) {
        const std::string &text = literal.text;
        if (literal.stderr_format)
            formats.insert(text);
        else if (!text.empty() && text[0] >= 'a' && text[0] <= 'z' && text.find(' ') != std::string::npos)
            messages.insert(text);
    }
    // The scan itself works: it finds a message, a table's message and a format.
    ASSERT_TRUE(messages.contains("invalid gender"));
    ASSERT_TRUE(messages.contains("duplicate 'Pool Pick Function'"));
    ASSERT_TRUE(formats.contains("Usage: %s -o <output> <source>\n"));

    for (const std::string &message : messages) {
        if (never_printed.contains(message))
            continue;
        EXPECT_NE(printed.find("error: " + message + "\n"), std::string::npos)
            << "no example of the guide prints: " << message;
    }
    for (const std::string &message : never_printed)
        EXPECT_TRUE(messages.contains(message)) << "no longer in the tool: " << message;
    for (const std::string &format : formats)
        EXPECT_TRUE(std::regex_search(guide, format_pattern(format)))
            << "the guide does not list: " << format;
}

// The cells of the table rows that follow `header` in the guide, each cell's first
// `code` span ("" for a cell without one).
std::vector<std::vector<std::string>> table_after(const std::string &guide, const std::string &header)
{
    std::vector<std::vector<std::string>> rows;
    size_t at = guide.find(header);
    if (at == std::string::npos)
        return rows;
    at = guide.find('\n', guide.find('\n', at) + 1) + 1;  // past the header and its rule
    while (at < guide.size() && guide[at] == '|') {
        size_t end = guide.find('\n', at);
        std::string row = guide.substr(at, end - at);
        std::vector<std::string> cells;
        for (size_t cell = 1; cell < row.size(); cell = row.find('|', cell) + 1) {
            size_t stop = row.find('|', cell);
            std::string text = row.substr(cell, stop - cell);
            size_t open = text.find('`');
            cells.push_back(
                open == std::string::npos ? "" : text.substr(open + 1, text.find('`', open + 1) - open - 1));
            if (stop == row.size() - 1)
                break;
        }
        rows.push_back(cells);
        at = end + 1;
    }
    return rows;
}

TEST(PartyFormatGuideTables, FormTablesHoldTheToolsRows)
{
    const std::string guide = read_file(guide_path);
    std::vector<std::vector<std::string>> gendered, itemed;
    for (const GenderedSpecies *row = gendered_species; row->species; row++)
        gendered.push_back({row->species, row->male_species, row->female_species});
    for (const ItemedSpecies *row = itemed_species; row->base_species; row++)
        itemed.push_back({row->form_species, row->base_species, row->item});
    EXPECT_EQ(table_after(guide, "| Species | With `(M)` | With `(F)` |"), gendered);
    EXPECT_EQ(table_after(guide, "| Form | Base species | Held item |"), itemed);
}

// The constant the tool writes for value: by the species rule without a prefix, else by
// the general rule with it.
std::string constant_name(const std::string &prefix, const std::string &value)
{
    FILE *f = tmpfile();
    Writer w;
    writer_start(&w, f);
    String text{value.data(), int32_t(value.size())};
    if (prefix.empty())
        fprint_species(&w, text);
    else
        fprint_constant(&w, String{prefix.data(), int32_t(prefix.size())}, text);
    writer_flush(&w);
    return read_all(f);
}

TEST(PartyFormatGuideTables, NamingTablesAreTheToolsNames)
{
    const std::string guide = read_file(guide_path);
    auto rows = table_after(guide, "| Value | Prefix | Constant |");
    auto species_rows = table_after(guide, "| Species | Constant |");
    ASSERT_FALSE(rows.empty());
    ASSERT_FALSE(species_rows.empty());
    for (const auto &row : rows) {
        ASSERT_EQ(row.size(), 3u);
        EXPECT_EQ(constant_name(row[1], row[0]), row[2]) << row[0];
    }
    for (const auto &row : species_rows) {
        ASSERT_EQ(row.size(), 2u);
        EXPECT_EQ(constant_name("", row[0]), row[1]) << row[0];
    }
}

// The guide's header and table, with the fragment of its first source, are what a game
// compiles: gcc accepts them. The header also declares every field that the fragments of
// the other examples set, which cover every key.
TEST_F(PartyFormatGuide, ItsCSideDeclaresWhatTheFragmentsUse)
{
    std::vector<Block> blocks = fenced_blocks(read_file(guide_path));
    std::string header, table;
    for (const Block &block : blocks) {
        if (block.info == "c" && block.body.starts_with("// trainer_table.h\n"))
            header = block.body;
        if (block.info == "c" && block.body.starts_with("// trainer_table.c\n"))
            table = block.body;
    }
    std::vector<Example> cases = examples(blocks);
    ASSERT_FALSE(cases.empty());
    ASSERT_NE(header, "");
    ASSERT_NE(table, "");
    write_file("trainer_table.h", header);
    write_file("trainer_table.c", table);

    // What the guide shows of the header is the header a game starts from: each structure
    // and macro it shows stands in examples/c/trainer_table.h as written.
    const std::string game_header = read_file(tool_dir + "/../../examples/c/trainer_table.h");
    const std::regex declaration(R"(^(struct \w+ \{[^}]*\};|#define .*)$)", std::regex::multiline);
    std::set<std::string> shown;
    for (std::sregex_iterator at(header.begin(), header.end(), declaration), end; at != end; ++at) {
        shown.insert(at->str());
        EXPECT_NE(game_header.find(at->str()), std::string::npos) << "not in examples/c: " << at->str();
    }
    ASSERT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const std::string &d) { return d.starts_with("struct TrainerBeast {"); }));

    std::set<std::string> fields;
    const std::regex field(R"(^ *\.(\w+) =)", std::regex::multiline);
    for (const Example &example : cases) {
        if (example.shown.info != "c")
            continue;
        write_file("trainers.party", example.source.body);
        Outcome run = run_program({{ROSTERGEN_BIN, "-o", "trainers.h", "trainers.party"}, dir});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string fragment = read_file(dir + "/trainers.h");
        for (std::sregex_iterator at(fragment.begin(), fragment.end(), field), end; at != end; ++at)
            fields.insert((*at)[1]);
    }
    ASSERT_TRUE(fields.contains("trainerName"));
    for (const std::string &name : fields)
        EXPECT_TRUE(std::regex_search(header, std::regex("[ *]" + name + "(;|\\[)")))
            << "not declared: " << name;

    write_file("trainers.party", cases.front().source.body);
    Outcome fragment = run_program({{ROSTERGEN_BIN, "-o", "trainers.h", "trainers.party"}, dir});
    ASSERT_EQ(fragment.status, 0) << fragment.err;
    Outcome gcc = run_program({{"/usr/bin/env", "LC_ALL=C", "gcc", "-std=gnu11", "-Wall", "-Werror",
                                "-fsyntax-only", "trainer_table.c"},
                               dir});
    EXPECT_EQ(gcc.status, 0) << gcc.err;
    EXPECT_EQ(gcc.err, "");
}

}  // namespace
