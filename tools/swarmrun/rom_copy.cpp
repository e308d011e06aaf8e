#include "rom_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "fatal.h"

void format_rom_path(char (&path)[rom_path_capacity], pid_t pid)
{
    snprintf(path, sizeof path, "/tmp/swarmrun-%05d", static_cast<int>(pid));
}

bool is_own_regular_file(const char *path)
{
    struct stat st;
    return lstat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

// O_EXCL never follows a symlink: whatever is at the path, nothing is written through it.
static int create_copy(const char *path)
{
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

void write_rom_copy(const char *path, const RomImage &rom_image)
{
    int tmpfd = create_copy(path);
    if (tmpfd < 0 && errno == EEXIST) {
        // Process ids come round again within minutes: a run that was killed left this one.
        if (is_own_regular_file(path)) {
            if (unlink(path) != 0)
                fail_child("unlink stale rom_path failed");
            tmpfd = create_copy(path);
        } else {
            errno = EEXIST;
        }
    }
    if (tmpfd < 0)
        fail_child("open tmpfd failed");
    for (size_t written = 0; written < rom_image.size;) {
        ssize_t n = write(tmpfd, rom_image.data + written, rom_image.size - written);
        if (n < 0)
            fail_child("write tmpfd failed");
        written += n;
    }
    if (close(tmpfd) != 0)
        fail_child("close tmpfd failed");
}
