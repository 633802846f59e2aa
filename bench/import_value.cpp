// Times the text import of one record holding one large value (10 MB and 40 MB by default)
// and tells the process's peak memory: the statement is logged and shown as it is in the
// program, with a log view laid out as the main window's.
//   bench_import_value "<odbc connection string>" [megabytes...]
#include "ImportRun.h"
#include "Measure.h"
#include "ServerProfile.h"
#include "Status.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Both text boxes take the whole text at every call, so the cost of laying out a value of many
// megabytes falls inside the timed run. Panel indexes are used unchecked and must stay within 0 to
// 4.
struct ViewSurface : StatusSurface {
    QPlainTextEdit view, sql;
    QString panels[5];
    void showLog(const QString& text, int) override { view.setPlainText(text); }
    QString panel(int i) const override { return panels[i]; }
    void setPanel(int i, const QString& t) override { panels[i] = t; }
    void setBusy(bool) override {}
    void setSQLView(const QString& t) override { sql.setPlainText(t); }
};
} // namespace

// Each size goes through a full round: write the CSV file, recreate the table, import, then ask
// the server how many characters arrived. The connection, the log file name and the status surface
// are globals that have to be set before the first ImportRun.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CONNECT [megabytes...]\n", argv[0]);
        return 2;
    }
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ViewSurface surface;
    basMisc::setStatusSurface(&surface);
    QList<int> sizes;
    for (int i = 2; i < argc; ++i) sizes << QByteArray(argv[i]).toInt();
    // An argument that is not a number reads as 0 and gives an empty value, not the default sizes.
    if (sizes.isEmpty()) sizes = {10, 40};
    QTemporaryDir dir;
    basGlobal::gLogFile = dir.filePath(QStringLiteral("bench.log"));
    basGlobal::gLogging = true;
    try {
        basGlobal::gConnection.Open(QString::fromUtf8(argv[1]));
        basGlobal::gServerProfile = ServerProfile::read(basGlobal::gConnection);
        for (const int mb : sizes) {
            const QString path = dir.filePath(QStringLiteral("value.csv"));
            {
                // The block closes the file, and so flushes it, before the import opens it.
                // WriteOnly truncates, so a small value written after a large one keeps no old
                // tail.
                QFile f(path);
                f.open(QIODevice::WriteOnly);
                f.write("\"1\",\"");
                const QByteArray line(1024, 'v');
                // A size of 10 writes 10240 blocks of 1024 bytes, a value of 10485760 characters.
                for (int k = 0; k < mb * 1024; ++k) f.write(line);
                f.write("\"\r\n");
            }
            // A new table each round leaves a single row for the length query below to find.
            basGlobal::gConnection.Execute(
                QStringLiteral("DROP TABLE IF EXISTS bench_value; CREATE TABLE bench_value (id int, body text)"));
            transfer::ImportJob job;
            job.file = path;
            job.table = QStringLiteral("bench_value");
            job.columns = QStringList{"id", "body"};
            job.format.quote = QLatin1Char('"');
            transfer::ImportRun run(job);
            QElapsedTimer t;
            // The time covers the import and the length query, but not writing the file or
            // creating the table.
            t.start();
            run.run();
            ado::Recordset rs;
            rs.Open(QStringLiteral("SELECT pg_catalog.length(body) FROM bench_value"), basGlobal::gConnection);
            // The peak belongs to the process and does not fall again, so sizes should be given in
            // rising order for each figure to tell about its own value.
            std::printf("%d MB value: %lld imported, %lld errors, %s characters stored, %.2f s, peak %ld MiB so far\n", mb,
                        run.imported(), run.errors(), qPrintable(rs.Fields(0).Text()), t.elapsed() / 1000.0,
                        bench::peakKiB() / 1024);
            QFile::remove(basGlobal::gLogFile);
        }
        basGlobal::gConnection.Execute(QStringLiteral("DROP TABLE bench_value"));
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.Description));
        return 1;
    }
    return 0;
}
