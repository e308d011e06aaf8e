#include "runner_stderr.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Notes the lines of each error_output event.
class Recorder final : public RunListener {
public:
    void error_output(uint32_t runner, Slice lines) override
    {
        events.push_back(std::to_string(runner) + ":" + std::string(lines.data, lines.size));
    }
    std::vector<std::string> events;
};

struct StderrCase {
    std::string name;
    std::vector<std::string> writes;  // each written to the pipe, then read at once
    bool no_color;
    std::vector<std::string> events;  // after the pipe's end
};

// Complete lines go out as soon as they are read, whole, in one event per read; an incomplete
// one waits for its line feed, or for the end, which gives it one.
TEST(StderrLines, CompleteLinesAtOnceTheLastAtTheEnd)
{
    const std::string long_line(10000, 'x');
    const StderrCase cases[] = {
        {"two lines in one read", {"one\ntwo\n"}, false, {"5:one\ntwo\n"}},
        {"a line over two reads",
         {"open tmpfd ", "failed: File exists\nsym"},
         false,
         {"5:open tmpfd failed: File exists\n", "5:sym\n"}},
        {"a last line without a line feed", {"stopped"}, false, {"5:stopped\n"}},
        {"nothing", {}, false, {}},
        {"colours kept", {"\e[31mred\e[0m\n"}, false, {"5:\e[31mred\e[0m\n"}},
        {"colours removed", {"\e[31mred\e[0m\n\e[1mbold"}, true, {"5:red\n", "5:bold\n"}},
        {"a line longer than the buffer",
         {long_line.substr(0, 3000), long_line.substr(3000, 5000), long_line.substr(8000) + "\n"},
         false,
         {"5:" + long_line + "\n"}},
    };
    for (const StderrCase &c : cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        StderrLines lines = {5, c.no_color, nullptr, 0, 0};
        Recorder recorder;
        for (const std::string &text : c.writes) {
            ASSERT_EQ(write(fds[1], text.data(), text.size()), ssize_t(text.size()));
            // A read takes at most the buffer's free space: read on until the pipe is empty.
            for (size_t read = 0; read < text.size();)
                read += size_t(read_stderr_lines(lines, fds[0], recorder));
        }
        close(fds[1]);
        EXPECT_EQ(read_stderr_lines(lines, fds[0], recorder), 0) << c.name;
        end_stderr_lines(lines, recorder);
        close(fds[0]);
        free(lines.input);
        EXPECT_EQ(recorder.events, c.events) << c.name;
    }
}

}  // namespace
