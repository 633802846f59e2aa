// Times a large SELECT opened as a recordset and read to its last row, every value of every
// row taken as the exporters take them, and reports the process's peak memory.
//   bench_fetch "<odbc connection string>" "<query>"
// Prints "fetch rows N", "fetch fetch_s S" (Open to the last row read) and
// "fetch peak_mib M"; bench/fetch.sh runs it beside psql, each as a process of its own.
#include "Measure.h"
#include "platform/ado/Ado.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CONNECT QUERY\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    try {
        ado::Connection c;
        c.Open(QString::fromUtf8(argv[1]));
        QElapsedTimer t;
        t.start();
        ado::Recordset rs;
        rs.Open(QString::fromUtf8(argv[2]), c);
        const int fields = rs.FieldCount();
        long long rows = 0;
        size_t bytes = 0;
        while (!rs.EOF_()) {
            for (int i = 0; i < fields; ++i) bytes += size_t(rs.Fields(i).Bytes().size());
            ++rows;
            rs.MoveNext();
        }
        const double secs = t.elapsed() / 1000.0;
        std::printf("fetch rows %lld\nfetch fetch_s %.3f\nfetch peak_mib %ld\n", rows, secs, bench::peakKiB() / 1024);
        if (bytes == 0 && rows > 0) std::fprintf(stderr, "no values read\n");
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.Description));
        return 1;
    }
    return 0;
}
