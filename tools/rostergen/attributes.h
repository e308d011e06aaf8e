// The attribute lines shared by the trainer block and the member block: a table of keys,
// each with its duplicate message, its line field and the conversion that stores its value.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "converters.h"
#include "line_parsers.h"
#include "name_lists.h"
#include "records.h"
#include "report.h"
#include "token_integer.h"

template <typename Record> struct AttributeKey {
    std::string_view key;
    const char *duplicate;
    int32_t Record::*line;
    // Stores the value; on failure the error is recorded in the parser, not shown.
    bool (*convert)(Parser *p, Token value, Record *record, Parsed *parsed);
};

// The length and the first byte rule out all but the right row, so the rest is compared
// once; keys are a few bytes long, which a loop compares faster than a call to memcmp.
inline bool is_key(std::string_view key, String name)
{
    if (key.size() != size_t(name.length) || key[0] != name.data[0])
        return false;
    for (size_t i = 1; i < key.size(); i++)
        if (key[i] != name.data[i])
            return false;
    return true;
}

// Reads attribute lines into record until a line does not read as one; that line is left
// for the caller and whatever parse_attribute recorded for it is not shown. Every error
// shown here sets *marked.
template <typename Record, std::size_t N>
void parse_attribute_lines(Parser *p, const AttributeKey<Record> (&keys)[N], const char *unknown_key,
                           Record *record, Parsed *parsed, bool *marked)
{
    Token key, value;
    while (parse_attribute(p, &key, &value)) {
        String name = token_string(key);
        const AttributeKey<Record> *row = nullptr;
        for (const AttributeKey<Record> &candidate : keys) {
            if (is_key(candidate.key, name)) {
                row = &candidate;
                break;
            }
        }
        if (!row) {
            report(p, unknown_key, key.location);
            *marked = true;
            continue;
        }
        if (record->*row->line != 0) {
            report(p, row->duplicate, key.location);
            *marked = true;
        }
        // A repeated key goes on like the first one: the later line wins.
        record->*row->line = value.location.line;
        if (!row->convert(p, value, record, parsed)) {
            // A pool that could not grow ends the parse, with nothing more read or shown.
            if (parsed && parsed->unallocated != 0)
                return;
            show_parse_error(p);
            *marked = true;
        }
    }
}

template <typename Member> struct member_pointer;
template <typename Record, typename Field> struct member_pointer<Field Record::*> {
    using record = Record;
    using field = Field;
};
template <auto field> using record_of = typename member_pointer<decltype(field)>::record;

// The conversions shared by both tables, one per kind of field.

template <auto field> bool store_text(Parser *, Token value, record_of<field> *record, Parsed *)
{
    record->*field = token_string(value);
    return true;
}

template <auto field> bool store_integer(Parser *p, Token value, record_of<field> *record, Parsed *)
{
    return token_integer(p, value, &(record->*field));
}

template <auto field> bool store_bool(Parser *p, Token value, record_of<field> *record, Parsed *)
{
    return token_bool(p, value, &(record->*field));
}

// The list's capacity is the maximum, so a list can never be overfilled.
template <auto list, auto count> bool store_list(Parser *p, Token value, record_of<list> *record, Parsed *)
{
    constexpr int32_t capacity = std::extent_v<typename member_pointer<decltype(list)>::field>;
    return token_human_identifiers(p, value, record->*list, &(record->*count), capacity);
}

// A long list lives in the parse's name blocks; max is its capacity.
template <auto list, auto count, int32_t max>
bool store_name_list(Parser *p, Token value, record_of<list> *record, Parsed *parsed)
{
    return token_name_list(p, value, max, parsed, &(record->*list), &(record->*count));
}
