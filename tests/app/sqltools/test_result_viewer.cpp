// The result viewer shows every row of the recordset it is handed, with NULLs empty, server texts kept, and the counter.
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
        EXPECT_EQ(m->data(m->index(1, c)).toString(), QString()) << c;
        EXPECT_TRUE(m->cell(1, c).isNull);
    }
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
