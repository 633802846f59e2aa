// The tokenizer reads blanks, line ends and names as the server and psql do.
#include "SqlLexer.h"
#include <QStringList>
#include <gtest/gtest.h>

using basMisc::SqlToken;

namespace {
QStringList significant(const QString& s) {
    QStringList out;
    for (qsizetype at = 0; at < s.size();) {
        const SqlToken t = basMisc::NextSqlToken(s, at);
        if (!t.isFiller()) out << s.mid(t.start, t.size());
        at = t.end;
    }
    return out;
}
} // namespace

TEST(SqlLexer, OnlyTheServersBlanksSeparateAndACarriageReturnEndsAComment) {
    struct Case { QString in; QStringList tokens; };
    const Case cases[] = {
        // a no-break or ideographic space is part of a name to the server
        {QStringLiteral("SELECT 1 AS a\u00A0b"), {"SELECT", "1", "AS", QStringLiteral("a\u00A0b")}},
        {QStringLiteral("DROP TABLE x\u3000y"), {"DROP", "TABLE", QStringLiteral("x\u3000y")}},
        {"SELECT 1\t,\f2", {"SELECT", "1", ",", "2"}},
        // a line comment ends at CR as at LF
        {"SELECT 1 -- note\rDROP TABLE t", {"SELECT", "1", "DROP", "TABLE", "t"}},
        {"SELECT 1 -- note\nDROP TABLE t", {"SELECT", "1", "DROP", "TABLE", "t"}},
    };
    for (const auto& c : cases) EXPECT_EQ(significant(c.in), c.tokens) << c.in.toStdString();
}

// A number ends before a "$", which may open a dollar quote; letters after it stay with it,
// as the server's trailing junk; an exponent's sign is its own.
TEST(SqlLexer, NumbersEndWhereTheServerEndsThem) {
    struct Case { QString in; QStringList tokens; };
    const Case cases[] = {
        {"SELECT 1$a$ \"x $a$ y\"", {"SELECT", "1", "$a$ \"x $a$", "y", "\""}},
        {"SELECT $1$q$;$q$", {"SELECT", "$", "1", "$q$;$q$"}},
        {"SELECT 1a$a$ x", {"SELECT", "1a$a$", "x"}},
        {"SELECT 1e5$a$ x, 1.5e1$a$", {"SELECT", "1e5$a$", "x", ",", "1.5e1$a$"}},
        {"SELECT 1e+5$a$ x $a$", {"SELECT", "1e+5", "$a$ x $a$"}},
        {"SELECT a1$a$ x", {"SELECT", "a1$a$", "x"}},
        {"SELECT 1..2, 3.e4", {"SELECT", "1", ".", ".", "2", ",", "3.e4"}},
        // an exponent's sign belongs to the number even without digits: no comment begins
        {"SELECT 1e--x\n", {"SELECT", "1e-", "-", "x"}},
        {"SELECT 1.5E+-- y", {"SELECT", "1.5E+"}},
    };
    for (const auto& c : cases) EXPECT_EQ(significant(c.in), c.tokens) << c.in.toStdString();
}

TEST(SqlLexer, PasswordClausesAfterACarriageReturnAreFoundWhole) {
    struct Case { const char* in; const char* value; };
    const Case cases[] = {
        {"ALTER ROLE bob -- set it\rPASSWORD 'hunter2'", "hunter2"},
        {"ALTER ROLE bob PASSWORD 'hun'\r'ter2'", "hunter2"},
        {"ALTER ROLE bob PASSWORD 'hun'\r\n  'ter2'", "hunter2"},
    };
    for (const auto& c : cases) {
        const QString s = QString::fromLatin1(c.in);
        const auto found = basMisc::FindPasswordLiterals(s);
        ASSERT_EQ(found.size(), 1) << c.in;
        EXPECT_TRUE(found[0].roleStatement) << c.in;
        EXPECT_EQ(found[0].end, s.size()) << c.in;
        ASSERT_TRUE(found[0].value.has_value()) << c.in;
        EXPECT_EQ(*found[0].value, QString::fromLatin1(c.value)) << c.in;
    }
}
