#include "progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A message of the ROM's debug output: markers come at level 0, the kit's lines at 3.
struct Message {
    int level;
    std::string text;
    LineFate fate;
};

constexpr int marker = 0;
constexpr int line = 3;

const Message start = {marker, "start", LineFate::shown};
const Message runner = {marker, "resume 0x02000010", LineFate::shown};
Message test(int index)
{
    return {marker, "test " + std::to_string(index), LineFate::released};
}

Progress after(const std::vector<Message> &messages)
{
    Progress progress;
    for (size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE("message " + std::to_string(i) + ": " + messages[i].text);
        EXPECT_EQ(note_debug_message(progress, messages[i].level, messages[i].text), messages[i].fate);
    }
    return progress;
}

TEST(Progress, HoldsATestsResultUntilTheNextTestOrTheExit)
{
    Progress progress = after({
        start,
        runner,
        test(0),
        {line, ":Nfirst", LineFate::shown},
        {line, ":FFAIL", LineFate::held},
        {line, "after the result", LineFate::shown},
        test(1),
        {line, ":PPASS", LineFate::held},
        {marker, "exit", LineFate::released},
    });
    EXPECT_FALSE(progress.in_test);
    EXPECT_TRUE(progress.exit_marked);
    EXPECT_EQ(progress.failures, 1u);  // counted once released
    EXPECT_EQ(progress.next_test, 2u);
}

TEST(Progress, AStopWithinATestIsThatTestsFromItsMarkerToTheNext)
{
    const struct {
        const char *name;
        std::vector<Message> messages;
        Stop stop;
    } cases[] = {
        {"a second result",
         {start, runner, test(0), {line, ":PPASS", LineFate::held}, {line, ":PPASS", LineFate::stopping}},
         Stop::second_result},
        {"the runner again",
         {start, runner, test(0), {marker, "resume 0x02000010", LineFate::stopping}},
         Stop::runner_again},
        {"the start code again",
         {start, runner, test(0), {marker, "start", LineFate::stopping}},
         Stop::start_code},
        {"an exit before the result",
         {start, runner, test(0), {marker, "exit", LineFate::stopping}},
         Stop::exit_in_test},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Progress progress = after(c.messages);
        EXPECT_TRUE(progress.in_test);
        EXPECT_EQ(progress.stop, c.stop);
    }
}

// Without the runner's marker, or with one whose address is no place in work RAM for the
// resume point, nothing is held and no test is in progress: a crash stops the ROM.
TEST(Progress, WithoutAUsableResumePointNothingIsHeld)
{
    const char *announcements[] = {
        nullptr,
        "resume 0x08000100",   // the cartridge
        "resume 0x02000012",   // not word-aligned
        "resume 0x0203fffc",   // its last word beyond external work RAM
        "resume 0x03007ff8",   // and internal
        "resume 0x",           // no digits
        "resume 0x0200001g",   // not hexadecimal
        "resume 0x102000010",  // beyond 32 bits
        "resume 02000010",     // without its 0x
    };
    for (const char *announcement : announcements) {
        SCOPED_TRACE(announcement ? announcement : "(none)");
        std::vector<Message> messages = {start};
        if (announcement)
            messages.push_back({marker, announcement, LineFate::shown});
        messages.insert(messages.end(), {
                                            {marker, "test 0", LineFate::shown},
                                            {line, ":PPASS", LineFate::shown},
                                            {line, ":PPASS", LineFate::shown},
                                        });
        EXPECT_FALSE(after(messages).in_test);
    }
    EXPECT_TRUE(after({start, {marker, "resume 0x03007ff4", LineFate::shown}, test(0)}).in_test);
}

TEST(Progress, MarksTheTestInProgressKnownFailing)
{
    Progress progress = after({start, runner, test(0), {marker, "known failing", LineFate::shown}});
    EXPECT_TRUE(progress.test.known_failing);
    progress = after({start, runner, test(0), {marker, "known failing", LineFate::shown}, test(1)});
    EXPECT_FALSE(progress.test.known_failing) << "the mark is the test's, not the next one's";
}

// Only markers at level 0 count: the same text as an ordinary line is output.
TEST(Progress, MarkersAreOnlyThoseNoFilterShows)
{
    Progress progress =
        after({start, runner, test(0), {line, "start", LineFate::shown}, {line, "exit", LineFate::shown}});
    EXPECT_TRUE(progress.in_test);
    EXPECT_EQ(progress.stop, Stop::none);
    EXPECT_FALSE(progress.exit_marked);
}

TEST(Progress, ARestartGoesOnAfterTheTestInProgress)
{
    Progress progress = after({start, runner, test(0), test(1), {line, ":PPASS", LineFate::held}, test(2)});
    ASSERT_EQ(progress.test.index, 2u);
    note_restart(progress);
    EXPECT_EQ(progress.next_test, 3u);
    EXPECT_FALSE(progress.in_test);
    EXPECT_EQ(progress.starts, 0);
    EXPECT_EQ(progress.stop, Stop::none);
    EXPECT_EQ(note_debug_message(progress, marker, "start"), LineFate::shown) << "the restart's own start";
    EXPECT_EQ(note_debug_message(progress, marker, "resume 0x02000010"), LineFate::shown);
    EXPECT_EQ(note_debug_message(progress, marker, "test 3"), LineFate::released);
}

// A runner that went on at another test than the next, as one does whose resume point the
// start code cleared, has lost its place: whatever test it goes on with, and whether a test
// is in progress or the executor has just restarted the ROM.
TEST(Progress, ARunnerThatGoesOnAtAnotherTestHasLostItsPlace)
{
    const struct {
        const char *name;
        std::vector<Message> messages;
        bool in_test;
    } cases[] = {
        {"the first test again", {start, runner, test(0), {marker, "test 0", LineFate::stopping}}, true},
        {"a test skipped", {start, runner, test(0), {marker, "test 2", LineFate::stopping}}, true},
        {"no index", {start, runner, test(0), {marker, "test ", LineFate::stopping}}, true},
        {"an index beyond 32 bits", {start, runner, {marker, "test 4294967296", LineFate::stopping}}, false},
        {"not the first test", {start, runner, {marker, "test 1", LineFate::stopping}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Progress progress = after(c.messages);
        EXPECT_EQ(progress.stop, Stop::runner_lost);
        EXPECT_EQ(progress.in_test, c.in_test);
    }
    Progress progress = after({start, runner, test(0), test(1)});
    note_restart(progress);
    note_debug_message(progress, marker, "start");
    note_debug_message(progress, marker, "resume 0x02000010");
    EXPECT_EQ(note_debug_message(progress, marker, "test 0"), LineFate::stopping)
        << "the restart's first test";
    EXPECT_EQ(progress.lost_at, 0u);
    EXPECT_EQ(progress.next_test, 2u);
}

}  // namespace
