// Times opening a large SELECT as a recordset and reports the process's peak memory, beside
// psql running the same query to /dev/null (measured as a child process).
//   bench_fetch "<odbc connection string>" "<query>" [psql args...]
#include "platform/ado/Ado.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CONNECT QUERY [psql args...]\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const long base = peakKiB();
    try {
        ado::Connection c;
        c.Open(QString::fromUtf8(argv[1]));
        QElapsedTimer t;
        t.start();
        ado::Recordset rs;
        rs.Open(QString::fromUtf8(argv[2]), c);
        const double secs = t.elapsed() / 1000.0;
        rs.MoveLast();
        std::printf("recordset: %lld rows in %.2f s, peak %ld MiB (%ld MiB before the query)\n", rs.RecordCount(), secs,
                    peakKiB() / 1024, base / 1024);
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.Description));
        return 1;
    }
    if (argc > 3) {
        QElapsedTimer t;
        t.start();
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            std::vector<char*> args;
            args.push_back(const_cast<char*>("psql"));
            for (int i = 3; i < argc; ++i) args.push_back(argv[i]);
            args.push_back(const_cast<char*>("-c"));
            args.push_back(argv[2]);
            args.push_back(nullptr);
            execvp("psql", args.data());
            _exit(127);
        }
        int status = 0;
        rusage u{};
        wait4(pid, &status, 0, &u);
        std::printf("psql:      %.2f s, peak %ld MiB\n", t.elapsed() / 1000.0, u.ru_maxrss / 1024);
    }
    return 0;
}
