// Times the text import of 100,000 records of five columns (int, text, numeric, timestamp,
// bool) from one quoted file, beside psql's \copy of the same file into the same table. The
// import logs into a log view laid out as the main window's, as it does in the program.
//   bench_import "<odbc connection string>" [records] -- [psql args...]
#include "ImportRun.h"
#include "ServerProfile.h"
#include "basGlobal.h"
#include "Status.h"
#include "StatusSurface.h"
#include <QApplication>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// The main window's log view as the frame fills it: the whole capped text on every line.
struct ViewSurface : StatusSurface {
    QPlainTextEdit view;
    void showLog(const QString& text, int) override {
        QString shown = text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        view.setPlainText(shown);
    }
    QString panel(int) const override { return {}; }
    void setPanel(int, const QString&) override {}
    void setBusy(bool) override {}
};

long long count(const QString& table) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT count(*) FROM ") + table, basGlobal::gConnection);
    return rs.Fields(0).Value().toLongLong();
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CONNECT [records] [-- psql args...]\n", argv[0]);
        return 2;
    }
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ViewSurface surface;
    basMisc::setStatusSurface(&surface);
    int records = 100000;
    int psqlFrom = argc;
    for (int i = 2; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--") {
            psqlFrom = i + 1;
            break;
        }
        records = QByteArray(argv[i]).toInt();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench_import.csv"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QByteArray out;
        for (int g = 1; g <= records; ++g) {
            out += '"' + QByteArray::number(g) + "\",\"row number " + QByteArray::number(g) + "\",\"" +
                   QByteArray::number(g * 1.25, 'f', 2) + "\",\"2020-01-01 " + QByteArray::number(g % 24).rightJustified(2, '0') +
                   ":" + QByteArray::number(g % 60).rightJustified(2, '0') + ":00\",\"" + (g % 2 ? "true" : "false") + "\"\r\n";
            if (out.size() > (1 << 20)) {
                f.write(out);
                out.clear();
            }
        }
        f.write(out);
    }
    basGlobal::gLogFile = dir.filePath(QStringLiteral("bench.log"));
    try {
        basGlobal::gConnection.Open(QString::fromUtf8(argv[1]));
        basGlobal::gServerProfile = ServerProfile::read(basGlobal::gConnection);
        basGlobal::gConnection.Execute(QStringLiteral(
            "DROP TABLE IF EXISTS bench_import; CREATE TABLE bench_import (id int, label text, amount numeric(12,2), "
            "stamp timestamp, flag bool)"));
        transfer::ImportJob job;
        job.file = path;
        job.table = QStringLiteral("bench_import");
        job.columns = QStringList{"id", "label", "amount", "stamp", "flag"};
        job.format.quote = QLatin1Char('"');
        transfer::ImportRun run(job);
        QElapsedTimer t;
        t.start();
        run.run();
        const double secs = t.elapsed() / 1000.0;
        std::printf("import: %lld records (%lld errors, %lld rows in the table) in %.2f s, %.0f records/s\n",
                    run.imported(), run.errors(), count(QStringLiteral("bench_import")), secs, run.imported() / secs);
        std::printf("log view: %lld characters at the end\n", (long long)basMisc::LogViewText().size());
        if (psqlFrom < argc) {
            basGlobal::gConnection.Execute(QStringLiteral("TRUNCATE bench_import"));
            QStringList args;
            for (int i = psqlFrom; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
            args << QStringLiteral("-c") << QStringLiteral("\\copy bench_import FROM '%1' CSV").arg(path);
            t.restart();
            const int rc = QProcess::execute(QStringLiteral("psql"), args);
            const double copySecs = t.elapsed() / 1000.0;
            const long long rows = count(QStringLiteral("bench_import"));
            std::printf("\\copy:  %lld rows in %.2f s, %.0f rows/s (psql exit %d)\n", rows, copySecs, rows / copySecs, rc);
            std::printf("import runs at 1/%.1f of \\copy's rate\n", secs / copySecs);
        }
        basGlobal::gConnection.Execute(QStringLiteral("DROP TABLE bench_import"));
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.Description));
        return 1;
    }
    return 0;
}
