// Literals and identifiers built by the program survive a round trip through the real server,
// whatever apostrophes, backslashes and double quotes they hold.
#include "SqlText.h"
#include "basGlobal.h"
#include "TestEnv.h"
#include <gtest/gtest.h>

using basMisc::EscapeString;
using basMisc::QuoteIdent;

TEST(SqlText, CasesOnEachKindOfServer) {
    // An apostrophe is doubled in both modes, a backslash only when standard is false. So a\'b"
    // becomes a\''b" with standard strings and a\\''b" without; the double quote is left alone in
    // a literal.
    struct Case { QString in; bool standard; QString literal; };
    const Case cases[] = {
        {"plain", true, "plain"},
        {"it's", true, "it''s"},
        {"a\\b", true, "a\\b"},
        {"a\\'b\"", true, "a\\''b\""},
        {"a\\'b\"", false, "a\\\\''b\""},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        // EscapeString takes no mode argument; it follows this global profile, so the flag must be
        // set before each call.
        basGlobal::gServerProfile.standardConformingStrings = c.standard;
        EXPECT_EQ(EscapeString(c.in), c.literal) << c.in.toStdString();
    }
    basGlobal::gServerProfile.standardConformingStrings = true;
    EXPECT_EQ(QuoteIdent("t"), "\"t\"");
    EXPECT_EQ(QuoteIdent("a\"b"), "\"a\"\"b\"");
    // The inner quote is doubled, so the identifier does not end there and the semicolon and DROP
    // stay part of the name.
    EXPECT_EQ(QuoteIdent("x\";DROP TABLE y;--"), "\"x\"\";DROP TABLE y;--\"");
}

TEST(SqlText, RoundTripsThroughTheServer) {
    testenv::TestDatabase db("sqltext");
    ado::Connection c;
    c.Open(db.connectString());
    const QString table = "we'ird \"name\\";
    const QString values[] = {"it's", "back\\slash", "\\'; DROP TABLE x; --", "quote \" inside", "é€ ok"};
    for (bool standard : {true, false}) {
        SCOPED_TRACE(standard);
        // The setting belongs to the session, so it must be changed on the same connection that
        // runs the statements below.
        c.Execute(standard ? "SET standard_conforming_strings = on" : "SET standard_conforming_strings = off");
        // Read again after the SET so that escaping matches the server. With a stale profile,
        // backslashes would be doubled for a server that keeps both, or left single for one that
        // consumes them.
        basGlobal::gServerProfile = ServerProfile::read(c);
        EXPECT_EQ(basGlobal::gServerProfile.standardConformingStrings, standard);
        c.Execute("CREATE TABLE " + QuoteIdent(table) + " (" + QuoteIdent("col\"umn") + " text)");
        for (const QString& v : values)
            c.Execute("INSERT INTO " + QuoteIdent(table) + " VALUES ('" + EscapeString(v) + "')");
        ado::Recordset rs;
        // The value also has to match as a literal in a WHERE clause, not just survive an INSERT.
        rs.Open("SELECT " + QuoteIdent("col\"umn") + " FROM " + QuoteIdent(table) + " WHERE " + QuoteIdent("col\"umn") +
                    " = '" + EscapeString(values[2]) + "'",
                c);
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs.Fields(0).Value().toString(), values[2]);
        rs.Close();
        rs.Open("SELECT * FROM " + QuoteIdent(table), c);
        QStringList got;
        while (!rs.EOF_()) { got << rs.Fields("col\"umn").Value().toString(); rs.MoveNext(); }
        EXPECT_EQ(got, QStringList(std::begin(values), std::end(values)));
        rs.Close();
        // The second pass creates the same table again, so this one has to go first.
        c.Execute("DROP TABLE " + QuoteIdent(table));
    }
    EXPECT_EQ(db.psql("SELECT count(*) FROM pg_class WHERE relname = 'x'"), "0");
    // The profile is global and would otherwise carry the last pass's "off" setting into later
    // tests.
    basGlobal::gServerProfile = ServerProfile{};
}
