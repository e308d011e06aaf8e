// Benchmark helper: runs a command and reports its wall time and its own CPU time apart
// from that of its children, which a plain rusage would add together.
//
//   cpu_time LABEL COMMAND [ARGS...]
//
// Prints "LABEL wall W s, own cpu C s, children cpu D s" on standard error and exits with
// the command's status.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s LABEL COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        perror(argv[2]);
        _exit(127);
    }
    // Waiting without reaping keeps the ended process's final counts readable in /proc.
    siginfo_t info = {};
    if (pid < 0 || waitid(P_PID, pid, &info, WEXITED | WNOWAIT) != 0) {
        perror("cpu_time");
        return 2;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
    // The fields after the command name, which may hold blanks, start after its ")".
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int skipped = 3; skipped < 14; skipped++)
        fields >> field;
    long utime, stime, cutime, cstime;
    fields >> utime >> stime >> cutime >> cstime;
    double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    fprintf(stderr, "%s wall %.3f s, own cpu %.3f s, children cpu %.3f s\n", argv[1], wall,
            (utime + stime) / tick, (cutime + cstime) / tick);
    int status;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
