#include "whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "waiting_io.h"

namespace {

// How often a FIFO without a reader is opened again.
constexpr long fifo_retry_ms = 20;

// The reason of a report given up after an interrupt, where an errno value would stand.
constexpr char abandoned_reason[] = "given up after the interrupt";

bool fail(const char *path, int error)
{
    fprintf(stderr, "swarmrun: cannot write '%s': %s\n", path,
            error == io_abandoned ? abandoned_reason : strerror(error));
    return false;
}

// 0, or the errno value of the first piece that could not be written.
int write_pieces(int fd, const Slice *pieces, size_t count, const Signals &signals, IoWait &wait)
{
    for (size_t k = 0; k < count; k++)
        if (int error = write_waiting(signals, fd, pieces[k].data, pieces[k].size, wait))
            return error;
    return 0;
}

bool is_standard_stream(const struct stat &st)
{
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream;
        if (fstat(fd, &stream) == 0 && stream.st_dev == st.st_dev && stream.st_ino == st.st_ino)
            return true;
    }
    return false;
}

// A terminal, a pipe or a device keeps being what it is, and a file that swarmrun's output is
// written to keeps that output: what is written goes into it, after what is there.
bool write_into(const char *path, const struct stat &st, const Slice *pieces, size_t count,
                const Signals &signals)
{
    IoWait wait;
    int fd;
    // Opening a FIFO for writing waits for a reader, with no way to wait for it but to try again.
    while ((fd = open(path, O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) < 0) {
        if (errno != ENXIO || !S_ISFIFO(st.st_mode))
            return fail(path, errno);
        if (!wait_for_descriptor(signals, -1, 0, fifo_retry_ms, wait))
            return fail(path, io_abandoned);
    }
    int error = write_pieces(fd, pieces, count, signals, wait);
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error == 0 || fail(path, error);
}

// The folder part of path, with its slash: "" for a name alone.
std::string folder_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// As many links as the system follows in one path.
constexpr int max_links = 40;

// The path that the chain of symbolic links at path leads to: the last link's target, whether it
// exists or not; path itself when it is no link.
bool follow_links(const char *path, std::string &target, int *error)
{
    target = path;
    for (int links = 0;; links++) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        char next[PATH_MAX];
        ssize_t size = readlink(target.c_str(), next, sizeof next);
        if (links == max_links || size < 0 || size_t(size) == sizeof next) {
            *error = links == max_links ? ELOOP : size < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        // A relative link is relative to the folder it stands in.
        target = (next[0] == '/' ? "" : folder_of(target)) + std::string(next, size_t(size));
    }
}

// The mode a new file gets from open with 0666: the umask applies.
mode_t new_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool replace_whole(const char *path, const Slice *pieces, size_t count, const Signals &signals)
{
    std::string target;
    int error = 0;
    if (!follow_links(path, target, &error))
        return fail(path, error);
    // A name of its own, never longer than the report's: the report's name may be as long as a
    // name can be.
    std::string temporary = folder_of(target) + ".swarmrun-XXXXXX";

    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return fail(path, errno);
    IoWait wait;
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 || fchmod(fd, new_file_mode()) != 0)
        error = errno;
    if (error == 0)
        error = write_pieces(fd, pieces, count, signals, wait);
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error == 0)
        return true;
    unlink(temporary.c_str());
    return fail(path, error);
}

}  // namespace

bool write_whole_file(const char *path, const Slice *pieces, size_t count, const Signals &signals)
{
    struct stat st;
    if (stat(path, &st) == 0 && !S_ISDIR(st.st_mode) && (!S_ISREG(st.st_mode) || is_standard_stream(st)))
        return write_into(path, st, pieces, count, signals);
    return replace_whole(path, pieces, count, signals);
}
