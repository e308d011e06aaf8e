// libFuzzer target: any bytes as a party source, through the parse and, when it shows no
// error, the emitter, as a run does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "emit.h"
#include "parse.h"

namespace {

ssize_t discard(void *, const char *, size_t size)
{
    return ssize_t(size);
}

// A stream that drops what it is given, with no system call: the fragment and the
// diagnostics are not what is checked here, and writing them would set the pace.
FILE *open_discarding_stream()
{
    FILE *stream = fopencookie(nullptr, "w", {nullptr, discard, nullptr, nullptr});
    if (!stream)
        abort();
    return stream;
}

FILE *fragment = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fragment = open_discarding_stream();
    // Only the tool's own messages go through this stream: the fuzzer keeps the one it
    // took at start-up, and the sanitizers write to the descriptor.
    stderr = open_discarding_stream();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > INT32_MAX)
        return 0;
    // A block of exactly the text's size: the loaded text has no terminator, so a read
    // past its end is a fault the sanitizer must see.
    char *text = static_cast<char *>(malloc(size));
    if (size > 0)
        memcpy(text, data, size);
    Source source{"fuzz.party", text, int32_t(size)};
    Parser parser{};
    parser.source = &source;
    parser.location = Location{1, 1};
    Parsed parsed{};
    parse(&parser, &parsed);
    if (!parser.had_error)
        fprint_trainers(fragment, "fuzz.h", &parsed);
    release_parsed(&parsed);
    free(text);
    return 0;
}
