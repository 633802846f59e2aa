#pragma once
// What the benchmarks measure beside their own work: the process's peak memory, and psql
// running the same query to /dev/null as a child process.
#include <QElapsedTimer>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

inline long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// psql with the given arguments and -c query; prints its time and peak memory.
inline void runPsql(char* query, char** args, int count) {
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        std::vector<char*> argv{const_cast<char*>("psql")};
        for (int i = 0; i < count; ++i) argv.push_back(args[i]);
        argv.push_back(const_cast<char*>("-c"));
        argv.push_back(query);
        argv.push_back(nullptr);
        execvp("psql", argv.data());
        _exit(127);
    }
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    std::printf("psql:      %.2f s, peak %ld MiB\n", t.elapsed() / 1000.0, u.ru_maxrss / 1024);
}

} // namespace bench
