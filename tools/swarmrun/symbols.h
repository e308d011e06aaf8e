// The ROM's symbol table, and the filter that names the ROM addresses found in text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "buffers.h"

struct Symbol {
    const char *name;  // points into the ROM image
    uint32_t address;  // st_value as written, lowest bit included
    uint64_t size;     // covers [address, address + size)
};

struct SymbolTable {
    Symbol *symbols;  // owned; null when empty
    size_t count;
};

// The symbols of a little-endian ELF32 image, sorted by address. A file that is not ELF, lacks
// .symtab or .strtab, or is inconsistent anywhere gives the empty table.
SymbolTable build_symbol_table(const uint8_t *image, size_t size);

// qsort order of Symbol entries: by address, unsigned.
int compare_addresses(const void *a, const void *b);

// The symbol of table covering address, or null.
const Symbol *lookup_address(const SymbolTable &table, uint32_t address);

// First occurrence of needle in haystack, or null; null too when needle is longer.
const char *find_bytes(const char *haystack, size_t haystack_size, const char *needle, size_t needle_size);

// Appends buffer to text with every "<0x" + seven hex characters + ">" naming a symbol of table
// replaced by "<name>" or "<name+0xoffset>".
void append_named(TextBuffer &text, const SymbolTable &table, const char *buffer, size_t size);

// The same, written to out in one call.
void fprint_buffer(FILE *out, const SymbolTable &table, const char *buffer, size_t size);
