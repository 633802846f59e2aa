// Times the table browser on a large database, one process a run: its load to the filled
// tree, a refresh, the first click on one table (its row count, details and children read
// and added), a later click on it, and another table opened with its button. Prints
// "tables KEY VALUE" lines; bench/tables.sh runs it beside psql's \dt and \d+ <that table>,
// each a process of its own.
//   QT_QPA_PLATFORM=offscreen bench_tables "<odbc connection string>" TABLE
#include "HelperObjects.h"
#include "Measure.h"
#include "basGlobal.h"
#include "frmTables.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {
// Nothing in a benchmark may wait for a person: every question gets its first button.
struct FirstButton : ui::Responder {
    ui::Answer message(const ui::MessageRequest& r) override {
        std::fprintf(stderr, "asked: %s\n", qPrintable(r.prompt));
        return ui::vbOK;
    }
    std::optional<QString> input(const ui::InputRequest&) override { return std::nullopt; }
    QString file(const ui::FileRequest&) override { return {}; }
    std::optional<QColor> color(const QColor&) override { return std::nullopt; }
    QString printer(const QStringList&, const QString&) override { return {}; }
};

double ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_tables CONNECT_STRING TABLE\n");
        return 2;
    }
    QApplication app(argc, argv);
    FirstButton responder;
    ui::setResponder(&responder);
    using namespace basGlobal;
    gConnection.setCursorLocation(ado::adUseClient);   // as the logon opens the session
    gConnection.Open(QString::fromLocal8Bit(argv[1]));
    gServerProfile = ServerProfile::read(gConnection);
    gDatasource = QStringLiteral("bench");
    gUsername = ado::connectionStringValue(QString::fromLocal8Bit(argv[1]), QStringLiteral("UID"));
    basSQL::Chk_HelperObjects();

    QElapsedTimer t;
    t.start();
    auto* f = new frmTables();
    f->show();
    QApplication::processEvents();
    const double load = ms(t);
    t.restart();
    f->cmdRefresh_Click();
    QApplication::processEvents();
    const double refresh = ms(t);
    QTreeWidgetItem* root = f->trvBrowser->topLevelItem(0);
    QTreeWidgetItem* table = nullptr;
    for (int i = 0; root && i < root->childCount() && !table; ++i)
        if (root->child(i)->text(0) == QString::fromLocal8Bit(argv[2])) table = root->child(i);
    if (!table) {
        std::fprintf(stderr, "error: no table %s in the tree\n", argv[2]);
        return 1;
    }
    auto click = [&] {
        t.restart();
        f->trvBrowser->setSelectedItem(table);
        f->trvBrowser_NodeClick(table);
        QApplication::processEvents();
        return ms(t);
    };
    const double first = click();
    const double later = click();
    // another table opened with its button: its children read and shown under it
    QTreeWidgetItem* other = root->child(root->childCount() / 3);
    t.restart();
    other->setExpanded(true);
    QApplication::processEvents();
    const double expand = ms(t);
    std::printf("tables count %d\ntables load_ms %.1f\ntables refresh_ms %.1f\ntables first_click_ms %.1f\n"
                "tables later_click_ms %.1f\ntables expand_ms %.1f\ntables peak_mib %ld\n",
                root->childCount(), load, refresh, first, later, expand, bench::peakKiB() / 1024);
    delete f;
    gConnection.Close();
    return 0;
}
