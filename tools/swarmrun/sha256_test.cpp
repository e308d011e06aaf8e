/*
 * Checks sha256_hex against fixed digests and against what sha256sum prints for the running test
 * program. Both tests get their digest through hex_of, so they compare the same lower-case text
 * form.
 */
#include "sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string hex_of(const std::string &bytes)
{
    // The extra byte holds the null that ends the digits; the conversion to std::string on return
    // stops there.
    char hex[sha256_hex_size + 1];
    sha256_hex(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), hex);
    return hex;
}

// The published test vectors, and the lengths around the end of a block, where the padding
// takes one block or two.
TEST(Sha256, StandardVectors)
{
    // Padding adds at least 9 bytes, a marker and an 8-byte length: 55 + 9 fills one 64-byte block
    // exactly, while 56 spills into a second.
    const struct {
        std::string bytes, hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
         "mnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hex_of(c.bytes), c.hex) << c.bytes.size() << " bytes";
}

// What sha256sum prints for a real file: this test program.
TEST(Sha256, AsSha256sumPrintsIt)
{
    // Resolved here, because /proc/self/exe opened by sha256sum would be sha256sum itself.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::ifstream in(self, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 0u);
    FILE *sum = popen(("/usr/bin/sha256sum '" + self + "'").c_str(), "r");
    ASSERT_NE(sum, nullptr);
    // Zeroed and one byte longer than the read, since fread adds no null of its own.
    char printed[sha256_hex_size + 1] = {};
    size_t read = fread(printed, 1, sha256_hex_size, sum);
    // Closed before the length is asserted, so that a short read still reaps the command.
    EXPECT_EQ(pclose(sum), 0);
    ASSERT_EQ(read, sha256_hex_size);
    EXPECT_EQ(hex_of(bytes), printed);
}

}  // namespace
