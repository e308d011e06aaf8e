// Stand-in for the emulator's headless test executor, for swarmrun's tests, demo and
// benchmark. Called as swarmrun calls the executor (through stdbuf):
//
//   fake_executor -l15 -ClogLevel.gba.dma=16 -Rr0 ROM_COPY
//
// It reads gTestRunnerN and gTestRunnerI from ROM_COPY, so a run shows that the patch tool
// set them in that very copy, and plays the test plan named by $FAKE_EXECUTOR_PLAN. A plan is
// lines printed as they stand, apart from these directives:
//
//   @test                 starts the next test; test k is played by runner k % gTestRunnerN
//   @sleep MS             pauses (output so far is flushed first), caught signals or not
//   @write TEXT           writes TEXT with no line feed and flushes it
//   @stderr TEXT          writes TEXT and a line feed on standard error
//   @stderr-write TEXT    writes TEXT on standard error with no line feed
//   @fill COUNT           writes COUNT bytes "x" with no line feed: a long line, not a long plan
//   @await FILE           waits until FILE exists (output so far is flushed first), so that
//                         a test decides when the runner goes on; fails after a minute
//   @trap-term FILE       from here on SIGTERM is caught: it creates FILE, and the plan goes on
//   @sleeper              starts a child process that sleeps until it is killed, holding the
//                         executor's output open
//   @daemon FILE          the same, in a session of its own, out of the runner's process group
//                         as a daemon is; it writes its process id to FILE
//   @descriptors          prints "fd 0: " and "fd 2: " lines with what each descriptor is
//   @environment NAME     prints "NAME=VALUE", or "NAME unset", as the executor has it
//   @repeat COUNT         each runner plays its tests COUNT times
//   @exit RUNNER STATUS   that runner exits with STATUS (0 otherwise)
//   @kill RUNNER SIGNAL   that runner dies of SIGNAL after its tests
//   @exit-now STATUS      exits with STATUS here, as an executor that stops a crashed ROM does:
//                         the runner's later tests never play
//   @kill-now SIGNAL      dies of SIGNAL here, its later tests unplayed
//
// Lines before the first @test are played by every runner before its tests.
//
//   fake_executor --list ROM
//
// prints the plan's tests as the real executor lists a ROM's: for each, the name of its first
// "GBA Debug: :N" line, a tab, and the position of its first "GBA Debug: :L" line. It selects
// nothing: the plan is what runs.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string &message)
{
    fprintf(stderr, "fake_executor: %s\n", message.c_str());
    exit(99);
}

// A little-endian field of size bytes.
uint32_t read_field(const std::string &file, size_t offset, size_t size)
{
    if (offset > file.size() || file.size() - offset < size)
        fail("ROM copy truncated");
    uint32_t value = 0;
    for (size_t k = size; k-- > 0;)
        value = value << 8 | static_cast<unsigned char>(file[offset + k]);
    return value;
}

uint32_t read_u32(const std::string &file, size_t offset)
{
    return read_field(file, offset, 4);
}
uint16_t read_u16(const std::string &file, size_t offset)
{
    return static_cast<uint16_t>(read_field(file, offset, 2));
}

// The byte stored in a symbol's storage: its section maps addresses to file offsets.
uint8_t read_symbol_byte(const std::string &elf, const char *wanted)
{
    if (elf.compare(0, 4,
                    "\x7f"
                    "ELF") != 0)
        fail("ROM copy is not ELF");
    uint32_t shoff = read_u32(elf, 0x20);
    uint16_t shnum = read_u16(elf, 0x30);
    auto section = [&](uint32_t index) { return static_cast<size_t>(shoff) + index * 40; };
    for (uint32_t s = 0; s < shnum; s++) {
        if (read_u32(elf, section(s) + 4) != 2)
            continue;  // SHT_SYMTAB
        uint32_t symbols = read_u32(elf, section(s) + 16);
        uint32_t size = read_u32(elf, section(s) + 20);
        uint32_t strtab = read_u32(elf, section(read_u32(elf, section(s) + 24)) + 16);
        for (uint32_t at = symbols; at + 16 <= symbols + size; at += 16) {
            const char *name = elf.c_str() + strtab + read_u32(elf, at);
            if (strcmp(name, wanted) != 0)
                continue;
            uint16_t shndx = read_u16(elf, at + 14);
            uint32_t address = read_u32(elf, section(shndx) + 12);
            uint32_t offset = read_u32(elf, section(shndx) + 16);
            size_t byte = static_cast<size_t>(offset) + read_u32(elf, at + 4) - address;
            if (byte >= elf.size())
                fail(std::string(wanted) + " lies outside the file");
            return static_cast<uint8_t>(elf[byte]);
        }
    }
    fail(std::string("no symbol ") + wanted);
}

std::string read_file(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Plan {
    std::vector<std::string> preamble;
    std::vector<std::vector<std::string>> tests;
    long repeat = 1;
    std::vector<std::pair<long, int>> exits;  // (runner, status)
    std::vector<std::pair<long, int>> kills;  // (runner, signal)
};

Plan read_plan(const char *path)
{
    Plan plan;
    std::string text = read_file(path);
    std::vector<std::string> *block = &plan.preamble;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        long runner, value;
        if (line == "@test") {
            plan.tests.emplace_back();
            block = &plan.tests.back();
        } else if (sscanf(line.c_str(), "@repeat %ld", &value) == 1) {
            plan.repeat = value;
        } else if (sscanf(line.c_str(), "@exit %ld %ld", &runner, &value) == 2) {
            plan.exits.emplace_back(runner, static_cast<int>(value));
        } else if (sscanf(line.c_str(), "@kill %ld %ld", &runner, &value) == 2) {
            plan.kills.emplace_back(runner, static_cast<int>(value));
        } else {
            block->push_back(line);
        }
    }
    return plan;
}

// The file that a caught SIGTERM creates.
char term_file[4096];

void create_term_file(int)
{
    int saved_errno = errno;
    int fd = open(term_file, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        close(fd);
    errno = saved_errno;
}

void trap_term(const char *file)
{
    snprintf(term_file, sizeof term_file, "%s", file);
    struct sigaction action = {};
    action.sa_handler = create_term_file;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

[[noreturn]] void die_of(int sig)
{
    fflush(stdout);
    signal(sig, SIG_DFL);
    raise(sig);
    fail("still alive after signal " + std::to_string(sig));
}

// A sleep that a caught signal does not cut short.
void sleep_ms(long ms)
{
    timespec left = {ms / 1000, ms % 1000 * 1000000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void start_sleeper()
{
    fflush(stdout);
    pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0)
        for (;;)
            pause();
}

void start_daemon(const char *file)
{
    fflush(stdout);
    pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid > 0)
        return;
    if (setsid() < 0)
        fail("setsid failed");
    std::string text = std::to_string(getpid()) + "\n";
    std::string partial = std::string(file) + ".partial";
    if (FILE *out = fopen(partial.c_str(), "w")) {
        fputs(text.c_str(), out);
        fclose(out);
        rename(partial.c_str(), file);
    }
    for (;;)
        pause();
}

void print_descriptors()
{
    for (int fd : {0, 2}) {
        char target[4096];
        ssize_t size = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        printf("fd %d: %s\n", fd, size < 0 ? "closed" : std::string(target, size).c_str());
    }
}

void play(const std::vector<std::string> &lines)
{
    for (const std::string &line : lines) {
        long ms;
        size_t count;
        int value;
        if (line.rfind("@write ", 0) == 0) {
            fwrite(line.data() + 7, 1, line.size() - 7, stdout);
            fflush(stdout);
        } else if (line.rfind("@stderr ", 0) == 0) {
            fprintf(stderr, "%s\n", line.c_str() + 8);
        } else if (line.rfind("@stderr-write ", 0) == 0) {
            fputs(line.c_str() + 14, stderr);
        } else if (line.rfind("@await ", 0) == 0) {
            fflush(stdout);
            for (int waited_ms = 0; access(line.c_str() + 7, F_OK) != 0; waited_ms++) {
                if (waited_ms == 60000)
                    fail(line + ": no such file after a minute");
                usleep(1000);
            }
        } else if (sscanf(line.c_str(), "@fill %zu", &count) == 1) {
            static const std::string chunk(1 << 20, 'x');
            for (size_t left = count; left > 0; left -= std::min(left, chunk.size()))
                fwrite(chunk.data(), 1, std::min(left, chunk.size()), stdout);
        } else if (sscanf(line.c_str(), "@exit-now %d", &value) == 1) {
            exit(value);
        } else if (sscanf(line.c_str(), "@kill-now %d", &value) == 1) {
            die_of(value);
        } else if (sscanf(line.c_str(), "@sleep %ld", &ms) == 1) {
            fflush(stdout);
            sleep_ms(ms);
        } else if (line.rfind("@trap-term ", 0) == 0) {
            trap_term(line.c_str() + 11);
        } else if (line == "@sleeper") {
            start_sleeper();
        } else if (line.rfind("@daemon ", 0) == 0) {
            start_daemon(line.c_str() + 8);
        } else if (line == "@descriptors") {
            print_descriptors();
        } else if (line.rfind("@environment ", 0) == 0) {
            const char *value = getenv(line.c_str() + 13);
            printf("%s%s%s\n", line.c_str() + 13, value ? "=" : " unset", value ? value : "");
        } else {
            // Every byte of the line, NUL bytes included.
            fwrite(line.data(), 1, line.size(), stdout);
            putchar('\n');
        }
    }
}

}  // namespace

// The name or position that the first line of test beginning with prefix gives; empty when none.
std::string first_field(const std::vector<std::string> &test, const std::string &prefix)
{
    for (const std::string &line : test)
        if (line.starts_with(prefix))
            return line.substr(prefix.size());
    return "";
}

int list_plan(const Plan &plan)
{
    for (const std::vector<std::string> &test : plan.tests)
        printf("%s\t%s\n", first_field(test, "GBA Debug: :N").c_str(),
               first_field(test, "GBA Debug: :L").c_str());
    return fflush(stdout) == 0 ? 0 : 99;
}

int main(int argc, char **argv)
{
    const char *plan_path = getenv("FAKE_EXECUTOR_PLAN");
    if (argc == 3 && strcmp(argv[1], "--list") == 0)
        return list_plan(read_plan(plan_path ? plan_path : "/dev/null"));
    if (argc != 5 || strcmp(argv[1], "-l15") != 0 || strcmp(argv[2], "-ClogLevel.gba.dma=16") != 0 ||
        strcmp(argv[3], "-Rr0") != 0)
        fail("unexpected arguments");
    if (!plan_path)
        fail("FAKE_EXECUTOR_PLAN is not set");

    std::string rom = read_file(argv[4]);
    long count = read_symbol_byte(rom, "gTestRunnerN");
    long index = read_symbol_byte(rom, "gTestRunnerI");
    if (index >= count)
        fail("gTestRunnerI out of range");

    Plan plan = read_plan(plan_path);
    play(plan.preamble);
    for (long round = 0; round < plan.repeat; round++)
        for (size_t k = index; k < plan.tests.size(); k += count)
            play(plan.tests[k]);
    fflush(stdout);

    for (auto [runner, sig] : plan.kills)
        if (runner == index)
            die_of(sig);
    for (auto [runner, status] : plan.exits)
        if (runner == index)
            return status;
    return 0;
}
