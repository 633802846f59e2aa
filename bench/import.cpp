// The text import as one job of its own process, for bench/import.sh to time beside psql:
//   bench_import make FILE RECORDS      writes RECORDS quoted records of five columns (int,
//                                       text, numeric, timestamp, bool) to FILE
//   bench_import run CONNECT FILE       connects, (re)creates the table bench_import and
//                                       imports FILE into it through the import run
//   bench_import into CONNECT FILE TABLE COLUMN...   imports FILE into an existing table
// The import logs into a log view laid out as the main window's, as it does in the program.
#include "ImportRun.h"
#include "ServerProfile.h"
#include "Status.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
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

int make(const QString& path, int records) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    QByteArray out;
    for (int g = 1; g <= records; ++g) {
        out += '"' + QByteArray::number(g) + "\",\"row number " + QByteArray::number(g) + "\",\"" +
               QByteArray::number(g * 1.25, 'f', 2) + "\",\"2020-01-01 " + QByteArray::number(g % 24).rightJustified(2, '0') + ":" +
               QByteArray::number(g % 60).rightJustified(2, '0') + ":00\",\"" + (g % 2 ? "true" : "false") + "\"\r\n";
        if (out.size() > (1 << 20)) {
            f.write(out);
            out.clear();
        }
    }
    f.write(out);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == "make") return make(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    const bool into = argc >= 6 && QByteArray(argv[1]) == "into";
    if (!into && (argc != 4 || QByteArray(argv[1]) != "run")) {
        std::fprintf(stderr, "usage: %s make FILE RECORDS | run CONNECT FILE | into CONNECT FILE TABLE COLUMN...\n", argv[0]);
        return 2;
    }
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ViewSurface surface;
    basMisc::setStatusSurface(&surface);
    QTemporaryDir dir;
    basGlobal::gLogFile = dir.filePath(QStringLiteral("bench.log"));
    try {
        basGlobal::gConnection.Open(QString::fromUtf8(argv[2]));
        basGlobal::gServerProfile = ServerProfile::read(basGlobal::gConnection);
        transfer::ImportJob job;
        job.file = QString::fromLocal8Bit(argv[3]);
        if (into) {
            job.table = QString::fromLocal8Bit(argv[4]);
            for (int i = 5; i < argc; ++i) job.columns << QString::fromLocal8Bit(argv[i]);
        } else {
            basGlobal::gConnection.Execute(QStringLiteral(
                "DROP TABLE IF EXISTS bench_import; CREATE TABLE bench_import (id int, label text, amount numeric(12,2), "
                "stamp timestamp, flag bool)"));
            job.table = QStringLiteral("bench_import");
            job.columns = QStringList{"id", "label", "amount", "stamp", "flag"};
        }
        job.format.quote = QLatin1Char('"');
        transfer::ImportRun run(job);
        run.run();
        if (run.errors()) {
            std::fprintf(stderr, "error: %lld records refused\n", run.errors());
            return 1;
        }
        std::printf("%lld\n", run.imported());
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.Description));
        return 1;
    }
    return 0;
}
