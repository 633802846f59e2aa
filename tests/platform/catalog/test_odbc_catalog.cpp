// ODBC datasources (SQLite through its driver) read through the catalogue functions: tables and views, columns, the primary key and indexes, foreign keys with rules (a reference without columns finds the primary key), and rows with exact values.
#include "SqliteSource.h"
#include "platform/catalog/Catalog.h"
#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using namespace catalog;

namespace {
// Gives null for a name the table lacks; otherwise a pointer into the table's own list, valid as
// long as the table is.
const Column* column(const Table& t, const QString& n) {
    for (const Column& c : t.Columns) if (c.Name == n) return &c;
    return nullptr;
}

// Builds a fresh database for each test that declares one. The db member is initialised before the
// constructor body runs, so its file and datasource exist when the statements are executed.
struct Fixture {
    testenv::SqliteDatabase db{QStringLiteral("cat")};
    Fixture() {
        // The order of statements counts: the datasource turns foreign keys on, so parent row 1
        // must exist before child row 10 refers to it. The three child rows are a full one with an
        // empty note, one of Nulls beside its key, and one whose timestamp has microseconds.
        db.exec({QStringLiteral("CREATE TABLE parent (id INTEGER PRIMARY KEY, code VARCHAR(10) NOT NULL UNIQUE, name TEXT DEFAULT 'x')"),
                 QStringLiteral("CREATE TABLE child (cid INTEGER NOT NULL, pid INTEGER REFERENCES parent ON DELETE CASCADE ON UPDATE SET NULL, "
                                "amount NUMERIC(10,2), ratio DOUBLE, born DATE, at TIME, stamp TIMESTAMP, data BLOB, note VARCHAR(20), "
                                "PRIMARY KEY (cid))"),
                 QStringLiteral("CREATE INDEX child_note ON child(note)"),
                 QStringLiteral("CREATE VIEW v AS SELECT * FROM parent"),
                 QStringLiteral("INSERT INTO parent VALUES (1, 'a', NULL)"),
                 QStringLiteral("INSERT INTO child VALUES (10, 1, 12.5, 1.5, '2001-02-03', '10:30:00', '2001-02-03 04:05:06', X'00FF7F', '')"),
                 QStringLiteral("INSERT INTO child VALUES (11, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
                 QStringLiteral("INSERT INTO child (cid, stamp) VALUES (12, '2001-02-03 04:05:06.123456')")});
    }
};
} // namespace

TEST(OdbcCatalog, TablesColumnsKeysAndIndexes) {
    Fixture f;
    auto src = OpenOdbcSource(f.db.dsn, QString(), QString());
    EXPECT_FALSE(src->ConnectionString().contains("PWD=secret"));
    Catalog cat;
    cat.setActiveConnection(src.get());
    // A name missing from the map gives an empty string, so an unlisted table fails its comparison
    // below without stopping the test.
    QMap<QString, QString> kinds;
    for (int i = 0; i < cat.TableCount(); ++i) kinds[cat.Tables(i).Name] = cat.Tables(i).Type;
    EXPECT_EQ(kinds.value("parent"), "TABLE");
    EXPECT_EQ(kinds.value("child"), "TABLE");
    EXPECT_EQ(kinds.value("v"), "VIEW");

    const Table& parent = cat.Tables(QStringLiteral("parent"));
    EXPECT_EQ(column(parent, "code")->Type, 200);
    EXPECT_EQ(column(parent, "code")->DefinedSize, 10);
    EXPECT_FALSE(column(parent, "code")->Nullable());
    EXPECT_TRUE(column(parent, "name")->Nullable());
    // The declaration of id has no NOT NULL; being the primary key is what must make it not
    // nullable.
    EXPECT_FALSE(column(parent, "id")->Nullable());
    // SQLite keeps no separate index for an INTEGER PRIMARY KEY, yet the catalogue has to report
    // one on id. The else keeps that index from being taken for the unique one on code.
    bool pk = false, unique = false;
    for (const Index& x : parent.Indexes) {
        if (x.PrimaryKey) pk = x.Columns.size() == 1 && x.Columns[0].Name == "id";
        else if (x.Unique && x.Columns.size() == 1 && x.Columns[0].Name == "code") unique = true;
    }
    EXPECT_TRUE(pk);
    EXPECT_TRUE(unique);

    const Table& child = cat.Tables(QStringLiteral("child"));
    EXPECT_EQ(column(child, "stamp")->Type, 135);
    EXPECT_EQ(column(child, "born")->Type, 133);
    EXPECT_EQ(column(child, "data")->Type, 205);  // a BLOB: a long binary
    bool noteIndex = false;
    for (const Index& x : child.Indexes) noteIndex |= x.Name == "child_note" && !x.Unique;
    EXPECT_TRUE(noteIndex);
    // Other kinds of key are passed over; child declares a single reference, so the one kept is
    // that one.
    const Key* fk = nullptr;
    for (const Key& k : child.Keys) if (k.Type == adKeyForeign) fk = &k;
    ASSERT_TRUE(fk);
    EXPECT_EQ(fk->RelatedTable, "parent");
    ASSERT_EQ(fk->Columns.size(), 1u);
    EXPECT_EQ(fk->Columns[0].Name, "pid");
    // The statement says only REFERENCES parent, so id has to come from the parent's primary key.
    EXPECT_EQ(fk->Columns[0].RelatedColumn, "id");
    EXPECT_EQ(fk->DeleteRule, adRICascade);
    EXPECT_EQ(fk->UpdateRule, adRISetNull);
    // The reference was declared without a name, so one has to be supplied.
    EXPECT_FALSE(fk->Name.isEmpty());
}

TEST(OdbcCatalog, RowsKeepNullEmptyNumbersDatesAndBytes) {
    Fixture f;
    auto src = OpenOdbcSource(f.db.dsn, QString(), QString());
    // A quote inside an identifier is doubled within the enclosing quotes; left single, it would
    // end the name after the a.
    EXPECT_EQ(src->SelectAll(QStringLiteral("a\"b")), "SELECT * FROM \"a\"\"b\"");
    auto rows = src->OpenRows(QStringLiteral("child"));
    // Maps field names to positions, so the checks below do not depend on the order of columns.
    QMap<QString, int> at;
    for (int i = 0; i < rows->FieldCount(); ++i) at[rows->FieldName(i)] = i;
    ASSERT_TRUE(rows->Next());
    EXPECT_EQ(rows->Value(at["cid"]).toLongLong(), 10);
    EXPECT_DOUBLE_EQ(rows->Value(at["ratio"]).toDouble(), 1.5);
    EXPECT_EQ(rows->Value(at["born"]).toDate(), QDate(2001, 2, 3));
    EXPECT_EQ(rows->Value(at["at"]).toTime(), QTime(10, 30));
    // The expected value is given in UTC, so the comparison comes out the same whatever the
    // machine's time zone.
    EXPECT_EQ(rows->Value(at["stamp"]).toDateTime(), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC));
    // The length is given because the first byte is zero; without it the literal would be read as
    // a C string and come out empty.
    EXPECT_EQ(rows->Value(at["data"]).toByteArray(), QByteArray("\x00\xff\x7f", 3));
    // Empty text must not turn into Null. Both are checked, since a Null would also convert to an
    // empty string and pass the second line alone.
    EXPECT_FALSE(rows->Value(at["note"]).isNull());
    EXPECT_EQ(rows->Value(at["note"]).toString(), "");
    ASSERT_TRUE(rows->Next());
    for (const char* n : {"pid", "amount", "ratio", "born", "at", "stamp", "data", "note"})
        EXPECT_TRUE(rows->Value(at[n]).isNull()) << n;
    ASSERT_TRUE(rows->Next());
    // QDateTime holds milliseconds only, so all six digits can survive only if the value comes
    // back as text.
    EXPECT_EQ(rows->Value(at["stamp"]).toString(), "2001-02-03 04:05:06.123456");  // microseconds kept
    EXPECT_FALSE(rows->Next());
}

// SQLite's driver is told to step through a table's rows unless the datasource says how to
// read them; either way every value comes back the same, long ones (past the read buffer) too.
TEST(OdbcCatalog, SteppedRowsAreTheRowsOfAWholeResult) {
    Fixture f;
    // Each é takes two bytes in UTF-8, so a chunk boundary at an odd offset would split one; the
    // ending shows that the tail arrived.
    const QString longText = QString(QChar(0x00e9)).repeated(40000) + QStringLiteral("end");  // 80,003 bytes of UTF-8
    // 70,002 bytes, ending in a zero and 0xFF, so a reader that stops at a zero byte or loses the
    // tail is noticed.
    const QByteArray longBytes = QByteArray(70000, '\x01') + QByteArray("\x00\xff", 2);
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; read through one
    // it would end in 992. The second row has empty values and the third Nulls, to be told apart
    // in both ways of reading.
    f.db.exec({QStringLiteral("CREATE TABLE wide (id INTEGER, big BIGINT, t TEXT, b BLOB)"),
               QStringLiteral("INSERT INTO wide VALUES (1, 9007199254740993, '") + longText + QStringLiteral("', X'") +
                   QString::fromLatin1(longBytes.toHex()) + QStringLiteral("')"),
               QStringLiteral("INSERT INTO wide VALUES (2, -1, '', X'')"),
               QStringLiteral("INSERT INTO wide VALUES (3, NULL, NULL, NULL)")});
    // A second datasource on the same file that sets StepAPI itself, so the two sources differ
    // only in how rows are read.
    const QString whole = f.db.dsn + QStringLiteral("_whole");
    {
        // The inner block closes the file, and so writes it out, before the driver manager looks
        // the datasource up.
        QFile ini(testenv::odbcIniPath());
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\nStepAPI=0\n\n").arg(whole, f.db.file).toUtf8());
    }
    auto stepped = OpenOdbcSource(f.db.dsn, QString(), QString());
    auto kept = OpenOdbcSource(whole, QString(), QString());
    EXPECT_TRUE(stepped->ConnectionString().contains("StepAPI=1")) << stepped->ConnectionString().toStdString();
    EXPECT_TRUE(kept->ConnectionString().contains("StepAPI=0")) << kept->ConnectionString().toStdString();
    // Copies every value of every row into plain lists, so that both readings can be compared
    // after their readers are gone.
    const auto read = [](Source& src, const QString& table) {
        std::vector<QVariantList> out;
        auto rows = src.OpenRows(table);
        while (rows->Next()) {
            QVariantList r;
            for (int i = 0; i < rows->FieldCount(); ++i) r << rows->Value(i);
            out.push_back(r);
        }
        return out;
    };
    for (const QString table : {QStringLiteral("wide"), QStringLiteral("child")}) {
        const std::vector<QVariantList> a = read(*stepped, table), b = read(*kept, table);
        // Asserted, not just expected, because the loops below index both results by the size of
        // the first.
        ASSERT_EQ(a.size(), b.size()) << table.toStdString();
        for (size_t r = 0; r < a.size(); ++r)
            for (qsizetype c = 0; c < a[r].size(); ++c) {
                EXPECT_EQ(a[r][c], b[r][c]) << table.toStdString() << " row " << r << " column " << c;
                // Checked apart from equality because a null and an empty QString compare equal in
                // Qt.
                EXPECT_EQ(a[r][c].isNull(), b[r][c].isNull()) << table.toStdString() << " row " << r << " column " << c;
            }
    }
    // Agreement alone would not notice both readings being wrong in the same way, so the stepped
    // rows are also held against the values inserted.
    const std::vector<QVariantList> w = read(*stepped, QStringLiteral("wide"));
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0][1].toLongLong(), 9007199254740993LL);
    EXPECT_EQ(w[0][2].toString(), longText);
    EXPECT_EQ(w[0][3].toByteArray(), longBytes);
    EXPECT_FALSE(w[1][2].isNull());
    EXPECT_EQ(w[1][2].toString(), "");
    // Starts at 1 because column 0 is the id, which is 3 in this row.
    for (int c = 1; c < 4; ++c) EXPECT_TRUE(w[2][c].isNull()) << c;
}

TEST(OdbcCatalog, AMissingDatasourceIsAnError) {
    // The error must come from opening the source, not from a later read.
    EXPECT_THROW(OpenOdbcSource(QStringLiteral("no_such_dsn"), QString(), QString()), platform::Error);
}

TEST(OdbcCatalog, ACompositeReferenceWithoutColumnsFindsThePrimaryKey) {
    testenv::SqliteDatabase db(QStringLiteral("composite"));
    // The key of p is declared as (b, a), the reverse of its column order. The reference (y, x)
    // must therefore pair y with b and x with a; pairing by the order of the table's columns would
    // give y to a.
    db.exec({QStringLiteral("CREATE TABLE p (a INTEGER, b VARCHAR(5), PRIMARY KEY (b, a))"),
             QStringLiteral("CREATE TABLE c (id INTEGER PRIMARY KEY, y VARCHAR(5), x INTEGER, FOREIGN KEY (y, x) REFERENCES p)"),
             QStringLiteral("CREATE TABLE d (id INTEGER PRIMARY KEY, one INTEGER REFERENCES c (id), two INTEGER REFERENCES c (id) ON DELETE SET NULL)")});
    auto src = OpenOdbcSource(db.dsn, QString(), QString());
    Catalog cat;
    cat.setActiveConnection(src.get());
    const Table& p = cat.Tables(QStringLiteral("p"));
    bool pk = false;
    for (const Index& x : p.Indexes)
        if (x.PrimaryKey) pk = x.Columns.size() == 2 && x.Columns[0].Name == "b" && x.Columns[1].Name == "a";
    EXPECT_TRUE(pk);
    const Key* fk = nullptr;
    for (const Key& k : cat.Tables(QStringLiteral("c")).Keys) if (k.Type == adKeyForeign) fk = &k;
    ASSERT_TRUE(fk);
    ASSERT_EQ(fk->Columns.size(), 2u);
    EXPECT_EQ(fk->Columns[0].Name, "y");
    EXPECT_EQ(fk->Columns[0].RelatedColumn, "b");
    EXPECT_EQ(fk->Columns[1].Name, "x");
    EXPECT_EQ(fk->Columns[1].RelatedColumn, "a");
    // Two unnamed keys to the same table stay two keys, with names of their own.
    QStringList names;
    // Rules are gathered without regard to order, since the test does not assume which of the two
    // keys is listed first.
    QList<int> deletes;
    for (const Key& k : cat.Tables(QStringLiteral("d")).Keys)
        if (k.Type == adKeyForeign) {
            names << k.Name;
            deletes << k.DeleteRule;
            // Had the two references been merged into one key, it would have two columns here.
            EXPECT_EQ(k.Columns.size(), 1u);
        }
    ASSERT_EQ(names.size(), 2);
    EXPECT_NE(names[0], names[1]);
    EXPECT_TRUE(deletes.contains(adRISetNull));
}
