// Filling the list selector from a two-column query on a connection of its own: Nulls, duplicate keys, load order, the connection closed after every fill, and failed fills reaching the caller's trap.
#include "SelectorTestKit.h"
#include "TestEnv.h"
#include "platform/ado/Ado.h"
#include <QComboBox>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

struct QueryFill : ::testing::Test {
    testenv::TestDatabase db{QStringLiteral("selector")};
    Kx_AdoSelector s;
    ItemLog log{s};

    void SetUp() override {
        db.psql(QStringLiteral(
            "CREATE TABLE langs (pos int, k int, name text);"
            "INSERT INTO langs VALUES (1, 30, 'plpgsql'), (2, NULL, 'no key'), (3, 10, NULL),"
            " (4, 20, 'sql a'), (5, 20, 'sql b'), (6, 40, ''), (7, 50, 'O''Brien ; x');"));
        s.setConnect(db.connectString());
        s.setSQL(QStringLiteral("SELECT k, name, pos FROM langs ORDER BY pos"));
    }

    // Sessions on the test database other than psql's own; the selector's must be gone
    // once LoadList returns (the server may take a moment to end the backend).
    bool othersGone() {
        const QDeadlineTimer deadline(5000);
        do {
            const QString n = db.psql(QStringLiteral(
                "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()")).trimmed();
            if (n == QStringLiteral("0")) return true;
            QThread::msleep(50);
        } while (!deadline.hasExpired());
        return false;
    }
};

TEST_F(QueryFill, RowsBecomeEntriesInLoadOrderWithNullsAsEmptyText) {
    EXPECT_EQ(s.LoadList(), 0);
    s.SelectItem(QStringLiteral("30"));
    log.events.clear();
    EXPECT_EQ(s.LoadList(), 0);
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_EQ(s.Text(), QStringLiteral("30"));
    EXPECT_EQ(s.list()->currentIndex(), -1);
    EXPECT_EQ(entries(s), (QStringList{QStringLiteral("30=plpgsql"), QStringLiteral("=no key"), QStringLiteral("10="),
                                       QStringLiteral("20=sql a"), QStringLiteral("20=sql b"), QStringLiteral("40="),
                                       QStringLiteral("50=O'Brien ; x")}));
    EXPECT_TRUE(othersGone());

    // Duplicate keys: the first wins; a Null key is the key "".
    log.events.clear();
    s.SelectItem(20);
    EXPECT_EQ(s.Caption(), QStringLiteral("sql a"));
    EXPECT_EQ(log.events, QStringList{QStringLiteral("20|sql a")});
    s.setText(QString());
    EXPECT_EQ(s.Caption(), QStringLiteral("no key"));

    // A field of a recordset selects by its value; a Null field selects nothing.
    ado::Connection c;
    c.Open(db.connectString());
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT 10 AS k, NULL::int AS n"), c);
    s.SelectItem(rs.Fields(0));
    EXPECT_EQ(s.ListIndex(), QStringLiteral("10"));
    s.SelectItem(rs.Fields(1));
    EXPECT_EQ(s.ListIndex(), QString());
    rs.Close();
    c.Close();

    // Every fill reads the server again, on a new connection.
    db.psql(QStringLiteral("DELETE FROM langs WHERE pos > 1"));
    s.LoadList();
    EXPECT_EQ(entries(s), QStringList{QStringLiteral("30=plpgsql")});
    EXPECT_TRUE(othersGone());
}

TEST_F(QueryFill, FailedFillReachesTheCallersTrapAndLeavesTheListEmptied) {
    struct Case { const char* what; QString connect, sql; };
    const std::vector<Case> cases = {
        {"bad query", db.connectString(), QStringLiteral("SELECT k, name FROM no_such_table")},
        {"one column", db.connectString(), QStringLiteral("SELECT k FROM langs ORDER BY pos")},
        {"wrong password", QStringLiteral("DSN=%1;UID=%2;PWD=wrong").arg(db.dsn(), testenv::cluster().su), s.SQL()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.setConnect(db.connectString());
        s.setSQL(QStringLiteral("SELECT k, name FROM langs ORDER BY pos"));
        s.LoadList();
        s.SelectItem(30);
        log.events.clear();

        s.setConnect(c.connect);
        s.setSQL(c.sql);
        ReportCapture capture;
        const bool ok = platform::trap(QStringLiteral("frmCreateFunction, Form_Load"), [&] { s.LoadList(); });
        EXPECT_FALSE(ok);
        ASSERT_EQ(capture.reports.size(), 1u);
        EXPECT_EQ(capture.reports[0].where, QStringLiteral("frmCreateFunction, Form_Load"));
        EXPECT_FALSE(capture.reports[0].description.contains(QStringLiteral("wrong")));   // no password shown
        EXPECT_EQ(s.ListCount(), 0);
        EXPECT_EQ(s.list()->count(), 0);
        EXPECT_EQ(s.Text(), QStringLiteral("30"));   // kept, as after any load
        EXPECT_TRUE(log.events.isEmpty());
        EXPECT_TRUE(othersGone());
    }
}

} // namespace
