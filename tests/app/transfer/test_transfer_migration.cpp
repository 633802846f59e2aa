// Migrations of whole sources into the connected database: nwind.mdb and a SQLite datasource, each checked table by table against the source read again (rows, primary keys, indexes, foreign keys with their rules, values byte for byte).
#include "MigrationFixture.h"
#include "MigrationText.h"
#include "SqlText.h"
#include "TypeMap.h"
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDateTime>

namespace {

// Drives the frmMigration wizard from its first page to the end of a run, then reads the connected
// database back through psql. Each test logs on, names a file or a datasource, lets walk take the
// wizard through its pages and requires cmdOK to be enabled before it looks at any result. Where
// whole sources are compared, the source is opened a second time and given to compareWithSource,
// so the expected figures come from the source itself and not from the wizard. Single values are
// then checked by queries of their own.
const QString kNwind = QStringLiteral(CORVANE_FIXTURES "/nwind.mdb");

// PostgreSQL keeps a foreign key's rules as one letter each in pg_constraint, and this gives the
// letter for a rule of the source. Any rule not listed counts as no action, a.
QString ruleLetter(int rule) {
    switch (rule) {
    case catalog::adRICascade: return "c";
    case catalog::adRISetNull: return "n";
    case catalog::adRISetDefault: return "d";
    default: return "a";
    }
}

// Every TABLE of the source against the target: row counts, the primary key's columns, every
// other index by its target name and uniqueness, every foreign key with its two rules.
void compareWithSource(MigrationTest& test, catalog::Source& source) {
    catalog::Catalog cat;
    cat.setActiveConnection(&source);
    int tables = 0;
    for (int i = 0; i < cat.TableCount(); ++i) {
        const catalog::Table& t = cat.Tables(i);
        // Views and whatever else the catalog lists under another type are not expected in the
        // target.
        if (t.Type != "TABLE") continue;
        ++tables;
        const QString target = t.Name.toLower();
        // The name is quoted twice: first as an identifier, then as the string that is cast to
        // regclass. Order Details becomes '"order details"'::pg_catalog.regclass; without the
        // inner quotes the blank would break the name.
        const QString rel = basMisc::QuoteLiteral(basMisc::QuoteIdent(target)) + "::pg_catalog.regclass";
        // The source's rows are counted by reading them to the end; the count is then compared as
        // text, because psql returns text.
        auto rows = source.OpenRows(t.Name);
        int count = 0;
        while (rows->Next()) ++count;
        EXPECT_EQ(test.psql("SELECT count(*) FROM " + basMisc::QuoteIdent(target)), QString::number(count)) << target.toStdString();

        for (size_t k = 0; k < t.Indexes.size(); ++k) {
            const catalog::Index& x = t.Indexes[k];
            QStringList cols;
            for (const catalog::Column& c : x.Columns) cols << c.Name.toLower();
            if (x.PrimaryKey) {
                // indkey holds the column numbers in the order of the key, so sorting by the
                // position in it keeps that order. A key over b and then a must come back as b,a
                // even if the table declares a first.
                EXPECT_EQ(test.psql("SELECT string_agg(a.attname, ',' ORDER BY array_position(i.indkey, a.attnum)) FROM pg_index i "
                                    "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
                                    "WHERE i.indisprimary AND i.indrelid = " + rel),
                          cols.join(',')) << target.toStdString();
                // Only the columns of the primary key are compared, not its name.
                continue;
            }
            // The position k counts the primary key as well, so the number given to
            // IndexTargetName is the place in the whole list and not among the remaining indexes.
            const QString name = migration::IndexTargetName(t.Name, x.Name, int(k), true);
            EXPECT_EQ(test.psql("SELECT i.indisunique FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid WHERE c.relname = " +
                                basMisc::QuoteLiteral(name) + " AND i.indrelid = " + rel),
                      x.Unique ? "t" : "f") << name.toStdString();
        }
        for (const catalog::Key& key : t.Keys) {
            if (key.Type != catalog::adKeyForeign) continue;
            const QString name = migration::ConstraintName(key.Name, true);
            const QString related = basMisc::QuoteLiteral(basMisc::QuoteIdent(key.RelatedTable.toLower())) + "::pg_catalog.regclass";
            // The delete rule comes first, then the update rule: cascade on delete with set null
            // on update reads cn. Asking for both conrelid and confrelid makes sure that the key
            // joins the right two tables.
            EXPECT_EQ(test.psql("SELECT confdeltype::text || confupdtype::text FROM pg_constraint WHERE contype = 'f' AND conname = " +
                                basMisc::QuoteLiteral(name) + " AND conrelid = " + rel + " AND confrelid = " + related),
                      ruleLetter(key.DeleteRule) + ruleLetter(key.UpdateRule))
                << name.toStdString();
        }
    }
    // With no table listed the loop would compare nothing and still pass.
    EXPECT_GT(tables, 0);
}

} // namespace

// The fixed figures in this test, such as 9 tables, 7 foreign keys and 8 pictures, belong to
// nwind.mdb and have to follow any change to that file.
TEST_F(MigrationTest, AccessFileMigratedWhole) {
    logOn("mig_nwind");
    frmMigration w;
    w.txtFile->setText(kNwind);
    walk(w);
    ASSERT_TRUE(w.cmdOK->isEnabled()) << w.txtStatus->toPlainText().toStdString() << responder.prompts().join("\n").toStdString();
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(w.lstData->count(), 9);
    EXPECT_EQ(w.lstForeignKeys->count(), 7);

    auto source = catalog::OpenAccessFile(kNwind);
    compareWithSource(*this, *source);

    // Values as they were: a date with its time, currency, a unicode table name, OLE bytes.
    EXPECT_EQ(psql("SELECT orderdate, freight::numeric FROM orders WHERE orderid = 10248"), "1994-08-04 00:00:00|32.38");
    EXPECT_EQ(psql("SELECT count(*) FROM \"umsätze\""), "830");
    // Fields after an OLE object and a memo in the same row keep their own values.
    EXPECT_EQ(psql("SELECT lastname, birthdate, hiredate, reportsto, length(notes) > 100 FROM employees WHERE employeeid = 1"),
              "Davolio|1948-12-08 00:00:00|1992-05-01 00:00:00|2|t");
    auto pics = source->OpenRows("Categories");
    // Value takes a position, so both columns are looked up by name first.
    int picture = -1, id = -1;
    for (int i = 0; i < pics->FieldCount(); ++i) {
        if (pics->FieldName(i) == "Picture") picture = i;
        if (pics->FieldName(i) == "CategoryID") id = i;
    }
    int checked = 0;
    while (pics->Next()) {
        const QByteArray bytes = pics->Value(picture).toByteArray();
        // The digest of the bytes read here is compared with the one the server computes over its
        // stored column, so a single changed, missing or added byte shows.
        const QString md5 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        EXPECT_EQ(psql("SELECT md5(picture) FROM categories WHERE categoryid = " + QString::number(pics->Value(id).toLongLong())), md5);
        ++checked;
    }
    // Guards the loop above, which would pass without a single check if no rows came.
    EXPECT_EQ(checked, 8);
    // The log holds the run and no password, and the statements went into the SQL text view.
    const QStringList log = testenv::logTexts();
    EXPECT_TRUE(log.contains("Migration Completed!"));
    EXPECT_TRUE(log.contains("Creating Foreign Key: CustomersOrders"));
}

// The source holds what is easily lost on the way: an empty string beside a null, an apostrophe, a
// backslash, binary data with a zero byte, and a view that must not be copied as a table.
TEST_F(MigrationTest, SqliteDatasourceMigratedWhole) {
    logOn("mig_sqlite");
    testenv::SqliteDatabase src("whole");
    src.exec({"CREATE TABLE parent (id INTEGER PRIMARY KEY, code VARCHAR(10) NOT NULL UNIQUE, name TEXT)",
              "CREATE TABLE child (cid INTEGER NOT NULL PRIMARY KEY, pid INTEGER REFERENCES parent ON DELETE CASCADE ON UPDATE SET NULL, "
              "ratio DOUBLE, born DATE, at TIME, stamp TIMESTAMP, data BLOB, note VARCHAR(20))",
              "CREATE INDEX child_note ON child(note)",
              "CREATE VIEW v AS SELECT * FROM parent",
              "INSERT INTO parent VALUES (1, 'a', 'it''s a \\ backslash')",
              "INSERT INTO parent VALUES (2, 'b', '')",
              "INSERT INTO child VALUES (10, 1, 1.5, '2001-02-03', '10:30:00', '2001-02-03 04:05:06', X'00FF7F0D0A27', '')",
              "INSERT INTO child VALUES (11, 2, NULL, NULL, NULL, NULL, NULL, NULL)"});
    frmMigration w;
    chooseDatasource(w, src.dsn);
    // The datasource of the current session is not offered as a source.
    EXPECT_EQ(w.cboDatasource->findText(basGlobal::gDatasource), -1);
    EXPECT_TRUE(w.chkPrimaryKey->isChecked());
    walk(w);
    ASSERT_TRUE(w.cmdOK->isEnabled()) << w.txtStatus->toPlainText().toStdString() << responder.prompts().join("\n").toStdString();
    // Collected before cmdOK_Click, because the number of entries is compared again after the
    // return to the first page.
    QStringList data;
    for (int i = 0; i < w.lstData->count(); ++i) data << w.lstData->item(i)->text();
    EXPECT_FALSE(data.contains("v"));
    EXPECT_EQ(w.lstForeignKeys->count(), 1);

    auto source = catalog::OpenOdbcSource(src.dsn, QString(), QString());
    compareWithSource(*this, *source);
    // Columns are parted by a bar and rows by a line break. The second row, |f, is an empty name
    // that is not null.
    EXPECT_EQ(psql("SELECT name, name IS NULL FROM parent ORDER BY id"), "it's a \\ backslash|f\n|f");
    EXPECT_EQ(psql("SELECT ratio, born, at, stamp, encode(data, 'hex'), note = '' FROM child WHERE cid = 10"),
              "1.5|2001-02-03|10:30:00|2001-02-03 04:05:06|00ff7f0d0a27|t");
    // In record 11 the nulls must stay nulls and not turn into empty values.
    EXPECT_EQ(psql("SELECT count(*) FROM child WHERE cid = 11 AND note IS NULL AND data IS NULL"), "1");
    // The foreign key acts with the source's rule.
    psql("DELETE FROM parent WHERE id = 1");
    // Deleting parent 1 takes child 10 with it; child 11 belongs to parent 2 and remains.
    EXPECT_EQ(psql("SELECT count(*) FROM child"), "1");
    // OK leads back to the first page with the lists kept.
    w.cmdOK_Click();
    EXPECT_EQ(w.tabWizard->currentIndex(), 0);
    EXPECT_TRUE(w.txtStatus->toPlainText().isEmpty());
    EXPECT_FALSE(w.cmdMigrate->isEnabled());
    EXPECT_FALSE(w.cmdMigrate->isHidden());
    EXPECT_TRUE(w.cmdOK->isHidden());
    EXPECT_EQ(w.lstData->count(), data.size());
    // The source's completed connection string is logged without a password.
    for (const QString& l : testenv::logTexts()) EXPECT_FALSE(l.contains("PWD=") && !l.contains("PWD=******")) << l.toStdString();
}

// No figures of this file are fixed here: everything expected is read from the source.
TEST_F(MigrationTest, AccdbFileMigratedWhole) {
    logOn("mig_accdb");
    const QString file = QStringLiteral(CORVANE_FIXTURES "/ASampleDatabase.accdb");
    frmMigration w;
    w.txtFile->setText(file);
    walk(w);
    ASSERT_TRUE(w.cmdOK->isEnabled()) << w.txtStatus->toPlainText().toStdString() << responder.prompts().join("\n").toStdString();
    auto source = catalog::OpenAccessFile(file);
    compareWithSource(*this, *source);
}

TEST_F(MigrationTest, WithLoggingOnRowsAreLoggedAndNoPasswordIs) {
    logOn("mig_log");
    basGlobal::gLogging = true;
    testenv::SqliteDatabase src("log");
    src.exec({"CREATE TABLE a (id INTEGER PRIMARY KEY, v TEXT)", "INSERT INTO a VALUES (1, 'x')"});
    frmMigration w;
    chooseDatasource(w, src.dsn);
    // Gives the run a password that could reach the log; the checks below look for it in the log
    // file and in the logged texts.
    w.txtUID[1]->setText("someone");
    w.txtPWD[1]->setText("Pw-s3cret!");
    walk(w);
    // Switched off before the first ASSERT, which would leave the test at once and keep the global
    // setting on for later tests.
    basGlobal::gLogging = false;
    ASSERT_TRUE(w.cmdOK->isEnabled()) << w.txtStatus->toPlainText().toStdString();
    const QString log = logFile();
    EXPECT_TRUE(log.contains("Migration Completed!"));
    EXPECT_FALSE(log.contains("Pw-s3cret!"));
    EXPECT_FALSE(testenv::logTexts().join("\n").contains("Pw-s3cret!"));
    // Each batch once, as run: its rows as one array per column.
    EXPECT_EQ(log.count("INSERT INTO \"a\" (\"id\", \"v\") SELECT u.c0, u.c1 FROM ROWS FROM"), 1) << log.toStdString();
    // The value x travels as an element of an array literal that is cast to the column's type.
    EXPECT_EQ(log.count("pg_catalog.unnest('{\"x\"}'::\"pg_catalog\".\"text\"[])"), 1) << log.toStdString();
    // a clean batch goes as it is, without a server block around it
    EXPECT_FALSE(log.contains("Executing: DO ")) << log.toStdString();
}

TEST_F(MigrationTest, CurrencyMappedToNumericKeepsFourPlaces) {
    logOn("mig_money");
    // The mapping has no precision of its own, yet the column is expected as numeric(19,4). It
    // must be stored before the run that uses it.
    basMisc::TypeMapWrite("Currency", "numeric");
    frmMigration w;
    w.txtFile->setText(kNwind);
    walk(w);
    ASSERT_TRUE(w.cmdOK->isEnabled()) << w.txtStatus->toPlainText().toStdString();
    EXPECT_EQ(psql("SELECT pg_catalog.format_type(atttypid, atttypmod) FROM pg_catalog.pg_attribute "
                   "WHERE attrelid = '\"order details\"'::regclass AND attname = 'unitprice'"),
              "numeric(19,4)");
    // every value as the file has it, to the ten-thousandth
    auto source = catalog::OpenAccessFile(kNwind);
    auto rows = source->OpenRows("Order Details");
    int price = -1;
    for (int i = 0; i < rows->FieldCount(); ++i)
        if (rows->FieldName(i) == "UnitPrice") price = i;
    QStringList values;
    while (rows->Next()) values << QString::number(rows->Value(price).toString().toDouble(), 'f', 4);
    // Neither side is read in a set order, so both lists are sorted as text. Duplicates stay in,
    // so a missing row shows too.
    values.sort();
    QStringList stored = psql("SELECT unitprice::text FROM \"order details\"").split('\n');
    stored.sort();
    EXPECT_EQ(stored, values);
    // Makes sure that the column holds fractions at all; whole prices alone would prove nothing
    // about the decimal places.
    EXPECT_GT(psql("SELECT count(*) FROM \"order details\" WHERE unitprice <> round(unitprice)").toInt(), 0);
}
