// Times the table browser on a large database: its load and refresh to the filled tree, the
// first click and the first expansion of table nodes (each reading that table's children), and
// a later click and expansion, beside psql's \dt and \d+ on the same database.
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
#include <QHash>
#include <algorithm>
#include <vector>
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

// One statement read into a static cursor, as the browser reads it.
double readAlone(const QString& sql) {
    QElapsedTimer t;
    t.start();
    ado::Recordset rs;
    rs.Open(sql, basGlobal::gConnection, ado::adOpenStatic, ado::adLockReadOnly);
    rs.Close();
    return ms(t);
}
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
    QTreeWidgetItem* root = f->trvBrowser->topLevelItem(0);
    const int tables = root ? root->childCount() : 0;
    const int count = tables;   // the script names them t1 .. tN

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

    std::printf("  read tables   %7.1f ms\n", readAlone(tables::TablesQuery(false)));

    // Twenty tables with a primary key, a check and a foreign key, first clicked; twenty with a
    // primary key, first opened with their button; each its first time since the refresh.
    root = f->trvBrowser->topLevelItem(0);
    QHash<QString, QTreeWidgetItem*> byName;
    for (int i = 0; i < root->childCount(); ++i) byName.insert(root->child(i)->text(0), root->child(i));
    auto table = [&](int i) { return byName.value(QStringLiteral("t%1").arg(i), nullptr); };
    std::vector<double> clicks, expands;
    QTreeWidgetItem *clicked = nullptr, *expanded = nullptr;
    for (int k = 1; k <= 20; ++k) {
        const int i = std::max(4, int((long long)k * count / 20) / 4 * 4);
        if (QTreeWidgetItem* n = table(i)) {
            t.restart();
            f->trvBrowser->setSelectedItem(n);
            f->trvBrowser_NodeClick(n);
            QApplication::processEvents();
            clicks.push_back(ms(t));
            clicked = n;
        }
        if (QTreeWidgetItem* n = table(i - 1)) {
            t.restart();
            n->setExpanded(true);
            QApplication::processEvents();
            expands.push_back(ms(t));
            expanded = n;
        }
    }
    auto report = [](const char* what, std::vector<double> v, const char* note) {
        if (v.empty()) return;
        std::sort(v.begin(), v.end());
        std::printf("%s median %.1f ms, max %.1f ms over %zu tables (%s)\n", what, v[v.size() / 2], v.back(), v.size(), note);
    };
    report("first click: ", clicks, "row count, details, the table's children read and added");
    report("first expand:", expands, "the table's children read and added");
    if (clicked) {
        QApplication::processEvents();
        t.restart();
        f->trvBrowser_NodeClick(clicked);
        QApplication::processEvents();
        std::printf("later click:  %.1f ms (row count and details, %d children kept)\n", ms(t), clicked->childCount());
        // the five reads of that table alone
        const quint32 oid = KeyedTree::Key(clicked).mid(2).toUInt();
        const QString name = clicked->text(0);
        std::printf("  its reads: columns %.1f, checks %.1f, foreign keys %.1f, primary keys %.1f, uniques %.1f ms\n",
                    readAlone(tables::TableColumnsQuery(oid, false)), readAlone(tables::TableChecksQuery(oid)),
                    readAlone(tables::TableForeignKeysQuery(oid)), readAlone(tables::TablePrimaryKeysQuery(oid, name)),
                    readAlone(tables::TableUniquesQuery(oid, name)));
    }
    if (expanded) {
        expanded->setExpanded(false);
        QApplication::processEvents();
        t.restart();
        expanded->setExpanded(true);
        QApplication::processEvents();
        std::printf("later expand: %.1f ms (a table node opened again, nothing read)\n", ms(t));
    }
    std::printf("nodes:     %d in the tree\n", f->trvBrowser->Count());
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
