// Times a SELECT from the SQL window's Execute to the first rows painted in the result viewer,
// then to the last row in the grid and a scroll to it, offscreen, and reports the process's
// peak memory: "viewer first_paint_s", "viewer all_rows_s", "viewer scroll_ms",
// "viewer peak_mib". bench/fetch.sh runs it beside psql, each as a process of its own.
//   QT_QPA_PLATFORM=offscreen bench_viewer "<odbc connection string>" "<query>"
// On the demo cluster of scripts/run, with bench_rows made by bench/fetch.sh:
//   cs="Driver=PostgreSQL;Server=127.0.0.1;Port=$port;Database=corvane_demo;UID=corvane_demo;PWD=..."
//   ODBCSYSINI=$demo/odbc build/bin/bench_viewer "$cs" "SELECT * FROM bench_rows"
#include "Measure.h"
#include "basGlobal.h"
#include "frmSQL.h"
#include "frmSQLOutput.h"
#include "platform/forms/Forms.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <cstdio>

namespace {

// Counts paints of any result grid.
class PaintWatch : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->parent() && qobject_cast<QTableView*>(o->parent())) ++paints;
        return false;
    }
};

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CONNECT QUERY\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    PaintWatch watch;
    app.installEventFilter(&watch);
    try {
        basGlobal::gConnection.setCursorLocation(ado::adUseClient);   // as the logon opens the session
        basGlobal::gConnection.Open(QString::fromUtf8(argv[1]));
        basGlobal::gServerProfile = ServerProfile::read(basGlobal::gConnection);
        auto* w = new frmSQL();
        forms::Load(w);
        w->setSQLText(QString::fromUtf8(argv[2]));
        QElapsedTimer t;
        t.start();
        w->cmdExecute_Click();
        frmSQLOutput* v = nullptr;
        for (QWidget* f : forms::Forms())
            if (auto* o = qobject_cast<frmSQLOutput*>(f)) v = o;
        if (!v) {
            std::fprintf(stderr, "error: no result viewer opened\n");
            return 1;
        }
        if (!waitFor([&] { return watch.paints > 0; }, 60000)) {
            std::fprintf(stderr, "error: the grid was never painted\n");
            return 1;
        }
        const double first = t.elapsed() / 1000.0;
        // the rest arrives while the event loop runs
        waitFor([&] { return !v->model->moreRows(); }, 600000);
        const double all = t.elapsed() / 1000.0;
        const int before = watch.paints;
        QElapsedTimer s;
        s.start();
        v->lvData->scrollToBottom();
        v->lvData->selectRow(v->model->rowCount() - 1);
        waitFor([&] { return watch.paints > before; }, 10000);
        const double scroll = s.nsecsElapsed() / 1e6;
        if (v->lvData->verticalScrollBar()->value() != v->lvData->verticalScrollBar()->maximum())
            std::fprintf(stderr, "error: not at the last row after the scroll\n");
        std::printf("viewer rows %d\nviewer first_paint_s %.3f\nviewer all_rows_s %.3f\nviewer scroll_ms %.1f\n"
                    "viewer peak_mib %ld\n",
                    v->model->rowCount(), first, all, scroll, bench::peakKiB() / 1024);
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.Description));
        return 1;
    }
    return 0;
}
