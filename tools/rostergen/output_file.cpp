#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "interrupt_cleanup.h"

namespace {

// Links are followed no further than the system follows them itself.
constexpr int max_links = 40;

// The file that writing through path would write: path with its symbolic links followed,
// each relative one from the folder of the link. A path that leads nowhere (no such file)
// is the file that writing would create. False when the links loop or a link is too long.
bool follow_links(const char *path, std::string *target)
{
    *target = path;
    char link[PATH_MAX];
    for (int followed = 0; followed <= max_links; followed++) {
        ssize_t n = readlink(target->c_str(), link, sizeof link);
        if (n < 0)
            return errno == EINVAL || errno == ENOENT;  // not a link, or nothing there
        if (size_t(n) == sizeof link)
            return false;
        size_t slash = target->rfind('/');
        std::string to(link, size_t(n));
        *target = to[0] == '/' || slash == std::string::npos ? to : target->substr(0, slash + 1) + to;
    }
    return false;
}

// The mode a new file gets from open with 0666: the umask applies.
mode_t new_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A stream of our own on standard output, so that its buffer and its final flush are
// checked like a file's.
FILE *open_stdout()
{
    int fd = dup(STDOUT_FILENO);
    if (fd < 0)
        return nullptr;
    FILE *f = fdopen(fd, "w");
    if (!f)
        close(fd);
    return f;
}

// Done with the temporary file: renamed, or removed here. A signal from here on finds no
// file under its name, so it need not wait.
void drop_temporary(OutputFile *out, bool renamed)
{
    if (!renamed)
        unlink(out->temporary.c_str());
    forget_temporary();
    out->temporary.clear();
}

// Creates the temporary file beside the target. Its name is short and of a fixed length,
// whatever the target's: a name near the longest a folder allows must still leave room
// for it. Its permission bits are set before anything is written.
FILE *open_temporary(OutputFile *out, mode_t mode)
{
    size_t slash = out->target.rfind('/');
    out->temporary =
        (slash == std::string::npos ? "" : out->target.substr(0, slash + 1)) + ".rostergen-XXXXXX";
    sigset_t saved;
    block_ending_signals(&saved);
    int fd = mkstemp(out->temporary.data());
    if (fd >= 0)
        remove_on_signal(out->temporary.c_str());
    restore_signal_mask(&saved);
    if (fd < 0) {
        out->temporary.clear();
        return nullptr;
    }
    FILE *f = fchmod(fd, mode) == 0 ? fdopen(fd, "w") : nullptr;
    if (!f) {
        close(fd);
        drop_temporary(out, false);
    }
    return f;
}

// The output replaced through a temporary file, or null when it is to be
// written in place. An existing output that cannot be written fails as its opening
// would, and is left alone.
FILE *open_replacement(OutputFile *out, bool *refused)
{
    struct stat st;
    bool exists = stat(out->path, &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return nullptr;
    if (!follow_links(out->path, &out->target) || out->target.empty() || out->target.back() == '/')
        return nullptr;
    if (exists && access(out->target.c_str(), W_OK) != 0) {
        *refused = true;
        return nullptr;
    }
    return open_temporary(out, exists ? st.st_mode & 0777 : new_file_mode());
}

}  // namespace

bool open_output(const char *path, OutputFile *out)
{
    out->path = path;
    out->target.clear();
    out->temporary.clear();
    if (strcmp(path, "-") == 0) {
        out->file = open_stdout();
        return out->file != nullptr;
    }
    bool refused = false;
    out->file = open_replacement(out, &refused);
    if (!out->file && !refused)
        out->file = fopen(path, "w");
    return out->file != nullptr;
}

int close_output(OutputFile *out)
{
    int error = 0;
    if (ferror(out->file))
        error = errno != 0 ? errno : EIO;
    if (fflush(out->file) != 0 && error == 0)
        error = errno;
    struct stat st;
    bool regular_file =
        strcmp(out->path, "-") != 0 && fstat(fileno(out->file), &st) == 0 && S_ISREG(st.st_mode);
    if (fclose(out->file) != 0 && error == 0)
        error = errno;
    out->file = nullptr;

    if (!out->temporary.empty()) {
        if (error == 0 && rename(out->temporary.c_str(), out->target.c_str()) != 0)
            error = errno;
        drop_temporary(out, error == 0);
    } else if (error != 0 && regular_file) {
        unlink(out->path);
    }
    return error;
}
