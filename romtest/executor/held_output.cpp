/*
 * Writes lines straight through until a result is held, then queues them; releasing or dropping
 * the result flushes the queue and returns to direct writing.
 */
#include "held_output.h"

namespace {

void put(FILE *out, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), out);
}

void end_holding(HeldOutput &held, FILE *out)
{
    put(out, held.after);
    held.holding = false;
    held.result.clear();
    held.after.clear();
}

}  // namespace

void write_output(HeldOutput &held, FILE *out, std::string_view lines)
{
    if (held.holding)
        held.after += lines;
    else
        put(out, lines);
}

void hold_result(HeldOutput &held, std::string_view line)
{
    held.holding = true;
    held.result = line;
}

void release_result(HeldOutput &held, FILE *out)
{
    put(out, held.result);
    // Comes after the result is written, because it flushes the later lines.
    end_holding(held, out);
}

void drop_result(HeldOutput &held, FILE *out)
{
    end_holding(held, out);
}
