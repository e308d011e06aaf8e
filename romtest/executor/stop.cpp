/*
 * Puts a stop into words, in one of two forms. print_stop_line writes a single line for a ROM
 * without the kit's runner; describe_failed_test gives the two lines that report a test, and
 * leaves the printing to its caller. Both switch over every Stop value without a default, so a new
 * value needs a case in each. The fields of StopDetails that they read depend on the stop, and
 * must be filled in to match it.
 */
#include "stop.h"

#include <algorithm>
#include <cstdarg>

namespace {

// The attribute has the compiler check the arguments against the format: the format is parameter
// 2, its values start at 3.
__attribute__((format(printf, 2, 3))) void append_format(std::string &text, const char *format, ...)
{
    char buffer[160];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length that the whole text needs, which can exceed the buffer, so at
    // most the 159 characters stored are appended. A negative length is an error and adds nothing.
    if (length > 0)
        text.append(buffer, std::min(static_cast<size_t>(length), sizeof buffer - 1));
}

void append_instruction(std::string &text, const StopDetails &details)
{
    // Four hex digits for a 16-bit Thumb opcode, eight for a 32-bit ARM one.
    if (details.thumb)
        append_format(text, "undefined Thumb instruction 0x%04x", details.opcode);
    else
        append_format(text, "undefined ARM instruction 0x%08x", details.opcode);
}

// Written as <0x%07x> for swarmrun to name; an address in Thumb code carries bit 0, as
// the ROM's function symbols and function pointers do.
void append_code_address(std::string &text, const StopDetails &details)
{
    // 0x8000100 becomes <0x8000101> in Thumb code and stays <0x8000100> in ARM code.
    append_format(text, "<0x%07x>", details.address | (details.thumb ? 1u : 0u));
}

}  // namespace

void print_stop_line(FILE *err, const char *program, const char *rom_path, const StopDetails &details)
{
    std::string reason;
    switch (details.stop) {
    case Stop::undefined_instruction:
        append_instruction(reason, details);
        // The plain address, without the brackets or the Thumb bit, unlike in the report of a
        // failed test.
        append_format(reason, " at 0x%08x", details.address);
        break;
    case Stop::entry_point:
        append_format(reason, "restarted at its entry point 0x%08x", details.address);
        break;
    case Stop::start_code:
        reason = "restarted: its start code ran a second time";
        break;
    case Stop::hung:
        append_format(reason, "hung: no test result or exit within %u frames", details.frame_limit);
        break;
    // Only a ROM on the kit's runner can stop for these, and its test is reported as failed.
    case Stop::none:
    case Stop::runner_again:
    case Stop::wrong_test:
    case Stop::marker_out_of_place:
    case Stop::protocol_line:
    case Stop::exit_in_test:
        break;
    }
    std::fprintf(err, "%s: %s: %s, stopped\n", program, rom_path, reason.c_str());
}

// `what` is the full account, with addresses and numbers; `reason` is the short form that ends the
// result line and stays the same for each kind of stop.
FailedTest describe_failed_test(const StopDetails &details, bool known_failing)
{
    FailedTest failed;
    std::string &what = failed.what_happened;
    const char *reason = "";
    switch (details.stop) {
    case Stop::undefined_instruction:
        append_instruction(what, details);
        what += " at ";
        append_code_address(what, details);
        reason = "undefined instruction";
        break;
    case Stop::entry_point:
        append_format(what, "restarted the ROM at its entry point 0x%08x", details.address);
        reason = "restarted the ROM";
        break;
    case Stop::start_code:
        what = "restarted the ROM: its start code ran a second time";
        reason = "restarted the ROM";
        break;
    case Stop::runner_again:
        what = "started the test runner again";
        reason = "started the test runner again";
        break;
    case Stop::wrong_test:
        append_format(what, "the test runner started test %u of the ROM, not test %u that it was given",
                      details.started, details.given);
        reason = "the test runner started another test";
        break;
    case Stop::marker_out_of_place:
        // Joined as strings rather than through append_format, so a long text from the ROM is not
        // cut at its buffer's size. The protocol line below is handled alike.
        what = "sent the test runner's marker '" + details.text + "' out of its place";
        reason = "a marker out of place";
        break;
    case Stop::protocol_line:
        what = "wrote a line of the test protocol itself: " + details.text;
        reason = "a protocol line of its own";
        break;
    case Stop::exit_in_test:
        what = "ended the run (exit) before its result";
        reason = "ended the run";
        break;
    case Stop::hung:
        // A hang has no faulting instruction, so the address is where the CPU was when the limit
        // passed.
        append_format(what, "hung: no result within %u frames, stopped at ", details.frame_limit);
        append_code_address(what, details);
        what += "; ROMTEST_FRAME_LIMIT or -F sets the limit";
        reason = "hung";
        break;
    case Stop::none:
        break;
    }
    // The mark changes only how the result line begins; what happened and the reason read the same
    // either way.
    failed.result = known_failing ? ":KKNOWN_FAILING: " : ":FFAIL: ";
    failed.result += reason;
    return failed;
}
