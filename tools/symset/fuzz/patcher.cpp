// libFuzzer target: any bytes as the ELF file that symset patches, in a file held in memory.
// The patch must change exactly the bytes of the symbols it names, or nothing when it fails.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "elf_file.h"
#include "patch.h"

namespace {

ssize_t discard(void *, const char *, size_t size)
{
    return ssize_t(size);
}

int file = -1;
char path[64];

// The symbols the runner patches, then the first two named ones of the table.
std::vector<std::string> names_to_patch(const uint8_t *data, size_t size)
{
    std::vector<std::string> names = {"gTestRunnerN", "gTestRunnerI"};
    ElfFile elf;
    if (open_elf(data, size, &elf))
        return names;
    for (uint32_t i = 1; i < elf.symbol_count && names.size() < 4; ++i)
        if (*symbol_name_at(elf, i) != '\0')
            names.push_back(symbol_name_at(elf, i));
    return names;
}

uint8_t value_of(size_t patch)
{
    return uint8_t(0xa0 + patch);
}

// The file after the patch, by the reader: every byte written, or none when any symbol
// cannot be patched.
bool expect_patched(const uint8_t *data, size_t size, const std::vector<std::string> &names,
                    std::vector<uint8_t> *expected)
{
    ElfFile elf;
    if (open_elf(data, size, &elf))
        return false;
    for (size_t k = 0; k < names.size(); ++k) {
        uint64_t offset;
        if (find_symbol_offset(elf, names[k].c_str(), &offset))
            return false;
        (*expected)[offset] = value_of(k);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The messages are not checked here; the fuzzer keeps the stream it took at start-up.
    stderr = fopencookie(nullptr, "w", {nullptr, discard, nullptr, nullptr});
    file = memfd_create("symset-fuzz", MFD_CLOEXEC);
    if (!stderr || file < 0)
        abort();
    snprintf(path, sizeof path, "/proc/self/fd/%d", file);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != ssize_t(size))
        abort();
    std::vector<std::string> names = names_to_patch(data, size);
    std::vector<uint8_t> expected(data, data + size);
    bool patchable = expect_patched(data, size, names, &expected);
    if (!patchable)
        expected.assign(data, data + size);

    std::vector<std::string> arguments = {"symset", path};
    for (size_t k = 0; k < names.size(); ++k) {
        char value[8];
        snprintf(value, sizeof value, "\\x%02x", value_of(k));
        arguments.push_back(names[k]);
        arguments.push_back(value);
    }
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int status = run_symset(int(arguments.size()), argv.data());

    // One byte more is asked for, so that a file grown by the patch shows.
    std::vector<uint8_t> patched(size + 1);
    if (pread(file, patched.data(), patched.size(), 0) != ssize_t(size))
        abort();
    patched.resize(size);
    if (status != (patchable ? 0 : 1) || patched != expected)
        abort();
    return 0;
}
