/*
 * Turns the command line into a list of patches and applies it in stages: run_symset parses every
 * value and opens the file, patch_file reads it whole into memory and resolves each name to an
 * offset there, and write_patches writes single bytes through the same descriptor. An error in an
 * earlier stage ends the run before the first write; one during the writes is answered by putting
 * back bytes saved from the memory image.
 */
#include "patch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "elf_file.h"

namespace {

struct Patch {
    const char *name;
    uint8_t value;
    // This and original are set by patch_file. The original is the byte as read before any write,
    // so two patches of one symbol hold the same one.
    uint64_t offset;
    uint8_t original;
};

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int fail_system(const char *what, const char *path)
{
    fprintf(stderr, "symset: cannot %s %s: %s\n", what, path, strerror(errno));
    return 1;
}

bool read_all(int fd, std::vector<uint8_t> *image)
{
    // read may return less than asked, so done marks where the next call continues.
    size_t done = 0;
    while (done < image->size()) {
        ssize_t got = read(fd, image->data() + done, image->size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO;  // the file shrank while being read
            return false;
        }
        done += size_t(got);
    }
    return true;
}

bool write_byte(int fd, uint8_t byte, uint64_t offset)
{
    ssize_t written;
    do
        written = pwrite(fd, &byte, 1, off_t(offset));
    while (written < 0 && errno == EINTR);
    if (written == 0)
        errno = EIO;
    return written == 1;
}

// Writes every patch; on a failure puts back the bytes already written.
bool write_patches(int fd, const std::vector<Patch> &patches)
{
    for (size_t i = 0; i < patches.size(); ++i) {
        if (!write_byte(fd, patches[i].value, patches[i].offset)) {
            // The undo's own writes may change errno, which the caller reports.
            int error = errno;
            // The patch at i was not written, so the undo starts below it: a failure at 2 restores
            // 1, then 0.
            while (i-- > 0)
                write_byte(fd, patches[i].original, patches[i].offset);
            errno = error;
            return false;
        }
    }
    return true;
}

// Finds every symbol before writing anything, so that a failure leaves the file as it was.
int patch_file(int fd, const char *path, std::vector<Patch> &patches)
{
    struct stat status;
    if (fstat(fd, &status) != 0)
        return fail_system("read", path);
    std::vector<uint8_t> image(size_t(status.st_size));
    if (!read_all(fd, &image))
        return fail_system("read", path);
    ElfFile elf;
    if (const char *problem = open_elf(image.data(), image.size(), &elf)) {
        fprintf(stderr, "symset: %s: %s\n", path, problem);
        return 1;
    }
    for (Patch &patch : patches) {
        if (const char *problem = find_symbol_offset(elf, patch.name, &patch.offset)) {
            fprintf(stderr, "symset: %s: symbol '%s' %s\n", path, patch.name, problem);
            return 1;
        }
        patch.original = image[patch.offset];
    }
    if (!write_patches(fd, patches))
        return fail_system("write", path);
    return 0;
}

}  // namespace

bool parse_byte_value(const char *text, uint8_t *value)
{
    if (text[0] != '\\' || text[1] != 'x')
        return false;
    // A text that ends early is not read past its terminator: a missing digit gives -1, which
    // stops the next access. For \x1f, 1 << 4 | 15 gives 0x1f.
    int high = hex_digit(text[2]);
    int low = high < 0 ? -1 : hex_digit(text[3]);
    if (low < 0 || text[4] != '\0')
        return false;
    *value = uint8_t(high << 4 | low);
    return true;
}

int run_symset(int argc, char **argv)
{
    // The program name, the file and one pair make 4, and each further pair adds 2, so an odd
    // count from 5 up means a name without a value.
    if (argc < 4 || argc % 2 != 0) {
        fputs("usage: symset ELF NAME \\xNN [NAME \\xNN ...]\n", stderr);
        return 2;
    }
    const char *path = argv[1];
    std::vector<Patch> patches;
    for (int i = 2; i < argc; i += 2) {
        Patch patch = {argv[i], 0, 0, 0};
        if (!parse_byte_value(argv[i + 1], &patch.value)) {
            fprintf(stderr,
                    "symset: bad value '%s' for %s: expected a backslash, x and two hexadecimal "
                    "digits\n",
                    argv[i + 1], argv[i]);
            return 1;
        }
        patches.push_back(patch);
    }
    int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail_system("open", path);
    int status = patch_file(fd, path, patches);
    if (close(fd) != 0 && status == 0)
        return fail_system("write", path);
    return status;
}
