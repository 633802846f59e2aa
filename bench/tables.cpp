// Times the table browser on a large database: its load and refresh to the filled tree, the
// first table click (every table's columns and keys read and added as nodes) and a later
// table click with the node's expansion, beside psql's \dt and \d+ on the same database.
//   QT_QPA_PLATFORM=offscreen bench_tables "<odbc connection string>" [psql args...]
// bench/tables.sh makes the database and runs it.
#include "HelperObjects.h"
#include "Measure.h"
#include "TableQueries.h"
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
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_tables CONNECT_STRING [psql args...]\n");
        return 2;
    }
    QApplication app(argc, argv);
    FirstButton responder;
    ui::setResponder(&responder);
    using namespace basGlobal;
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
    QTreeWidgetItem* root = f->trvBrowser->topLevelItem(0);
    const int tables = root ? root->childCount() : 0;

    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        t.restart();
        f->cmdRefresh_Click();
        QApplication::processEvents();
        best = std::min(best, ms(t));
    }
    std::printf("tables:    %d\n", tables);
    std::printf("load:      %.1f ms (window made, refreshed and shown)\n", load);
    std::printf("refresh:   %.1f ms (best of 3, query to the filled tree)\n", best);

    // The refresh's read and the five child reads alone, to tell the server's and the driver's share from the tree's.
    for (const auto& [name, sql] : {std::pair{"tables", tables::TablesQuery(false)}, std::pair{"columns", tables::ColumnsQuery(false, false)}, std::pair{"checks", tables::ChecksQuery(false)},
                                    std::pair{"foreign keys", tables::ForeignKeysQuery(false)},
                                    std::pair{"primary keys", tables::PrimaryKeysQuery(false)}, std::pair{"uniques", tables::UniquesQuery(false)}}) {
        t.restart();
        ado::Recordset rs;
        rs.Open(sql, gConnection, ado::adOpenStatic, ado::adLockReadOnly);
        const double all = ms(t);
        const long long rows = rs.rowCount();
        rs.Close();
        t.restart();
        ado::Recordset server;
        server.Open(QStringLiteral("SELECT count(*) FROM (") + sql + QStringLiteral(" OFFSET 0) s"), gConnection);   // OFFSET 0: every column computed
        server.Close();
        std::printf("  read %-12s %7.1f ms, %lld rows (%.1f ms of it on the server)\n", name, all, rows, ms(t));
    }

    root = f->trvBrowser->topLevelItem(0);
    QTreeWidgetItem* first = root->child(tables / 2);
    t.restart();
    f->trvBrowser->setSelectedItem(first);
    f->trvBrowser_NodeClick(first);
    QApplication::processEvents();
    std::printf("first click: %.1f ms (children of all tables: %d nodes in the tree)\n", ms(t), f->trvBrowser->Count());

    QTreeWidgetItem* later = root->child(tables / 3);
    t.restart();
    f->trvBrowser->setSelectedItem(later);
    f->trvBrowser_NodeClick(later);
    QApplication::processEvents();
    std::printf("later click: %.1f ms (row count, details, node expanded with %d children)\n", ms(t), later->childCount());

    QTreeWidgetItem* other = root->child(tables / 4);
    t.restart();
    other->setExpanded(true);
    QApplication::processEvents();
    std::printf("expand:    %.1f ms (a table node opened in the tree alone)\n", ms(t));
    std::printf("peak:      %ld MiB\n", bench::peakKiB() / 1024);

    char dt[] = "\\dt";
    char dplus[] = "\\d+";
    std::printf("psql \\dt: ");
    std::fflush(stdout);
    bench::runPsql(dt, argv + 2, argc - 2);
    std::printf("psql \\d+: ");
    std::fflush(stdout);
    bench::runPsql(dplus, argv + 2, argc - 2);
    delete f;
    gConnection.Close();
    return 0;
}
