#include "whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool write_all(int fd, const char *data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool fail(const char *path, int error)
{
    fprintf(stderr, "swarmrun: cannot write '%s': %s\n", path, strerror(error));
    return false;
}

// A terminal, a pipe or a device keeps being what it is; what is written goes into it.
bool write_in_place(const char *path, const char *data, size_t size)
{
    int fd = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(path, errno);
    bool written = write_all(fd, data, size);
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    return written || fail(path, error);
}

// The mode a new file gets from open with 0666: the umask applies.
mode_t new_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool write_whole_file(const char *path, const char *data, size_t size)
{
    struct stat st;
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return write_in_place(path, data, size);

    // A symbolic link stays in place: the file it points at is replaced.
    char resolved[PATH_MAX];
    std::string target = realpath(path, resolved) ? resolved : path;
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string temporary = folder + "." + target.substr(slash + 1) + ".XXXXXX";

    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return fail(path, errno);
    bool written = fcntl(fd, F_SETFD, FD_CLOEXEC) == 0 && fchmod(fd, new_file_mode()) == 0 &&
                   write_all(fd, data, size) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (written)
        return true;
    unlink(temporary.c_str());
    return fail(path, error);
}
