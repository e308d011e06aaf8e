/*
 * Writes values as constant names in two ways. The general rule maps byte for byte through a table
 * built at compile time, so its output is as long as its input. The species rule walks the value
 * with a cursor and holds each separator back until a name byte follows it.
 */
#include "constants.h"

#include <array>
#include <cstring>

namespace {

// What the general rule writes for each byte.
constexpr std::array<char, 256> constant_bytes = [] {
    std::array<char, 256> table{};
    // Everything starts as "_", and the ranges below then overwrite letters and digits.
    for (int c = 0; c < 256; c++)
        table[c] = '_';
    for (int c = 'A'; c <= 'Z'; c++)
        table[c] = char(c);
    for (int c = 'a'; c <= 'z'; c++)
        table[c] = char(c - 'a' + 'A');
    for (int c = '0'; c <= '9'; c++)
        table[c] = char(c);
    return table;
}();

bool starts_with(const char *at, const char *end, const char *bytes)
{
    size_t n = strlen(bytes);
    // The length is checked first, so memcmp never reads past the end of the value.
    return size_t(end - at) >= n && memcmp(at, bytes, n) == 0;
}

}  // namespace

void fprint_constant_bytes(Writer *w, String value)
{
    // Written straight into the writer's block, as much at a time as it has room for.
    for (int32_t i = 0; i < value.length;) {
        // Room for at least one byte is what makes each round advance; a value longer than the
        // room left takes several rounds.
        writer_reserve(w, 1);
        int32_t stop =
            value.length - i < int32_t(writer_room(w)) ? value.length : i + int32_t(writer_room(w));
        char *out = w->at;  // a local pointer: a store through w->at could alias it
        for (; i < stop; i++)
            *out++ = constant_bytes[(unsigned char)value.data[i]];
        w->at = out;
    }
}

void fprint_species(Writer *w, String value)
{
    if (value.length == 0) {
        fprint_text(w, "SPECIES_NONE");
        return;
    }
    // A bare "SPECIES" has no "_" after it, so it still gets the prefix and becomes
    // SPECIES_SPECIES.
    if (!has_prefix(value, literal("SPECIES")))
        fprint_text(w, "SPECIES_");

    const char *at = value.data;
    const char *end = value.data + value.length;
    // Set by a separator and written only ahead of the next name byte, so "Ab. Cd" gives AB_CD and
    // "Abc-" gives ABC.
    bool pending_underscore = false;
    auto write_name_byte = [&](char c) {
        if (pending_underscore)
            fprint_char(w, '_');
        fprint_char(w, c);
        pending_underscore = false;
    };
    while (at < end) {
        unsigned char c = *at;
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) {
            write_name_byte(constant_bytes[c]);
            at++;
        } else if (c == '%' || c == '\'') {
            // The pending flag is left alone: in "Ab '%c" the blank still yields its "_" before
            // the C.
            at++;
        } else if (starts_with(at, end, "\xE2\x80\x99")) {  // right single quotation mark
            at += 3;
        } else if (starts_with(at, end, "\xE2\x99\x82")) {  // male sign
            // The text brings its own "_", so a pending one is dropped; otherwise "Abc" and a
            // blank before the sign would give ABC__M.
            fprint_text(w, "_M");
            pending_underscore = false;
            at += 3;
        } else if (starts_with(at, end, "\xE2\x99\x80")) {  // female sign
            fprint_text(w, "_F");
            pending_underscore = false;
            at += 3;
        } else if (starts_with(at, end, "\xC3\xA9")) {  // small e with acute
            write_name_byte('E');
            at += 2;
        } else {
            pending_underscore = true;
            at++;
        }
    }
}
