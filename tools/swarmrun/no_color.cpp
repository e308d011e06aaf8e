#include "no_color.h"

#include <cstdint>
#include <vector>

bool choose_no_color(const char *value)
{
    return value && value[0] != '\0';
}

namespace {

// How far the bytes after an escape go towards an SGR sequence: ESC [, parameter bytes (0x30 to
// 0x3F), intermediate bytes (0x20 to 0x2F), then the final byte m.
enum class Stage : uint8_t { escape, bracket, intermediates };

// An escape in the kept text whose bytes up to the end of it may still become an SGR sequence.
struct Opening {
    size_t at;
    Stage stage;
};

// Whether byte takes the sequence on, into *stage.
bool advance(Stage *stage, char byte)
{
    bool parameter = byte >= 0x30 && byte <= 0x3F;
    bool intermediate = byte >= 0x20 && byte <= 0x2F;
    switch (*stage) {
    case Stage::escape:
        if (byte != '[')
            return false;
        *stage = Stage::bracket;
        return true;
    case Stage::bracket:
        if (intermediate)
            *stage = Stage::intermediates;
        return parameter || intermediate;
    case Stage::intermediates:
        return intermediate;
    }
    return false;
}

}  // namespace

// One pass that leaves what removing sequences until none is left would: a sequence can only end
// at the byte just kept, and only where the last escape kept opens it, so the escapes whose
// sequences a nested one interrupted wait on a stack until it is gone.
size_t remove_sgr(char *text, size_t size)
{
    size_t kept = 0;  // bytes kept so far, moved to the front
    bool open = false;
    Opening last = {};
    std::vector<Opening> outer;
    for (size_t at = 0; at < size; at++) {
        char byte = text[at];
        text[kept++] = byte;
        if (byte == '\e') {
            if (open)
                outer.push_back(last);
            last = {kept - 1, Stage::escape};
            open = true;
        } else if (!open || advance(&last.stage, byte)) {
            continue;
        } else if (byte == 'm' && last.stage != Stage::escape) {
            kept = last.at;
            open = !outer.empty();
            if (open) {
                last = outer.back();
                outer.pop_back();
            }
        } else {
            // Past this byte, which stays, no escape kept so far can open a sequence.
            open = false;
            outer.clear();
        }
    }
    return kept;
}
