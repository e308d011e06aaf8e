#include "fuzz_entry.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "protocol.h"
#include "state.h"
#include "symbols.h"

namespace {

ssize_t discard(void *, const char *, size_t size)
{
    return ssize_t(size);
}

// "GBA Debug: :" followed by N or L and 256 bytes or more before the line feed.
bool has_overlong_field(const char *text, size_t size)
{
    constexpr char prefix[] = "GBA Debug: :";
    constexpr size_t prefix_size = sizeof prefix - 1;
    while (const char *feed = static_cast<const char *>(memchr(text, '\n', size))) {
        size_t line_size = size_t(feed - text);
        if (line_size > prefix_size && memcmp(text, prefix, prefix_size) == 0 &&
            (text[prefix_size] == 'N' || text[prefix_size] == 'L') &&
            line_size - prefix_size - 1 >= name_capacity)
            return true;
        size -= line_size + 1;
        text = feed + 1;
    }
    return false;
}

}  // namespace

FILE *fuzz_discarding_stream()
{
    FILE *stream = fopencookie(nullptr, "w", {nullptr, discard, nullptr, nullptr});
    if (!stream)
        abort();
    return stream;
}

int fuzz_build_symbol_table(const uint8_t *data, size_t size)
{
    SymbolTable table = build_symbol_table(data, size);
    // Reading every name proves it ends inside the image; the search must find every start.
    volatile size_t name_bytes = 0;
    for (size_t i = 0; i < table.count; ++i) {
        const Symbol &symbol = table.symbols[i];
        name_bytes = name_bytes + strlen(symbol.name);
        if (!lookup_address(table, symbol.address))
            abort();
    }
    free(table.symbols);
    return 0;
}

int fuzz_fprint_buffer(const uint8_t *data, size_t size)
{
    static Symbol symbols[] = {
        {"gWorkRam", 0x2000000, 0x10}, {"gIwram", 0x3000000, 0x8000}, {"gOam", 0x7000000, 4},
        {"Start", 0x8000000, 0x100},   {"Overlap", 0x8000080, 0x100}, {"Last", 0xffffff00, 0x100},
    };
    static FILE *sink = fuzz_discarding_stream();
    fprint_buffer(sink, {symbols, sizeof symbols / sizeof symbols[0]}, reinterpret_cast<const char *>(data),
                  size);
    return 0;
}

int fuzz_handle_read(const uint8_t *data, size_t size)
{
    const char *stream = reinterpret_cast<const char *>(data);
    if (has_overlong_field(stream, size))
        return 0;
    runners_digits = 2;
    // One record serves every stream, as clearing all of it would take most of the time:
    // the lists at its end, most of its bytes, are only ever written, so the fields before
    // them are enough to start from zero.
    static Runner *runner = static_cast<Runner *>(calloc(1, sizeof(Runner)));
    memset(runner, 0, offsetof(Runner, failed_tests));
    // Small buffers, so that short inputs already make them grow.
    runner->input_buffer_capacity = 16;
    runner->input_buffer = static_cast<char *>(malloc(runner->input_buffer_capacity));
    runner->output_buffer_capacity = 16;
    runner->output_buffer = static_cast<char *>(malloc(runner->output_buffer_capacity));
    strcpy(runner->test_name, waiting_name);
    while (size > 0) {
        size_t chunk = runner->input_buffer_capacity - runner->input_buffer_size;
        if (chunk > size)
            chunk = size;
        memcpy(runner->input_buffer + runner->input_buffer_size, stream, chunk);
        runner->input_buffer_size += chunk;
        handle_read(7, *runner);
        stream += chunk;
        size -= chunk;
    }
    free(runner->input_buffer);
    free(runner->output_buffer);
    return 0;
}
