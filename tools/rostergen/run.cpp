#include "run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "emit.h"
#include "parse.h"

namespace {

// Opens the output: the named file (created or truncated), or a stream of our own on
// standard output, so that its buffer and its final flush are checked like a file's.
FILE *open_output(const char *output_path, bool to_stdout)
{
    if (!to_stdout)
        return fopen(output_path, "w");
    int fd = dup(STDOUT_FILENO);
    if (fd < 0)
        return nullptr;
    FILE *f = fdopen(fd, "w");
    if (!f)
        close(fd);
    return f;
}

// Writes the fragment; a failed write, flush or close is reported with the system's
// reason and fails the run, and a partly written output file is removed so that make
// never takes it as up to date. Special files (/dev/full, a pipe) are never removed.
int write_output(const char *output_path, const Parsed *parsed)
{
    bool to_stdout = strcmp(output_path, "-") == 0;
    const char *output_name = to_stdout ? "<stdout>" : output_path;
    FILE *f = open_output(output_path, to_stdout);
    if (!f) {
        if (to_stdout)
            fprintf(stderr, "could not write '%s': %s\n", output_name, strerror(errno));
        else
            fprintf(stderr, "could not open '%s' for writing\n", output_path);
        return 1;
    }
    // The emitter hands over its output in blocks of its own (see Writer), so a stream
    // buffer would only copy every byte once more before the same write calls.
    setvbuf(f, nullptr, _IONBF, 0);

    errno = 0;
    fprint_trainers(f, output_name, parsed);
    int error = 0;
    if (ferror(f))
        error = errno != 0 ? errno : EIO;
    if (fflush(f) != 0 && error == 0)
        error = errno;
    struct stat st;
    bool regular_file = !to_stdout && fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    if (fclose(f) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return 0;

    fprintf(stderr, "could not write '%s': %s\n", output_name, strerror(error));
    if (regular_file)
        unlink(output_path);
    return 1;
}

}  // namespace

int run(const Source *source, const char *output_path)
{
    Parsed parsed{};
    Parser parser{};
    parser.source = source;
    parser.location = Location{1, 1};
    parse(&parser, &parsed);

    // Any error shown means no output at all: an existing file keeps its contents.
    int status = parser.had_error ? 1 : write_output(output_path, &parsed);
    release_parsed(&parsed);
    return status;
}
