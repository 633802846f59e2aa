// Built-in objects of a modern server get their comments through COMMENT ON: the object named
// from its identifier alone, whatever its kind, and the statement accepted by the server.
#include "CommentFixture.h"
#include "CommentStore.h"

using CommentTargets = CommentSession;

// Each row pairs an SQL expression that yields an identifier with the words that must follow
// COMMENT ON for it. The name pg_proc_oid_index occurs twice on purpose: conindid gives the index,
// the constraint's own oid gives the constraint on pg_proc, so the kind has to come from the
// identifier and not from the name.
TEST_F(CommentTargets, EachKindNamedAndAccepted) {
    const struct { const char* oidExpr; const char* target; } cases[] = {
        {"'lower(text)'::regprocedure", "FUNCTION pg_catalog.lower(pg_catalog.text)"},
        {"'avg(int4)'::regprocedure", "AGGREGATE pg_catalog.avg(integer)"},
        {"'pg_class'::regclass", "TABLE pg_catalog.pg_class"},
        {"'pg_class_oid_index'::regclass", "INDEX pg_catalog.pg_class_oid_index"},
        {"'pg_tables'::regclass", "VIEW pg_catalog.pg_tables"},
        {"'int4'::regtype", "TYPE integer"},
        {"'pg_catalog'::regnamespace", "SCHEMA pg_catalog"},
        {"(SELECT oid FROM pg_language WHERE lanname = 'sql')", "LANGUAGE sql"},
        {"'=(integer,bigint)'::regoperator", "OPERATOR pg_catalog.=(integer,bigint)"},
        {"(SELECT oid FROM pg_constraint WHERE conname = 'cardinal_number_domain_check')",
         "CONSTRAINT cardinal_number_domain_check ON DOMAIN information_schema.cardinal_number"},
        {"(SELECT conindid FROM pg_constraint WHERE conname = 'pg_proc_oid_index')",
         "INDEX pg_catalog.pg_proc_oid_index"},
        {"(SELECT oid FROM pg_constraint WHERE conname = 'pg_proc_oid_index')",
         "CONSTRAINT pg_proc_oid_index on pg_catalog.pg_proc"},
        {"'pg_catalog.\"C\"'::regcollation", "COLLATION pg_catalog.\"C\""},
    };
    for (const auto& c : cases) {
        // The server evaluates the expression, so no identifier that may differ between server
        // versions is written down here.
        const qint64 oid = oidOf(c.oidExpr);
        ASSERT_TRUE(comments::BuiltIn(oid)) << c.oidExpr;
        EXPECT_EQ(comments::CommentTarget(oid).toStdString(), c.target) << c.oidExpr;
        const QString sql = comments::SaveStatement(oid, "it's \\ here", true);
        basGlobal::gConnection.Execute(sql);
        // objsubid = 0 leaves out column comments, which share their table's objoid. The brackets
        // tell an empty description, "[]", from a missing row, which gives no output.
        EXPECT_EQ(db->psql("SELECT '[' || description || ']' FROM pg_description WHERE objsubid = 0 AND objoid = " +
                           QString::number(oid)),
                  "[it's \\ here]")
            << sql.toStdString();
    }
}

// Compares statement text and never runs it, so the identifiers need not exist. The exists flag
// picks UPDATE or INSERT. The input a'b\c has its quote and its backslash doubled, giving
// E'a''b\\c'.
TEST_F(CommentTargets, UserObjectsUseTheCommentsTable) {
    // The third key lies beyond 32 bits: 4294967296 + 16384 * 2048 + 17 = 4294967296 + 33554432 +
    // 17 = 4328521745. It must come out whole, hence qint64 and the int8 cast.
    const struct { qint64 oid; bool exists; const char* sql; } cases[] = {
        // keys typed and the text an escape literal, so both read one way whatever the server's
        // settings and whatever operators other users created
        {16384, false, "INSERT INTO corvane_desc (objoid, description) VALUES (16384::pg_catalog.int8, E'a''b\\\\c')"},
        {16384, true, "UPDATE corvane_desc SET description = E'a''b\\\\c' WHERE objoid = 16384::pg_catalog.int8"},
        {4294967296LL + 16384LL * 2048 + 17, true,
         "UPDATE corvane_desc SET description = E'a''b\\\\c' WHERE objoid = 4328521745::pg_catalog.int8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comments::SaveStatement(c.oid, "a'b\\c", c.exists), c.sql);
    EXPECT_EQ(comments::ReadQuery(16384), "SELECT description FROM corvane_desc WHERE objoid = 16384::pg_catalog.int8");
    // The two sides of the border: 16383 still counts as built-in, 16384 is the first identifier
    // of a user's object.
    EXPECT_TRUE(comments::BuiltIn(16383));
    EXPECT_FALSE(comments::BuiltIn(16384));
}

TEST_F(CommentTargets, TextReadsTheSameWhateverTheStringSettingSays) {
    // The session's setting changed behind the program's back: the literal must still hold.
    db->psql("CREATE TABLE parts(id int)");
    const qint64 table = oidOf("'parts'::regclass");
    // The actual text starts with x\'). Where backslashes escape, doubling the quote alone would
    // let the backslash take the first quote and the second end the literal.
    const QString text = "x\\'); CREATE TABLE injected(); --";
    // The order matters: "off" passes exists as false and inserts the row, then "on" passes true
    // and updates that same row.
    for (const char* setting : {"off", "on"}) {
        basGlobal::gConnection.Execute(QString("SET standard_conforming_strings = ") + setting);
        basGlobal::gConnection.Execute(comments::SaveStatement(table, text, std::string(setting) == "on"));
        EXPECT_EQ(stored(table), "[" + text + "]") << setting;
    }
    // No such table means the words after the quote were stored as text and not run as a
    // statement.
    EXPECT_EQ(db->psql("SELECT count(*) FROM pg_class WHERE relname = 'injected'"), "0");
}

// Uses no fixture and no connection: the statements depend on the global server profile, which is
// replaced for the length of the test.
TEST(CommentTargetsOld, OlderServersWriteTheCatalogueDirectly) {
    // 7.x servers keep their own statements: 18655 is the last built-in identifier there and
    // literals take backslash escapes.
    const ServerProfile saved = basGlobal::gServerProfile;
    // Starting from a default profile keeps settings of an earlier connection from leaking into
    // the fields not set below.
    basGlobal::gServerProfile = ServerProfile();
    basGlobal::gServerProfile.major = 7;
    basGlobal::gServerProfile.minor = 1;
    basGlobal::gServerProfile.lastSystemOid = 18655;
    basGlobal::gServerProfile.standardConformingStrings = false;
    EXPECT_TRUE(comments::BuiltIn(18655));
    EXPECT_EQ(comments::ReadQuery(1247), "SELECT description FROM pg_description WHERE objoid = 1247");
    // With standardConformingStrings false the literal has no E prefix, yet the backslash is still
    // doubled, since such a server reads escapes in plain literals.
    EXPECT_EQ(comments::SaveStatement(1247, "a'b\\c", false),
              "INSERT INTO pg_description (objoid, description) VALUES (1247, 'a''b\\\\c')");
    EXPECT_EQ(comments::SaveStatement(1247, "x", true), "UPDATE pg_description SET description = 'x' WHERE objoid = 1247");
    // One past lastSystemOid the statement moves from pg_description to corvane_desc, so the
    // border follows the profile and not the fixed 16384.
    EXPECT_EQ(comments::SaveStatement(18656, "x", true), "UPDATE corvane_desc SET description = 'x' WHERE objoid = 18656");
    // The EXPECT checks above do not leave the function when they fail, so the saved profile is
    // put back then too.
    basGlobal::gServerProfile = saved;
}
