// The result viewer shows every row of the recordset it is handed, with NULLs empty, server texts kept, and the counter.
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFont>
#include "AppSession.h"
#include "Status.h"
#include "frmSQLOutput.h"
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
frmSQLOutput* show(const QString& sql) {
    ado::Recordset rs;
    rs.Open(sql, basGlobal::gConnection);
    auto* w = new frmSQLOutput();
    w->Display(rs);
    return w;
}
} // namespace

TEST(ResultViewer, ShowsRowsTextsAndCounter) {
    testenv::Session s("viewer_rows");
    s.db.psql("CREATE TABLE r (id int, label text, amount numeric(12,2), stamp timestamp, day date, tm time, f float8);"
              "INSERT INTO r VALUES (1, 'one', 1.50, '2001-12-31 23:59:58.25', '0099-03-04', '07:08:09', 0.1),"
              "(2, NULL, NULL, NULL, NULL, NULL, NULL);");
    std::unique_ptr<frmSQLOutput> w(show(QStringLiteral("SELECT * FROM r ORDER BY id")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL Output - SELECT * FROM r ORDER BY id"));
    EXPECT_TRUE(w->bEditable);
    EXPECT_EQ(w->szTable, QStringLiteral("r"));
    auto* m = w->model;
    ASSERT_EQ(m->rowCount(), 2);
    ASSERT_EQ(m->columnCount(), 7);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("id"));
    EXPECT_EQ(m->headerKey(3), QStringLiteral("C3:135"));
    EXPECT_EQ(m->headerKey(4), QStringLiteral("C4:133"));
    const QStringList first = {"1", "one", "1.50", "2001-12-31 23:59:58.25", "0099-03-04", "07:08:09"};
    for (int c = 0; c < first.size(); ++c) EXPECT_EQ(m->data(m->index(0, c)).toString(), first[c]) << c;
    for (int c = 1; c < 7; ++c) {
        // NULL reads as NULL, in grey italics, apart from an empty text
        EXPECT_EQ(m->data(m->index(1, c)).toString(), QStringLiteral("NULL")) << c;
        EXPECT_TRUE(m->data(m->index(1, c), Qt::FontRole).value<QFont>().italic()) << c;
        EXPECT_FALSE(m->data(m->index(0, c), Qt::FontRole).isValid()) << c;
        EXPECT_TRUE(m->cell(1, c).isNull);
    }
    // numbers to the right, texts to the left
    EXPECT_EQ(m->data(m->index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    EXPECT_EQ(m->data(m->index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::TextAlignmentRole).isValid());
    // a column is as wide as its time stamps, and the rows have the keys
    const QFontMetrics fm(w->lvData->font());
    EXPECT_GE(w->lvData->columnWidth(3), fm.horizontalAdvance(QStringLiteral("2001-12-31 23:59:58.25")));
    EXPECT_TRUE(w->lvData->hasFocus() || QApplication::focusWidget() == nullptr || w->focusWidget() == w->lvData);
    EXPECT_EQ(w->lblInfo->text(), QStringLiteral("Record 1 of 2"));
    w->lvData->selectRow(1);
    EXPECT_EQ(w->lblInfo->text(), QStringLiteral("Record 2 of 2"));
    EXPECT_TRUE(basMisc::LogViewText().contains(QStringLiteral("Loading Form: frmSQLOutput")));
}

TEST(ResultViewer, EmptyAndNotEditableResults) {
    testenv::Session s("viewer_empty");
    s.db.psql("CREATE TABLE e (a int);");
    std::unique_ptr<frmSQLOutput> w(show(QStringLiteral("SELECT * FROM e")));
    EXPECT_EQ(w->model->rowCount(), 0);
    EXPECT_EQ(w->lblInfo->text(), QStringLiteral("Record 0 of 0"));
    EXPECT_TRUE(w->cmdAdd->isEnabled());
    EXPECT_TRUE(w->cmdEdit->isEnabled());

    std::unique_ptr<frmSQLOutput> j(show(QStringLiteral("SELECT 1 AS one, 'x' AS two")));
    EXPECT_FALSE(j->bEditable);
    EXPECT_FALSE(j->cmdAdd->isEnabled());
    EXPECT_FALSE(j->cmdEdit->isEnabled());
    EXPECT_FALSE(j->cmdDelete->isEnabled());
    EXPECT_EQ(j->model->rowCount(), 1);
}

TEST(ResultViewer, KeepsTheRecordsetButNeverClosesIt) {
    testenv::Session s("viewer_release");
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT generate_series(1, 10) AS n"), basGlobal::gConnection);
    auto* w = new frmSQLOutput();
    {
        ado::Recordset callers = rs;
        w->Display(callers);
    }
    // The caller's reference is gone; the viewer still reads its own.
    EXPECT_EQ(w->model->rowCount(), 10);
    EXPECT_EQ(w->model->data(w->model->index(9, 0)).toString(), QStringLiteral("10"));
    w->close();   // deletes itself
    EXPECT_TRUE(rs.IsOpen());
}

namespace {
// As the SQL window opens its SELECT: a server cursor, read as the viewer takes the rows.
frmSQLOutput* showStreamed(const QString& sql) {
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseServer);
    rs.Open(sql, basGlobal::gConnection);
    auto* w = new frmSQLOutput();
    w->Display(rs);
    return w;
}
bool allArrived(frmSQLOutput* w) {
    QElapsedTimer t;
    t.start();
    while (w->model->moreRows() && t.elapsed() < 60000) QApplication::processEvents();
    return !w->model->moreRows();
}
} // namespace

TEST(ResultViewer, ALargeResultShowsItsFirstRowsAtOnceAndGrowsToTheWhole) {
    testenv::Session s("viewer_grows");
    std::unique_ptr<frmSQLOutput> w(showStreamed(QStringLiteral("SELECT g, 'row ' || g AS label FROM generate_series(1, 200000) g")));
    const int first = w->model->rowCount();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 200000);
    EXPECT_EQ(w->lblInfo->text(), QStringLiteral("Record 1 of %1+").arg(first));
    EXPECT_EQ(w->model->cell(first - 1, 1).text, QStringLiteral("row %1").arg(first));
    ASSERT_TRUE(allArrived(w.get()));
    EXPECT_EQ(w->model->rowCount(), 200000);
    EXPECT_EQ(w->model->cell(199999, 0).text, QStringLiteral("200000"));
    EXPECT_EQ(w->lblInfo->text(), QStringLiteral("Record 1 of 200000"));
    // the driver's cursor and its transaction are gone once the last row is in
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM pg_stat_activity WHERE state LIKE 'idle in transaction%' "
                        "AND datname = current_database()"),
              QStringLiteral("0"));
}

TEST(ResultViewer, TheRowEditorWorksOnTheWholeResultWhileRowsStillArrive) {
    testenv::Session s("viewer_grows_edit");
    // the first row has a twin at the very end, far beyond the rows read at first
    s.db.psql("CREATE TABLE big (n int, label text); INSERT INTO big SELECT g, 'row ' || g FROM generate_series(1, 150000) g;"
              "INSERT INTO big VALUES (1, 'row 1')");
    std::unique_ptr<frmSQLOutput> w(showStreamed(QStringLiteral("SELECT * FROM big")));
    ASSERT_TRUE(w->bEditable);
    ASSERT_TRUE(w->model->moreRows());
    testenv::ScriptedResponder ask;
    ask.answers = {ui::vbYes, ui::vbYes};
    w->lvData->selectRow(0);
    w->cmdDelete_Click();
    ASSERT_EQ(ask.messages.size(), 2u);
    EXPECT_EQ(ask.messages[1].title, QStringLiteral("Delete Multiple Records"));
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM big WHERE n = 1"), QStringLiteral("0"));
    // both twins left the list, and every other row is in it
    EXPECT_FALSE(w->model->moreRows());
    EXPECT_EQ(w->model->rowCount(), 149999);
    EXPECT_EQ(w->model->cell(0, 0).text, QStringLiteral("2"));
}
