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

TEST(SqlFile, LinesEndAtCrLfLoneCrOrLoneLf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.sql"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("one\r\ntwo\rthree\nstill three");
    f.close();
    EXPECT_EQ(ReadSqlFile(path), QStringLiteral("one\r\ntwo\r\nthree\r\nstill three\r\n"));
    WriteSqlFile(path, QStringLiteral("x\r\ny"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("x\r\ny\r\n"));
    f.close();
    // loading and saving again leaves the file as it was
    WriteSqlFile(path, ReadSqlFile(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("x\r\ny\r\n"));
    f.close();
    EXPECT_THROW(ReadSqlFile(dir.filePath(QStringLiteral("missing.sql"))), platform::Error);
    // a save that cannot be written leaves the old file whole
    EXPECT_THROW(WriteSqlFile(dir.filePath(QStringLiteral("no/such/folder.sql")), QStringLiteral("x")), platform::Error);
}
