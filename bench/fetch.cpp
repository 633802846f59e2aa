// Times opening a large SELECT as a recordset and reports the process's peak memory, beside
// psql running the same query to /dev/null (measured as a child process).
//   bench_fetch "<odbc connection string>" "<query>" [psql args...]
#include "Measure.h"
#include "platform/ado/Ado.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CONNECT QUERY [psql args...]\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const long base = bench::peakKiB();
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
                    bench::peakKiB() / 1024, base / 1024);
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.Description));
        return 1;
    }
    if (argc > 3) bench::runPsql(argv[2], argv + 3, argc - 3);
    return 0;
}
