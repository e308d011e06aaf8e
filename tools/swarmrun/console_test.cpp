#include "console.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// The only runner of shard K of 12, with indices of two digits: its index in the whole run is
// K - 1.
Settings one_runner(uint32_t shard, bool no_color = false)
{
    Settings settings = {};
    settings.nrunners = 1;
    settings.runners_digits = 2;
    settings.shard = {shard, 12};
    settings.no_color = no_color;
    return settings;
}

Slice slice(const std::string &text)
{
    return {text.data(), text.size()};
}

struct Shown {
    std::string out, err;
};

// What the console of the runner writes on standard output and standard error for the event.
template <typename Report> Shown shown(const Settings &settings, const Report &report)
{
    Console console(settings);
    CaptureStdout();
    CaptureStderr();
    report(console);
    std::string out = GetCapturedStdout();
    return {out, GetCapturedStderr()};
}

TEST(Console, AResultLineThenItsHeldOutput)
{
    const struct {
        uint32_t shard;
        bool no_color;
        std::string name, payload, held, out;
    } cases[] = {
        {4, false, "alpha", "oops\n", "hello\n", "[03] alpha: oops\nhello\n"},
        {8, false, "WAITING...", "\n", "", "[07] WAITING...: \n"},
        {1, false, "beta", "ok\n", "at <TestFunc+0x20>\nmore\n", "[00] beta: ok\nat <TestFunc+0x20>\nmore\n"},
        // A name and a payload lose their colour apart; joined, they may complete a sequence.
        {4, true, "a\e[", "m ok\n", "held\n", "[03] a ok\nheld\n"},
        {4, false, "a\e[", "m ok\n", "held\n", "[03] a\e[: m ok\nheld\n"},
    };
    for (const auto &c : cases) {
        Shown result = shown(one_runner(c.shard, c.no_color), [&](Console &console) {
            console.test_result({0, c.name.c_str(), "", "", 'P', slice(c.payload), slice(c.held)});
        });
        EXPECT_EQ(result.out, c.out) << c.name;
        EXPECT_EQ(result.err, "") << c.name;
    }
}

// A result and its held-back output are composed in memory before they are written: here far
// more than the first 4096 bytes.
TEST(Console, ALongResultIsShownWhole)
{
    std::string held;
    for (int i = 0; i < 1000; ++i)
        held += "call " + std::to_string(i) + " at <TestFunc+0x20>\n";
    Shown result = shown(one_runner(4), [&](Console &console) {
        console.test_result({0, "long", "", "", 'P', slice("done\n"), slice(held)});
        console.test_result({0, "again", "", "", 'P', slice("ok\n"), slice("short\n")});
    });
    EXPECT_EQ(result.out, "[03] long: done\n" + held + "[03] again: ok\nshort\n");
}

TEST(Console, PlainLinesAndStandardErrorAsTheyCame)
{
    Shown result = shown(one_runner(4), [](Console &console) {
        console.plain_output(0, slice("a\nb\n"));
        console.error_output(0, slice("complaint\n"));
        console.plain_output(0, slice("c\n"));
    });
    EXPECT_EQ(result.out, "a\nb\nc\n");
    EXPECT_EQ(result.err, "complaint\n");
}

// A runner that dies in a test leaves it failed: a result line names the death. What it still
// held and its last line follow as they came, and standard error names the runner whose later
// tests did not run.
TEST(Console, ARunnersEndShowsWhatItLeft)
{
    const struct {
        std::string name, held, last_line;
        int wait_status;
        std::string out, err;
    } cases[] = {
        {"fire", "held <0x8000120>\n", "last words\n", W_EXITCODE(1, 0),
         "[03] fire: runner exited with status 1\nheld <0x8000120>\nlast words\n",
         "runner 3 exited with status 1 during test 'fire'; its later tests did not run\n"},
        {"WAITING...", "", "", W_EXITCODE(0, 0), "", ""},
        {"WAITING...", "", "", W_EXITCODE(2, 0), "", ""},
        {"WAITING...", "after\n", "red\n", W_EXITCODE(0, SIGKILL), "after\nred\n",
         "runner 3 killed by signal 9 (Killed)\n"},
        {"water", "", "", W_EXITCODE(0, 0), "[03] water: runner exited with status 0\n",
         "runner 3 exited with status 0 during test 'water'; its later tests did not run\n"},
        {"earth", "", "", W_EXITCODE(0, SIGSEGV),
         "[03] earth: runner killed by signal 11 (Segmentation fault)\n",
         "runner 3 killed by signal 11 (Segmentation fault) during test 'earth'; its later tests did not "
         "run\n"},
    };
    for (const auto &c : cases) {
        Shown result = shown(one_runner(4), [&](Console &console) {
            console.runner_ended({0, c.name.c_str(), "", "", slice(c.held)}, c.wait_status,
                                 slice(c.last_line));
        });
        EXPECT_EQ(result.out, c.out) << c.name << " " << c.wait_status;
        EXPECT_EQ(result.err, c.err) << c.name << " " << c.wait_status;
    }
}

}  // namespace
