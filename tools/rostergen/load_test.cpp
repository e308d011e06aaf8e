/*
 * Files, a directory and a FIFO made in a temporary directory are read through read_stream and
 * load_source, and the text, size, path and standard error output are compared with what is
 * expected. The texts come from pattern, and each successful read ends with the buffer being
 * freed, directly or by release_source.
 */
#include "load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "testsupport/temp_dir.h"

namespace {

// Text whose bytes differ from position to position, so a lost or repeated chunk shows.
std::string pattern(size_t n)
{
    // Since 7 and 26 share no factor, each 26 bytes hold every letter once, and i / 26 shifts the
    // next 26 by one: position 0 is 'a', position 26 is 'b'. The text repeats only after 676
    // bytes.
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++)
        s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return s;
}

using LoadSource = TempDirTest;

std::string text_of(const Source &s)
{
    return s.size ? std::string(s.buffer, static_cast<size_t>(s.size)) : "";
}

struct StreamCase {
    size_t length;
    int32_t max_capacity;
    bool ok;
};

// The buffer starts at 4096 bytes and grows by half (6144, 9216, 13824, ...) whenever a
// read fills it; a text that fills the buffer needs one more read to see its end.
TEST_F(LoadSource, StreamsAreReadWholeWhileTheBufferMayGrow)
{
    const StreamCase cases[] = {
        {0, INT32_MAX, true},    {1, INT32_MAX, true},    {4095, INT32_MAX, true},
        {4096, INT32_MAX, true}, {4097, INT32_MAX, true}, {100000, INT32_MAX, true},
        {9215, 10000, true},     {9216, 10000, false},    {9216, 13824, true},
    };
    for (const StreamCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " bytes, at most " + std::to_string(c.max_capacity));
        std::string text = pattern(c.length);
        FILE *in = fopen(write_file("stream", text).c_str(), "rb");
        ASSERT_NE(in, nullptr);
        char *buffer = nullptr;
        int32_t size = -1;
        testing::internal::CaptureStderr();
        bool ok = read_stream(in, "<stdin>", c.max_capacity, &buffer, &size);
        std::string messages = testing::internal::GetCapturedStderr();
        fclose(in);
        ASSERT_EQ(ok, c.ok);
        if (ok) {
            EXPECT_EQ(messages, "");
            ASSERT_EQ(size, static_cast<int32_t>(c.length));
            EXPECT_EQ(std::string(buffer, c.length), text);
            free(buffer);
        } else {
            EXPECT_EQ(messages, "could not read '<stdin>': too big\n");
        }
    }
}

// A directory can be opened for reading, but reading it fails: fread returns 0 as it would at the
// end, and only ferror tells the two apart.
TEST_F(LoadSource, AStreamReadErrorIsNotTakenForTheEnd)
{
    int fd = open(dir.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    FILE *in = fdopen(fd, "rb");
    char *buffer = nullptr;
    int32_t size = -1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(read_stream(in, "<stdin>", INT32_MAX, &buffer, &size));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "could not read '<stdin>'\n");
    fclose(in);
}

// The path is kept as a pointer, so the operand string must outlive the source.
TEST_F(LoadSource, NamedFileIsKnownByTheOperandOrTheGivenName)
{
    std::string text = pattern(5000);
    std::string path = write_file("party.src", text);

    Source source;
    ASSERT_TRUE(load_source(path.c_str(), nullptr, &source));
    EXPECT_STREQ(source.path, path.c_str());
    EXPECT_EQ(text_of(source), text);
    release_source(&source);

    ASSERT_TRUE(load_source(path.c_str(), "data/trainers.party", &source));
    EXPECT_STREQ(source.path, "data/trainers.party");
    EXPECT_EQ(text_of(source), text);
    release_source(&source);
}

// A size of 0 takes the stream route, which still allocates a buffer to release.
TEST_F(LoadSource, EmptyFileLoads)
{
    std::string path = write_file("empty.src", "");
    Source source;
    ASSERT_TRUE(load_source(path.c_str(), nullptr, &source));
    EXPECT_EQ(source.size, 0);
    release_source(&source);
}

TEST_F(LoadSource, MissingFileIsReportedUnderTheOperand)
{
    std::string path = dir + "/missing.src";
    Source source;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load_source(path.c_str(), "shown-name", &source));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "could not open '" + path + "' for reading\n");
}

TEST_F(LoadSource, FifoIsReadAsAStream)
{
    std::string path = dir + "/fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::string text = pattern(70000);  // more than a pipe holds at once
    std::thread writer([&] {
        FILE *f = fopen(path.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    });
    Source source;
    testing::internal::CaptureStderr();
    bool ok = load_source(path.c_str(), nullptr, &source);
    // The thread is joined before any assertion can leave the test, as destroying a joinable
    // thread terminates the program.
    writer.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(ok);
    EXPECT_STREQ(source.path, path.c_str());
    EXPECT_EQ(text_of(source), text);
    release_source(&source);
}

}  // namespace
