// Recordsets on the real server: every common type and NULL, navigation on every cursor,
// names ignoring case, long and non-ASCII values, and statements that return no rows.
#include "platform/ado/Ado.h"
#include "TestEnv.h"
#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace {
// Each test starts with a new database holding the same two rows, one filled and one mostly NULL.
// The connection is declared last so that it is destroyed before the database.
struct Typed : ::testing::Test {
    testenv::TestDatabase db{"types"};
    ado::Connection c;
    void SetUp() override {
        // The second row has empty text in tx and false in b, where the other columns are NULL, so
        // that tests can tell an empty or false value from a missing one. The oid 4000000000
        // doesn't fit a signed 32-bit integer.
        db.psql("CREATE TABLE t (i2 int2, i4 int4, i8 int8, num numeric(12,4), f4 float4, f8 float8, tx text,"
                " vc varchar(20), b bool, d date, tm time, ts timestamp, by bytea, o oid);"
                "INSERT INTO t VALUES (-2, 40000, 9000000000, 12345678.1234, 1.5, 2.25, 'text ''q'' \\ é€', 'vc',"
                " true, '2024-02-29', '13:14:15', '1999-12-31 23:59:58.5', '\\x00ff41', 4000000000);"
                "INSERT INTO t VALUES (NULL, NULL, NULL, NULL, NULL, NULL, '', NULL, false, NULL, NULL, NULL, NULL, NULL);");
        c.Open(db.connectString());
    }
};
}

TEST_F(Typed, ValuesTypesAndNulls) {
    ado::Recordset rs;
    // The filled row has to come first, as the expectations below are checked in that order.
    rs.Open("SELECT * FROM t ORDER BY i2 NULLS LAST", c);
    ASSERT_EQ(rs.FieldCount(), 14);
    struct Expect { const char* name; int type; QVariant value; };
    // The numeric is expected as text, which keeps every digit. The oid reports an integer type
    // but needs a 64-bit value. The byte array is given its length because its first byte is zero
    // and would otherwise end it.
    const Expect row1[] = {
        {"i2", ado::adSmallInt, -2}, {"i4", ado::adInteger, 40000}, {"i8", ado::adBigInt, qlonglong(9000000000)},
        {"num", ado::adNumeric, QString("12345678.1234")}, {"f4", ado::adSingle, 1.5}, {"f8", ado::adDouble, 2.25},
        {"tx", ado::adLongVarChar, QString::fromUtf8("text 'q' \\ é€")}, {"vc", ado::adVarChar, QString("vc")},
        // dates and times as the server's text, which holds what QDate cannot (BC, infinity)
        {"d", ado::adDBDate, QString("2024-02-29")}, {"tm", ado::adDBTime, QString("13:14:15")},
        {"ts", ado::adDBTimeStamp, QString("1999-12-31 23:59:58.5")},
        {"by", ado::adLongVarBinary, QByteArray("\x00\xff\x41", 3)},
        {"o", ado::adInteger, qlonglong(4000000000)},
    };
    for (const auto& e : row1) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(rs.Fields(e.name).Type(), e.type);
        EXPECT_EQ(rs.Fields(e.name).Value(), e.value) << rs.Fields(e.name).Text().toStdString();
    }
    EXPECT_TRUE(rs.Fields("b").Value().toBool());
    EXPECT_EQ(rs.Fields("NUM").Text(), "12345678.1234");
    EXPECT_EQ(rs.Fields("vc").ActualSize(), 2);
    rs.MoveNext();
    // A NULL field yields an invalid QVariant, not a zero or an empty value; tx and b are left out
    // because they hold real values in this row.
    for (const char* n : {"i2", "i4", "i8", "num", "f4", "f8", "vc", "d", "tm", "ts", "by", "o"}) {
        EXPECT_TRUE(rs.Fields(n).IsNull()) << n;
        EXPECT_FALSE(rs.Fields(n).Value().isValid()) << n;
    }
    // NULL is not the empty text
    EXPECT_FALSE(rs.Fields("tx").IsNull());
    EXPECT_EQ(rs.Fields("tx").Value(), QString(""));
    EXPECT_FALSE(rs.Fields("b").Value().toBool());
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    // Past the last row there is no current row to read, so this throws even though the column
    // exists; the next line throws for the name alone.
    EXPECT_THROW(rs.Fields(0).Value(), platform::Error);
    EXPECT_THROW(rs.Fields("nope"), platform::Error);
}

TEST_F(Typed, ReadOnlyResultsAreDescribedAsUpdatableOnesAre) {
    // Read-only results are described from the result alone, updatable ones through the
    // driver's catalogue reads: both give the same types, sizes and scales.
    db.psql("CREATE DOMAIN short AS varchar(5); CREATE TABLE w (tz timestamptz, t0 time(0), s0 timestamp(0), iv interval,"
            " ds interval day to second, dom short, vx varchar, ch char(3), nm name, js json, id uuid, ttz timetz, n numeric,"
            " PRIMARY KEY (id)); CREATE VIEW wv AS SELECT * FROM w");
    // A table without a key, one with a primary key and a view over it are each opened twice with
    // the same cursor type, so only the lock type differs.
    for (const char* from : {"t", "w", "wv"}) {
        SCOPED_TRACE(from);
        ado::Recordset ro, up;
        ro.Open(QStringLiteral("SELECT * FROM %1").arg(from), c, ado::adOpenStatic, ado::adLockReadOnly);
        up.Open(QStringLiteral("SELECT * FROM %1").arg(from), c, ado::adOpenStatic, ado::adLockOptimistic);
        // The loop indexes both recordsets by the same number, so a different field count must
        // stop the test here.
        ASSERT_EQ(ro.FieldCount(), up.FieldCount());
        for (int i = 0; i < ro.FieldCount(); ++i) {
            SCOPED_TRACE(ro.Fields(i).Name().toStdString());
            EXPECT_EQ(ro.Fields(i).Type(), up.Fields(i).Type());
            EXPECT_EQ(ro.Fields(i).DefinedSize(), up.Fields(i).DefinedSize());
            EXPECT_EQ(ro.Fields(i).NumericScale(), up.Fields(i).NumericScale());
        }
    }
}

TEST_F(Typed, NavigationOnEveryCursorType) {
    db.psql("CREATE TABLE n AS SELECT g AS id FROM generate_series(1, 5) g");
    // All cursor types share one table, so each pass has to leave it with ids 1 to 5 for the next.
    for (int cursor : {ado::adOpenForwardOnly, ado::adOpenStatic, ado::adOpenKeyset, ado::adOpenDynamic}) {
        SCOPED_TRACE(cursor);
        ado::Recordset rs;
        rs.Open("SELECT id FROM n ORDER BY id", c, cursor, ado::adLockReadOnly);
        EXPECT_FALSE(rs.BOF());
        int sum = 0;
        // The ids add up to 1+2+3+4+5 = 15, so a single skipped or repeated row shows in the sum.
        while (!rs.EOF_()) { sum += rs.Fields(0).Value().toInt(); rs.MoveNext(); }
        EXPECT_EQ(sum, 15);
        EXPECT_EQ(rs.AbsolutePosition(), ado::adPosEOF);
        rs.MoveFirst();  // after a forward-only walk too
        EXPECT_EQ(rs.Fields("ID").Value().toInt(), 1);
        rs.Move(3);
        EXPECT_EQ(rs.Fields(0).Value().toInt(), 4);
        // Positions count from 1: Move(3) from the first row reaches the fourth.
        EXPECT_EQ(rs.AbsolutePosition(), 4);
        rs.MovePrevious();
        EXPECT_EQ(rs.Fields(0).Value().toInt(), 3);
        rs.MoveLast();
        EXPECT_EQ(rs.Fields(0).Value().toInt(), 5);
        // Moving ten rows on from the last of five stops at the end and doesn't throw, and the
        // record count can still be read there.
        rs.Move(10);
        EXPECT_TRUE(rs.EOF_());
        EXPECT_EQ(rs.RecordCount(), 5);
        EXPECT_EQ(rs.Source(), "SELECT id FROM n ORDER BY id");
        // The row is added outside this connection; Requery must run the same source again to see
        // it.
        db.psql("INSERT INTO n VALUES (6)");
        rs.Requery();
        EXPECT_EQ(rs.RecordCount(), 6);
        // Puts the table back to five rows, or the sum and the count would fail for the next
        // cursor type.
        db.psql("DELETE FROM n WHERE id = 6");
        rs.Close();
        EXPECT_EQ(rs.State(), ado::adStateClosed);
        EXPECT_THROW(rs.MoveFirst(), platform::Error);
    }
}

TEST_F(Typed, EmptyResultsAndStatementsWithoutRows) {
    ado::Recordset rs;
    // A query that finds nothing still opens: BOF and EOF are both true, and the fields are
    // described without any row.
    rs.Open("SELECT * FROM t WHERE false", c);
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_TRUE(rs.BOF());
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(rs.FieldCount(), 14);
    rs.Close();
    ado::Recordset none;
    none.Open("CREATE TABLE made_by_recordset (x int)", c);
    // A statement with no result set leaves the recordset closed without an error, yet it has run,
    // as the catalogue check shows.
    EXPECT_EQ(none.State(), ado::adStateClosed);
    EXPECT_EQ(db.psql("SELECT count(*) FROM pg_class WHERE relname = 'made_by_recordset'"), "1");
    // lower-case names come back, found by any case
    ado::Recordset cnt;
    // The server folds the unquoted alias to lower case, so both spellings below rely on the
    // lookup ignoring case.
    cnt.Open("SELECT count(*) AS Records FROM t", c);
    EXPECT_EQ(cnt.Fields("Records").Type(), ado::adBigInt);
    EXPECT_EQ(cnt.Fields("RECORDS").Value().toLongLong(), 2);
}

TEST_F(Typed, LongValuesArriveWhole) {
    // Each body is 18000 characters but 27000 bytes in UTF-8, so a mix-up of the two lengths would
    // show. Each blob is 60000 bytes with every other one zero, so reading it as zero-terminated
    // text would cut it short.
    db.psql("CREATE TABLE big (id int, body text, blob bytea);"
            "INSERT INTO big SELECT g, repeat('é' || g::text, 9000), decode(repeat('00ff', 30000), 'hex') FROM generate_series(1, 3) g");
    ado::Recordset rs;
    rs.Open("SELECT * FROM big ORDER BY id", c);
    int rows = 0;
    while (!rs.EOF_()) {
        ++rows;
        // The row counter doubles as the id, which works because the rows come ordered by id from
        // 1.
        const QString expected = QString(QString::fromUtf8("é") + QString::number(rows)).repeated(9000);
        EXPECT_EQ(rs.Fields("body").Value().toString(), expected);
        EXPECT_EQ(rs.Fields("blob").Value().toByteArray().size(), 60000);
        rs.MoveNext();
    }
    EXPECT_EQ(rows, 3);
}

// Results are read through a cursor; what a SELECT changes must still be committed at once.
TEST_F(Typed, ASelectThatChangesDataIsCommitted) {
    db.psql("CREATE TABLE side (x int);"
            "CREATE FUNCTION add_side() RETURNS int LANGUAGE sql AS 'INSERT INTO side VALUES (1) RETURNING x';");
    ado::Recordset rs;
    rs.Open("SELECT add_side()", c);
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 1);
    // Checked while the recordset is still open: the commit can't wait for Close, as psql sees
    // only committed rows.
    EXPECT_EQ(db.psql("SELECT count(*) FROM side"), "1");
    rs.Close();
    c.Execute("INSERT INTO side VALUES (2)");
    EXPECT_EQ(db.psql("SELECT count(*) FROM side"), "2");
}

// An error that strikes while rows are being read leaves the connection usable.
TEST_F(Typed, AnErrorMidResultLeavesTheConnectionUsable) {
    ado::Recordset rs;
    // The divisor is 0 at g = 15000, after 14999 good rows. Open itself is expected to throw, so
    // it has to read at least that far before it returns.
    EXPECT_THROW(rs.Open("SELECT 1 / (g - 15000) FROM generate_series(1, 20000) g", c), platform::Error);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    // PostgreSQL refuses further commands in a failed transaction, so this works only if the one
    // behind the failed read has been ended. The psql check then shows that the new table was
    // committed.
    c.Execute("CREATE TABLE after_error (x int)");
    EXPECT_EQ(db.psql("SELECT count(*) FROM pg_class WHERE relname = 'after_error'"), "1");
    // The recordset whose Open failed can be opened again.
    rs.Open("SELECT 7", c);
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 7);
}
