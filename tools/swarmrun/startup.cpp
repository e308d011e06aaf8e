#include "startup.h"

#include <fcntl.h>
#include <regex.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "buffers.h"
#include "fatal.h"
#include "no_color.h"

constexpr size_t stdout_buffer_size = 65536;

void check_usage(int argc, char **argv)
{
    if (argc < 4)
        fatal("usage %s mgba-rom-test objcopy rom\n", argv[0]);
}

Settings read_settings(char **argv, LoadedRom &rom)
{
    Settings settings = {};
    settings.terminal_mode = choose_terminal_mode(isatty(STDOUT_FILENO), getenv("MAKE_TERMOUT"));
    settings.no_color = choose_no_color(getenv("NO_COLOR"));
    set_stdout_buffering(settings.terminal_mode);
    rom.image = load_rom(argv[3]);
    rom.symbol_table = build_symbol_table(rom.image.data, rom.image.size);
    settings.nrunners = count_runners(getenv("MAKEFLAGS"), sysconf(_SC_NPROCESSORS_ONLN));
    settings.shard = choose_shard(getenv("SWARMRUN_SHARD"), settings.nrunners);
    settings.runners_digits = count_digits(total_runners(settings.shard, settings.nrunners));
    settings.executor = argv[1];
    settings.rom = argv[3];
    settings.junit_path = getenv("SWARMRUN_JUNIT");
    refuse_report_at_rom(settings.junit_path, rom.image);
    settings.selection = choose_selection(getenv("SWARMRUN_TESTS"));
    const char *list = getenv("SWARMRUN_LIST");
    settings.list = list && list[0] != '\0';
    uint64_t slowest = read_count("SWARMRUN_SLOWEST", getenv("SWARMRUN_SLOWEST"), "a number of tests");
    settings.slowest = slowest > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(slowest);
    const char *budget = getenv("SWARMRUN_BUDGET");
    settings.budget = read_count("SWARMRUN_BUDGET", budget, "a number of cycles") > 0 ? budget : nullptr;
    // The status lines show progress; the report and the slowest tests need each cost.
    settings.wants_costs = settings.terminal_mode ||
                           (settings.junit_path && settings.junit_path[0] != '\0') || settings.slowest > 0;
    return settings;
}

const char *choose_selection(const char *value)
{
    if (!value)
        return nullptr;
    for (const char *c = value; *c != '\0'; c++)
        if (!strchr(" \t\n,", *c))
            return value;
    return nullptr;
}

uint64_t read_count(const char *name, const char *value, const char *what)
{
    if (!value || value[0] == '\0')
        return 0;
    uint64_t count = 0;
    bool fits = true;
    for (const char *c = value; *c != '\0'; c++) {
        if (*c < '0' || *c > '9') {
            fits = false;
            break;
        }
        unsigned digit = static_cast<unsigned>(*c - '0');
        fits &= count <= (UINT64_MAX - digit) / 10;
        count = count * 10 + digit;
    }
    if (!fits || count == 0)
        fatal("swarmrun: %s needs %s above 0, not '%s'\n", name, what, value);
    return count;
}

void refuse_report_at_rom(const char *junit_path, const RomImage &rom)
{
    struct stat st;
    if (!junit_path || junit_path[0] == '\0' || stat(junit_path, &st) != 0 || st.st_dev != rom.device ||
        st.st_ino != rom.inode)
        return;
    fatal("swarmrun: SWARMRUN_JUNIT '%s' is the ROM\n", junit_path);
}

bool choose_terminal_mode(bool stdout_is_terminal, const char *make_termout)
{
    return stdout_is_terminal || (make_termout && make_termout[0] == '\0');
}

void set_stdout_buffering(bool terminal)
{
    if (!terminal) {
        setvbuf(stdout, nullptr, _IONBF, 0);
        return;
    }
    // Lives until the process ends: stdout uses it up to the final flush in exit.
    char *stdout_buffer = static_cast<char *>(malloc(stdout_buffer_size));
    if (!stdout_buffer)
        die("malloc stdout_buffer failed");
    setvbuf(stdout, stdout_buffer, _IOFBF, stdout_buffer_size);
}

RomImage load_rom(const char *path)
{
    int elffd = open(path, O_RDONLY | O_CLOEXEC);
    if (elffd < 0)
        die("open elffd failed");
    struct stat st;
    if (fstat(elffd, &st) != 0)
        die("stat elffd failed");
    // An empty file holds no image. It is refused with the words that callers know for a ROM that
    // cannot be loaded, though the file is read, never mapped.
    if (st.st_size == 0) {
        errno = EINVAL;
        die("mmap elffd failed");
    }
    // Read once into memory, never mapped: a build that rewrites the ROM during the run must
    // not pull the image from under the symbol names and the runners' copies.
    size_t size = static_cast<size_t>(st.st_size);
    MallocBlock<uint8_t> image(static_cast<uint8_t *>(malloc(size)));
    if (!image)
        die("malloc rom_image failed");
    size_t read_size = 0;
    while (read_size < size) {
        ssize_t n = read(elffd, image.get() + read_size, size - read_size);
        if (n < 0)
            die("read elffd failed");
        // The file shrank since fstat: what was there is the image.
        if (n == 0)
            break;
        read_size += static_cast<size_t>(n);
    }
    if (close(elffd) != 0)
        die("close elffd failed");
    return {image.release(), read_size, st.st_dev, st.st_ino};
}

// The -j digits as a count, saturating past the cap so that no number overflows.
static uint32_t read_job_count(const char *digits, size_t length)
{
    uint32_t count = 0;
    for (size_t i = 0; i < length && count <= max_runners; i++)
        count = count * 10 + static_cast<uint32_t>(digits[i] - '0');
    return count;
}

uint32_t count_runners(const char *makeflags, long processors)
{
    uint32_t count = 1;
    if (makeflags) {
        regex_t job_word;
        int error = regcomp(&job_word, "(^| )-j([0-9]*)($| )", REG_EXTENDED);
        if (error != 0) {
            char message[256];
            regerror(error, &job_word, message, sizeof message);
            fatal("regcomp failed: '%s'\n", message);
        }
        // make writes the command line's variable definitions after " -- "; a -j inside one of
        // their values is no job count.
        const char *variables = strstr(makeflags, " -- ");
        std::string flags(makeflags, variables ? size_t(variables - makeflags) : strlen(makeflags));
        regmatch_t groups[4];
        if (regexec(&job_word, flags.c_str(), 4, groups, 0) == 0) {
            const regmatch_t &digits = groups[2];
            if (digits.rm_so == digits.rm_eo)
                // An unknown processor count (-1) reads as huge and meets the cap.
                count = static_cast<uint32_t>(processors);
            else
                count = read_job_count(flags.c_str() + digits.rm_so, digits.rm_eo - digits.rm_so);
        }
        regfree(&job_word);
    }
    return count > max_runners ? max_runners : count;
}

int32_t count_digits(uint32_t n)
{
    int32_t digits = 1;
    for (uint32_t largest_index = n > 0 ? n - 1 : 0; largest_index >= 10; largest_index /= 10)
        digits++;
    return digits;
}
