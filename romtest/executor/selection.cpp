/*
 * Turns the selection's text and the ROM's table into the list of tests that one runner runs.
 * parse_selection cuts the text into patterns, select_tests puts each name of the table through
 * them, and share_of deals the result out among the runners. The patterns are views into the text
 * given to parse_selection, so that text must outlive the Selection.
 */
#include "selection.h"

namespace {

bool is_separator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == ',';
}

// '*' matches any run of characters, '?' any one; the last '*' is the only place to go back
// to, which keeps the match linear in practice and never worse than quadratic.
bool glob_matches(std::string_view glob, std::string_view name)
{
    size_t g = 0;
    size_t n = 0;
    size_t star = std::string_view::npos;
    size_t star_name = 0;
    while (n < name.size()) {
        // Tested before the literal comparison, so a '*' in the glob is a wildcard even where the
        // name has one too. It first matches nothing.
        if (g < glob.size() && glob[g] == '*') {
            star = g++;
            star_name = n;
        } else if (g < glob.size() && (glob[g] == '?' || glob[g] == name[n])) {
            ++g;
            ++n;
        } else if (star != std::string_view::npos) {
            // The last '*' takes one character more and the rest is tried again. For "*ab*" on
            // "battle_ab", 'a' matches at 1, 'b' fails on the 't' at 2, and the search for 'a'
            // goes on from 2.
            g = star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    // The name is used up: stars left over match nothing, but anything else still wants a
    // character.
    while (g < glob.size() && glob[g] == '*')
        ++g;
    return g == glob.size();
}

bool matches(const Pattern &pattern, std::string_view name)
{
    switch (pattern.kind) {
    case Pattern::prefix:
        // An empty prefix begins every name, which is why the word "-" removes them all.
        return name.starts_with(pattern.text);
    case Pattern::glob:
        return glob_matches(pattern.text, name);
    case Pattern::exact:
        return name == pattern.text;
    }
    return false;
}

}  // namespace

Selection parse_selection(std::string_view value)
{
    Selection selection;
    size_t i = 0;
    while (i < value.size()) {
        if (is_separator(value[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < value.size() && !is_separator(value[end]))
            ++end;
        std::string_view word = value.substr(i, end - i);
        i = end;
        Pattern pattern = {Pattern::prefix, word, false};
        // The '-' comes off before the '=' is looked for, so "-=battle_a" removes exactly one
        // name. After '=', '*' and '?' are plain characters.
        if (word.starts_with('-')) {
            pattern.removes = true;
            word.remove_prefix(1);
        }
        if (word.starts_with('=')) {
            pattern.kind = Pattern::exact;
            word.remove_prefix(1);
        } else if (word.find_first_of("*?") != std::string_view::npos) {
            pattern.kind = Pattern::glob;
        }
        pattern.text = word;
        selection.keeps_only_matches |= !pattern.removes;
        selection.patterns.push_back(pattern);
    }
    return selection;
}

bool is_selected(const Selection &selection, std::string_view name)
{
    // With only removals, or no words, a name is kept until a word removes it.
    bool kept = !selection.keeps_only_matches;
    for (const Pattern &pattern : selection.patterns) {
        if (!matches(pattern, name))
            continue;
        // A removal settles it at once, so the order of the words does not matter.
        if (pattern.removes)
            return false;
        kept = true;
    }
    return kept;
}

std::vector<uint32_t> select_tests(const TestTable &table, const Selection &selection)
{
    std::vector<uint32_t> selected;
    for (uint32_t i = 0; i < table.tests.size(); ++i) {
        std::string_view name = table.tests[i].name;
        // Both must hold: no word can bring back a name outside the prefix. The index kept is the
        // one in the whole table.
        if (name.starts_with(table.prefix) && is_selected(selection, name))
            selected.push_back(i);
    }
    return selected;
}

std::vector<uint32_t> share_of(const std::vector<uint32_t> &selected, uint32_t runners, uint32_t runner)
{
    std::vector<uint32_t> share;
    // An index past the count has no share, as no slot of the count equals it.
    for (size_t k = runner; runner < runners && k < selected.size(); k += runners)
        share.push_back(selected[k]);
    return share;
}
