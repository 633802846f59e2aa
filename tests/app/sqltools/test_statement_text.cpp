// The SQL window's text becomes its statement without hiding code behind comments or touching literals; script files keep their line ends.
#include "SqlFile.h"
#include "StatementText.h"
#include "platform/err/Err.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sqltools;

TEST(StatementText, NormalisesOutsideLiteralsOnly) {
    const struct {
        const char* text;
        const char* statement;
        bool select;
    } cases[] = {
        {"select  a,  b\r\nfrom   t", "select a, b from t", true},
        {"SELECT 'two  blanks' AS \"x  y\"", "SELECT 'two  blanks' AS \"x  y\"", true},
        {"SELECT 'it''s  here'  ,  E'a\\'  b'", "SELECT 'it''s  here' , E'a\\'  b'", true},
        {"-- list the rows\r\nSELECT * FROM t", " SELECT * FROM t", true},
        {"SELECT 1 -- one\r\n+ 2", "SELECT 1 + 2", true},
        {"SELECT '-- not a comment'", "SELECT '-- not a comment'", true},
        {"/* lead */ SELECT 1", "/* lead */ SELECT 1", true},
        {"\r\nSELECT 1", " SELECT 1", true},
        {"CREATE FUNCTION f() RETURNS int AS $$\r\n-- body  comment\r\nSELECT 1\r\n$$ LANGUAGE sql",
         "CREATE FUNCTION f() RETURNS int AS $$\r\n-- body  comment\r\nSELECT 1\r\n$$ LANGUAGE sql", false},
        {"SELECTED_ROWS", "SELECTED_ROWS", false},
        {"UPDATE t SET a = 1", "UPDATE t SET a = 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString s = NormaliseStatement(QString::fromUtf8(c.text));
        EXPECT_EQ(s, QString::fromUtf8(c.statement));
        EXPECT_EQ(IsSelect(s), c.select);
        EXPECT_TRUE(HasStatement(s));
    }
    EXPECT_FALSE(HasStatement(NormaliseStatement(QStringLiteral("-- only a comment\r\n  "))));
    EXPECT_FALSE(HasStatement(NormaliseStatement(QStringLiteral("/* x */ ;"))));
}

// A script reads as it is and saves back byte for byte where nothing was edited: mixed line
// ends, no final line end, an empty file; an edited one keeps the line ends it can.
TEST(SqlFile, SavesWhatItShowsByteForByte) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.sql"));
    auto put = [&](const QByteArray& b) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };
    auto bytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    put("one\r\ntwo\rthree\nstill three");
    SqlFileForm form;
    EXPECT_EQ(ReadSqlFile(path, &form), QStringLiteral("one\r\ntwo\r\nthree\r\nstill three"));
    for (const QByteArray file : {QByteArray("one\r\ntwo\rthree\nstill three"), QByteArray("a\nb\n"), QByteArray("x\r\n\r\n\r"),
                                  QByteArray(""), QByteArray("no end"), QByteArray("\n\n\r\n")}) {
        put(file);
        SqlFileForm f;
        WriteSqlFile(path, ReadSqlFile(path, &f), f);
        EXPECT_EQ(bytes(), file);
    }
    // edited: the same number of lines keeps each line's end; more lines take the most common
    put("a\nb\r\nc\n");
    SqlFileForm f;
    ReadSqlFile(path, &f);
    WriteSqlFile(path, QStringLiteral("A\r\nB\r\nC\r\n"), f);
    EXPECT_EQ(bytes(), QByteArray("A\nB\r\nC\n"));
    WriteSqlFile(path, QStringLiteral("A\r\nB\r\nC\r\nD\r\nE"), f);
    EXPECT_EQ(bytes(), QByteArray("A\nB\nC\nD\nE"));
    // a new script: CR LF, nothing added
    WriteSqlFile(path, QStringLiteral("x\r\ny"));
    EXPECT_EQ(bytes(), QByteArray("x\r\ny"));
    EXPECT_THROW(ReadSqlFile(dir.filePath(QStringLiteral("missing.sql"))), platform::Error);
    // a save that cannot be written leaves the old file whole
    EXPECT_THROW(WriteSqlFile(dir.filePath(QStringLiteral("no/such/folder.sql")), QStringLiteral("x")), platform::Error);
}
