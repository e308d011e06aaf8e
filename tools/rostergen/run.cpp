#include "run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "emit.h"
#include "output_file.h"
#include "parse.h"

namespace {

// Writes the fragment; a failed write, flush or close is reported with the system's
// reason and fails the run, and nothing partly written is left in the output's place.
int write_output(const char *output_path, const Parsed *parsed)
{
    bool to_stdout = strcmp(output_path, "-") == 0;
    const char *output_name = to_stdout ? "<stdout>" : output_path;
    OutputFile out;
    if (!open_output(output_path, &out)) {
        if (to_stdout)
            fprintf(stderr, "could not write '%s': %s\n", output_name, strerror(errno));
        else
            fprintf(stderr, "could not open '%s' for writing\n", output_path);
        return 1;
    }
    // The emitter hands over its output in blocks of its own (see Writer), so a stream
    // buffer would only copy every byte once more before the same write calls.
    setvbuf(out.file, nullptr, _IONBF, 0);

    errno = 0;
    fprint_trainers(out.file, output_name, parsed);
    int error = close_output(&out);
    if (error == 0)
        return 0;
    fprintf(stderr, "could not write '%s': %s\n", output_name, strerror(error));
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
