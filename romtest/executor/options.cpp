/*
 * Fills the options from the command line first and from the environment after it, so that an
 * explicit -F beats the environment's frame limit. Each number is checked in full before it is
 * stored, and the first error ends the parsing with one line of output. The stored strings are
 * views and pointers into argv and the environment, which must outlive the options.
 */
#include "options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <unistd.h>

namespace {

bool parse_number(const char *text, long min, long max, long &out)
{
    char *end = nullptr;
    errno = 0;
    // Base 0 accepts C notation: "15", "0xf" and "017" all give 15. The end pointer then exposes
    // trailing text, as in "15x", and errno an overflow.
    long value = std::strtol(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value < min || value > max)
        return false;
    out = value;
    return true;
}

bool parse_frame_limit(const char *text, Options &options)
{
    long number = 0;
    if (!parse_number(text, 1, 0xffffffffL, number))
        return false;
    options.frame_limit = static_cast<uint32_t>(number);
    return true;
}

bool is_set(const char *value)
{
    return value != nullptr && *value != '\0';
}

// The variables that reach the executor from swarmrun's environment.
bool parse_environment(const char *program, const Environment &environment, Options &options, FILE *err)
{
    if (is_set(environment.selection))
        options.selection = environment.selection;
    options.announce = is_set(environment.costs);
    if (!is_set(environment.budget))
        return true;
    char *end = nullptr;
    errno = 0;
    unsigned long long budget = std::strtoull(environment.budget, &end, 10);
    // strtoull skips blanks and accepts a sign, so "-1" would wrap to a huge budget; requiring a
    // digit first refuses it. In base 10, "0x10" stops at the x and fails too.
    if (errno != 0 || *end != '\0' || budget == 0 ||
        !std::isdigit(static_cast<unsigned char>(*environment.budget))) {
        std::fprintf(err, "%s: SWARMRUN_BUDGET needs a number of cycles above 0, not '%s'\n", program,
                     environment.budget);
        return false;
    }
    options.budget = budget;
    return true;
}

}  // namespace

Environment read_environment()
{
    return {std::getenv("ROMTEST_FRAME_LIMIT"), std::getenv("SWARMRUN_TESTS"), std::getenv("SWARMRUN_BUDGET"),
            std::getenv("ROMTEST_COSTS")};
}

bool parse_options(int argc, char **argv, const Environment &environment, Options &options, FILE *err)
{
    const char *usage = "usage: %s [-l MASK] [-C KEY=VALUE]... [-R REGISTER] [-F FRAMES] [--list] ROM\n";
    // The value 'L' is absent from the short option string, so only the long form sets it. The
    // empty entry ends the table.
    static const option long_options[] = {{"list", no_argument, nullptr, 'L'}, {}};
    long number = 0;
    bool frame_limit_given = false;
    // getopt keeps its position in globals: resetting it lets a second call start afresh, and
    // clearing opterr silences getopt's own messages in favour of those written to err.
    optind = 1;
    opterr = 0;
    for (int opt; (opt = getopt_long(argc, argv, "l:C:R:F:", long_options, nullptr)) != -1;) {
        switch (opt) {
        case 'L':
            options.list = true;
            break;
        case 'l':
            if (!parse_number(optarg, 0, 0x7f, number)) {
                std::fprintf(err, "%s: -l needs a log level mask from 0 to 127, not '%s'\n", argv[0], optarg);
                return false;
            }
            options.log_mask = static_cast<int>(number);
            break;
        case 'C': {
            // Splits at the first equals sign: "a=b=c" gives key "a" and value "b=c", "a=" gives
            // an empty value, and "=b" is refused.
            const char *equals = std::strchr(optarg, '=');
            if (equals == nullptr || equals == optarg) {
                std::fprintf(err, "%s: -C needs KEY=VALUE, not '%s'\n", argv[0], optarg);
                return false;
            }
            options.config.push_back(
                {std::string_view(optarg, equals - optarg), std::string_view(equals + 1)});
            break;
        }
        case 'R':
            options.result_register = optarg;
            break;
        case 'F':
            if (!parse_frame_limit(optarg, options)) {
                std::fprintf(err, "%s: -F needs a frame count above 0, not '%s'\n", argv[0], optarg);
                return false;
            }
            frame_limit_given = true;
            break;
        default:
            std::fprintf(err, usage, argv[0]);
            return false;
        }
    }
    if (argc - optind != 1) {
        std::fprintf(err, usage, argv[0]);
        return false;
    }
    options.rom_path = argv[optind];
    // When -F was given, the variable is not even parsed, so a malformed value in it does no harm.
    if (!frame_limit_given && is_set(environment.frame_limit) &&
        !parse_frame_limit(environment.frame_limit, options)) {
        std::fprintf(err, "%s: ROMTEST_FRAME_LIMIT needs a frame count above 0, not '%s'\n", argv[0],
                     environment.frame_limit);
        return false;
    }
    return parse_environment(argv[0], environment, options, err);
}
