// Large forward-only, read-only results are read as they are walked: memory stays bounded,
// every row comes in order, MoveFirst and whole-result access read the statement again, and
// errors and a closed connection mid-way are raised, not crashed on.
#include "platform/ado/Ado.h"
#include "TestEnv.h"
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

long peakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

struct Streaming : ::testing::Test {
    testenv::TestDatabase db{"streaming"};
    ado::Connection c;
    void SetUp() override { c.Open(db.connectString()); }
    ado::Recordset open(const QString& sql) {
        ado::Recordset rs;
        rs.Open(sql, c, ado::adOpenForwardOnly, ado::adLockReadOnly);
        return rs;
    }
};

// 250,000 rows of a kilobyte each: some 250 MB if held whole.
const QString kWide = QStringLiteral("SELECT g, repeat('x', 1000) || g AS wide FROM generate_series(1, 250000) g");

} // namespace

TEST_F(Streaming, AWalkKeepsMemoryBoundedAndGetsEveryRow) {
    const long before = peakMiB();
    ado::Recordset rs = open(kWide);
    long long n = 0;
    bool inOrder = true;
    const ado::Field g = rs.Fields(0), wide = rs.Fields(1);
    while (!rs.EOF_()) {
        ++n;
        inOrder = inOrder && g.Value().toLongLong() == n && wide.Text().size() == 1000 + QString::number(n).size();
        rs.MoveNext();
    }
    EXPECT_EQ(n, 250000);
    EXPECT_TRUE(inOrder);
    EXPECT_LT(peakMiB() - before, 100);
    EXPECT_THROW(rs.MoveNext(), platform::Error);  // past the end
}

TEST_F(Streaming, MoveFirstAndWholeResultAccessReadAgain) {
    ado::Recordset rs = open(kWide);
    rs.Move(100000);
    EXPECT_EQ(rs.Fields(0).Value().toLongLong(), 100001);
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields(0).Value().toLongLong(), 1);
    rs.Move(150000);
    // the viewer's kind of access: every row at hand
    EXPECT_EQ(rs.rowCount(), 250000);
    EXPECT_EQ(rs.cellText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(rs.Fields(0).Value().toLongLong(), 150001);  // the position is kept
    rs.MovePrevious();
    EXPECT_EQ(rs.Fields(0).Value().toLongLong(), 150000);
}

// An error in a row past the first window is raised by the move that meets it; the
// connection stays usable and the recordset ends there.
TEST_F(Streaming, AnErrorMidWalkIsRaisedAndTheConnectionStaysUsable) {
    ado::Recordset rs = open(QStringLiteral("SELECT 1 / (g - 150000) FROM generate_series(1, 200000) g"));
    long long n = 0;
    bool raised = false;
    try {
        while (!rs.EOF_()) {
            ++n;
            rs.MoveNext();
        }
    } catch (const platform::Error&) {
        raised = true;
    }
    EXPECT_TRUE(raised);
    EXPECT_LT(n, 150000);
    EXPECT_TRUE(rs.EOF_());
    c.Execute(QStringLiteral("CREATE TABLE after_error (x int)"));
    EXPECT_EQ(db.psql("SELECT count(*) FROM pg_class WHERE relname = 'after_error'"), "1");
}

TEST_F(Streaming, ClosingTheConnectionMidWalkRaisesOnTheNextRead) {
    ado::Recordset whole = open(kWide);
    ado::Recordset rs = open(kWide);
    c.Close();
    EXPECT_THROW(whole.rowCount(), platform::Error);
    bool raised = false;
    try {
        while (!rs.EOF_()) rs.MoveNext();
    } catch (const platform::Error&) {
        raised = true;
    }
    EXPECT_TRUE(raised);
}

// A statement run while a result is being read is committed once the result ends.
TEST_F(Streaming, StatementsBesideAnOpenResultAreKept) {
    {
        ado::Recordset rs = open(kWide);
        rs.Move(1000);
        c.Execute(QStringLiteral("CREATE TABLE beside (x int)"));
        EXPECT_EQ(rs.Fields(0).Value().toLongLong(), 1001);
        rs.Close();
    }
    EXPECT_EQ(db.psql("SELECT count(*) FROM pg_class WHERE relname = 'beside'"), "1");
}

TEST_F(Streaming, AViewGrowsTheBufferAsItAsksAndKeepsEveryRowRead) {
    ado::Recordset rs = open(QStringLiteral("SELECT g FROM generate_series(1, 150000) g"));
    // Open reads the first window only; a viewer asks for more without moving the cursor.
    const long long first = rs.rowsFetched();
    ASSERT_GT(first, 0);
    ASSERT_LT(first, 150000);
    EXPECT_TRUE(rs.moreRows());
    EXPECT_EQ(rs.cellText(first - 1, 0), QString::number(first));
    long long read = first;
    while (rs.moreRows()) {
        const long long came = rs.fetchMore(10000);
        EXPECT_LE(came, 10000 + 1024);   // a driver block may round it up
        read += came;
        EXPECT_EQ(rs.rowsFetched(), read);
    }
    EXPECT_EQ(read, 150000);
    // the first rows are still there, and the last came in order
    EXPECT_EQ(rs.cellText(0, 0), "1");
    EXPECT_EQ(rs.cellText(149999, 0), "150000");
    EXPECT_EQ(rs.fetchMore(10), 0);
    // A statement run beside it meanwhile and after it finds the session usable.
    EXPECT_EQ(c.Execute("SELECT 1"), -1);
}

TEST_F(Streaming, AClientCursorTakesTheWholeResultAtOpen) {
    c.setCursorLocation(ado::adUseClient);
    ado::Recordset rs = open(QStringLiteral("SELECT g FROM generate_series(1, 100000) g"));
    EXPECT_FALSE(rs.moreRows());
    EXPECT_EQ(rs.rowsFetched(), 100000);
    // a recordset may ask for the server's cursor on such a connection
    ado::Recordset server;
    server.setCursorLocation(ado::adUseServer);
    server.Open(QStringLiteral("SELECT g FROM generate_series(1, 100000) g"), c);
    EXPECT_TRUE(server.moreRows());
    EXPECT_THROW(server.setCursorLocation(ado::adUseClient), platform::Error);   // not while open
}
