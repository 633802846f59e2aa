// Runs one program as a process of its own and prints its wall time and peak memory:
//   bench_run [-q] LABEL program args...      (-q: the program's output goes to /dev/null)
// Prints "LABEL wall_s <seconds>" and "LABEL peak_mib <MiB>" after the program's own output.
// This runner is small, so the peak it passes on to the program through fork is not the
// peak of a benchmark that has read a million rows.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    int first = 1;
    const bool quiet = argc > 1 && std::strcmp(argv[1], "-q") == 0;
    if (quiet) ++first;
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: %s [-q] LABEL program args...\n", argv[0]);
        return 2;
    }
    const char* label = argv[first];
    const auto start = std::chrono::steady_clock::now();
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        if (quiet) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
        }
        execvp(argv[first + 1], argv + first + 1);
        _exit(127);
    }
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s wall_s %.3f\n%s peak_mib %ld\n", label, secs, label, u.ru_maxrss / 1024);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
