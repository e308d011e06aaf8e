#include "options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

bool parse_number(const char *text, long min, long max, long &out)
{
    char *end = nullptr;
    errno = 0;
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

}  // namespace

bool parse_options(int argc, char **argv, const char *frame_limit_value, Options &options, FILE *err)
{
    const char *usage = "usage: %s [-l MASK] [-C KEY=VALUE]... [-R REGISTER] [-F FRAMES] ROM\n";
    long number = 0;
    bool frame_limit_given = false;
    optind = 1;
    opterr = 0;
    for (int opt; (opt = getopt(argc, argv, "l:C:R:F:")) != -1;) {
        switch (opt) {
        case 'l':
            if (!parse_number(optarg, 0, 0x7f, number)) {
                std::fprintf(err, "%s: -l needs a log level mask from 0 to 127, not '%s'\n", argv[0], optarg);
                return false;
            }
            options.log_mask = static_cast<int>(number);
            break;
        case 'C': {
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
    if (frame_limit_given || frame_limit_value == nullptr || *frame_limit_value == '\0')
        return true;
    if (!parse_frame_limit(frame_limit_value, options)) {
        std::fprintf(err, "%s: %s needs a frame count above 0, not '%s'\n", argv[0], frame_limit_variable,
                     frame_limit_value);
        return false;
    }
    return true;
}
