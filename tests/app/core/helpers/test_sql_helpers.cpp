// The shared SQL helpers: the revision-log writer, object lookup by name as the server
// resolves names, character counting, recordset stepping and opening targets.
#include "AppSession.h"
#include "SqlHelpers.h"
#include "platform/shell/Shell.h"
#include "PasswordVerifier.h"
#include "Secrets.h"
#include <QRegularExpression>

using namespace basMisc;
using testenv::executed;


namespace {
struct SqlHelpers : testenv::SessionTest {};
}

TEST_F(SqlHelpers, LogQueryRecordsSchemaChangesOnlyWhenTracking) {
    testenv::TestDatabase db("logquery");
    db.psql("CREATE TABLE corvane_rev_log(event_timestamp timestamp DEFAULT now(), username text DEFAULT session_user, version float4, query text);");
    testenv::logOn(db);
    auto rows = [&] { return db.psql("SELECT username || '|' || version || '|' || query FROM corvane_rev_log ORDER BY event_timestamp, ctid;"); };

    LogQuery("DROP TABLE x");
    EXPECT_EQ(rows(), "");

    basGlobal::gTracking = true;
    basGlobal::gTrackVer = 1.5f;
    // skipped whatever their letter case; a leading blank makes a statement count
    for (const char* s : {"select 1", "Vacuum", "delete from t", "UPDATE t SET a = 1", "INSERT INTO t VALUES (1)", "SELECT"})
        LogQuery(s);
    EXPECT_EQ(rows(), "");
    EXPECT_TRUE(executed().isEmpty()) << "the insert gets no log line";

    const QString tricky = "COMMENT ON TABLE \"it's\" IS E'C:\\\\temp\\\\new ''quoted'' \\' \"x\"'";
    LogQuery("DROP TABLE x");
    LogQuery(" SELECT 1");
    LogQuery(tricky);
    LogQuery("ALTER USER bob WITH PASSWORD 'Hunter2!'");
    basGlobal::gTrackVer = 1.0f;
    basGlobal::gUsername = "o'neil\\";
    LogQuery("DROP VIEW v");
    const QStringList r = rows().split('\n');
    const QString su = testenv::cluster().su;
    ASSERT_EQ(r.size(), 5) << rows().toStdString();
    EXPECT_EQ(r[0], su + "|1.5|DROP TABLE x");
    EXPECT_EQ(r[1], su + "|1.5| SELECT 1");
    EXPECT_EQ(r[2], su + "|1.5|" + tricky);
    // the password's verifier, which replays to the same password, never the password
    EXPECT_TRUE(r[3].startsWith(su + "|1.5|ALTER USER bob WITH PASSWORD 'SCRAM-SHA-256$4096:")) << r[3].toStdString();
    EXPECT_FALSE(r[3].contains("Hunter2"));
    EXPECT_EQ(r[4], su + "|1|DROP VIEW v") << "the row's user is the server's session user";
    EXPECT_TRUE(responder.messages.empty());

    // tracking on without a revision log: an error box, nothing else happens
    db.psql("DROP TABLE corvane_rev_log;");
    LogQuery("DROP TABLE y");
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].prompt.endsWith("Function: basMisc, LogQuery"));
}

TEST_F(SqlHelpers, ObjectExistsResolvesNamesAsTheServerDoes) {
    testenv::TestDatabase db("objexists");
    db.psql(R"(
        CREATE SCHEMA hidden;
        CREATE TABLE t1(id serial PRIMARY KEY, v text);
        CREATE INDEX t1_v ON t1(v);
        CREATE SEQUENCE s1;
        CREATE FUNCTION f1(int4) RETURNS int4 AS 'SELECT $1' LANGUAGE sql;
        CREATE FUNCTION f1(text) RETURNS text AS 'SELECT $1' LANGUAGE sql;
        CREATE FUNCTION trg() RETURNS trigger AS 'BEGIN RETURN NEW; END' LANGUAGE plpgsql;
        CREATE TRIGGER t1_trg BEFORE INSERT ON t1 FOR EACH ROW EXECUTE FUNCTION trg();
        CREATE VIEW v1 AS SELECT * FROM t1;
        CREATE TABLE "it's" (a int);
        CREATE TABLE hidden.only_hidden(a int);
        CREATE TABLE hidden.t1(a int);
        CREATE TABLE "Mixed"(a int);
    )");
    testenv::logOn(db);
    auto oid = [&](const QString& sql) { return db.psql(sql).toUInt(); };
    struct Case { QString name; int kind; quint32 expected; };
    const Case cases[] = {
        {"t1", okTable, oid("SELECT 'public.t1'::regclass::oid")},
        {"t1_v", okIndex, oid("SELECT 't1_v'::regclass::oid")},
        {"s1", okSequence, oid("SELECT 's1'::regclass::oid")},
        {"trg", okFunction, oid("SELECT 'trg()'::regprocedure::oid")},
        {"t1_trg", okTrigger, oid("SELECT oid FROM pg_trigger WHERE tgname = 't1_trg'")},
        {"v1", okView, oid("SELECT 'v1'::regclass::oid")},
        {"plpgsql", okLanguage, oid("SELECT oid FROM pg_language WHERE lanname = 'plpgsql'")},
        {"it's", okTable, oid("SELECT '\"it''s\"'::regclass::oid")},
        {"v1", okTable, 0},             // a view is not a table
        {"T1", okTable, 0},             // names compare exactly
        {"mixed", okTable, 0},
        {"only_hidden", okTable, 0},    // not on the search path
        {"x' OR true OR '", okTable, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ObjectExists(c.name, c.kind), c.expected) << c.name.toStdString() << " " << c.kind;

    // overloads: the first row the server gives is one of them
    const QStringList overloads = db.psql("SELECT oid FROM pg_proc WHERE proname = 'f1'").split('\n');
    EXPECT_TRUE(overloads.contains(QString::number(ObjectExists("f1", okFunction))));

    // kinds outside 0 to 6 ask nothing
    basMisc::ClearLogView();
    EXPECT_EQ(ObjectExists("t1", 7), 0u);
    EXPECT_EQ(ObjectExists("t1", -1), 0u);
    EXPECT_TRUE(executed().isEmpty());
    EXPECT_TRUE(responder.messages.empty());

    // a failing query is reported and counts as missing
    basGlobal::gConnection.Close();
    EXPECT_EQ(ObjectExists("t1", okTable), 0u);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].prompt.endsWith("Function: basMisc, ObjectExists"));
}

TEST_F(SqlHelpers, ObjectIdentifiersAboveTwoToThe31ReadUnsigned) {
    testenv::TestDatabase db("bigoid");
    testenv::logOn(db);
    // pg_language rows are read as given; an oid past 2^31 must not come back negative
    ado::Recordset rs;
    rs.Open("SELECT 3000000000::oid AS oid", basGlobal::gConnection);
    EXPECT_EQ(quint32(rs.Fields(0).Value().toLongLong()), 3000000000u);
}

TEST(SqlHelpersPure, CountChar) {
    EXPECT_EQ(CountChar("", '\\'), 0);
    EXPECT_EQ(CountChar("C:\\temp\\x.sql", '\\'), 2);
    EXPECT_EQ(CountChar("aAaA", 'a'), 2);
    EXPECT_EQ(CountChar(QString(40000, QChar('"')), '"'), 40000);   // no 16-bit limit
}

TEST_F(SqlHelpers, MoveRSStepsAndStopsAtTheEnd) {
    testenv::TestDatabase db("movers");
    testenv::logOn(db);
    auto fresh = [] {
        ado::Recordset rs;
        rs.Open("SELECT g FROM generate_series(1, 5) g", basGlobal::gConnection, ado::adOpenStatic);
        return rs;
    };
    ado::Recordset rs = fresh();
    EXPECT_EQ(MoveRS(rs, 0), 0);
    EXPECT_EQ(rs.Fields(0).Text(), "1");
    EXPECT_EQ(MoveRS(ado::Recordset(nullptr), 3), 0);
    EXPECT_EQ(MoveRS(rs, 2), 3);
    EXPECT_EQ(rs.Fields(0).Text(), "3");   // row k + 1
    EXPECT_EQ(MoveRS(rs, 10), 4);          // three moves to the end
    EXPECT_TRUE(rs.EOF_());
    rs.Close();
    EXPECT_EQ(MoveRS(rs, 1), 0);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].prompt.endsWith("Function: basMisc, MoveRS"));
}

TEST(SqlHelpersPure, StartURLGoesThroughTheShell) {
    shell::Recorder rec;
    EXPECT_GT(StartURL("mailto:someone@example.org"), 32);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].kind, shell::Call::OpenTarget);
    EXPECT_EQ(rec.calls[0].target, "mailto:someone@example.org");
    rec.result = shell::ErrNoAssociation;
    EXPECT_EQ(StartURL("http://example.org"), int(shell::ErrNoAssociation));
}

namespace {
// The password a stored SCRAM verifier was made from, checked by making it again with the
// verifier's own salt and iteration count.
bool verifies(const QString& verifier, const QString& password) {
    const QRegularExpression form("^SCRAM-SHA-256\\$(\\d+):([^$]+)\\$");
    const auto m = form.match(verifier);
    if (!m.hasMatch()) return false;
    return basMisc::ScramVerifier(password, QByteArray::fromBase64(m.captured(2).toLatin1()), m.captured(1).toInt()) == verifier;
}
} // namespace

// What the revision log stores and what the log shows, with a session password ("orders")
// that is also a table's and a role's name.
TEST_F(SqlHelpers, RevisionLogKeepsStatementsExactAndPasswordsAsVerifiers) {
    testenv::TestDatabase db("revexact");
    db.psql("CREATE TABLE corvane_rev_log(event_timestamp timestamp DEFAULT now(), username text, version float4, query text);");
    testenv::logOn(db);
    basGlobal::gTracking = true;
    basGlobal::gTrackVer = 1.0f;
    basGlobal::gPassword = "orders";
    const QString given = basMisc::ScramVerifier("kept");
    struct Case {
        QString statement;
        QString password;   // when set, the stored literal is a verifier of it
        QString stored;     // otherwise what is stored
        QString shown;
    };
    const QString same;     // stored or shown exactly as the statement
    const Case cases[] = {
        {"CREATE TABLE orders (id int)", {}, same, same},
        {"ALTER TABLE t ADD CHECK (pwd=lower(pwd))", {}, same, same},
        {"GRANT SELECT ON orders TO orders", {}, same, same},
        {"COMMENT ON TABLE t IS 'PASSWORD ''x'''", {}, same, same},
        {"ALTER USER bob PASSWORD NULL", {}, same, same},
        {"ALTER USER bob PASSWORD 'it''s'", "it's", {}, "ALTER USER bob PASSWORD '******'"},
        {"ALTER USER bob WITH PASSWORD E'hun\\'ter\\\\2' VALID UNTIL 'infinity'", "hun'ter\\2", {},
         "ALTER USER bob WITH PASSWORD '******' VALID UNTIL 'infinity'"},
        {"CREATE ROLE bob LOGIN PASSWORD U&'d\\0061t\\+000061'", "data", {}, "CREATE ROLE bob LOGIN PASSWORD '******'"},
        {"CREATE ROLE bob PASSWORD $x$hun$$ter2$x$ LOGIN", "hun$$ter2", {}, "CREATE ROLE bob PASSWORD '******' LOGIN"},
        {"ALTER ROLE \"Bob\" PASSWORD /* new */ 'a;b'", "a;b", {}, "ALTER ROLE \"Bob\" PASSWORD /* new */ '******'"},
        {"ALTER ROLE bob PASSWORD -- new\n'split'\n'line'", "splitline", {}, "ALTER ROLE bob PASSWORD -- new\n'******'"},
        {"ALTER ROLE bob PASSWORD '" + given + "'", {}, same, "ALTER ROLE bob PASSWORD '******'"},
        {QString::fromUtf8("ALTER ROLE bob PASSWORD 'pässwörd'"), QString::fromUtf8("pässwörd"), {},
         "ALTER ROLE bob PASSWORD '******'"},
        // no verifier can stand for these: masked where they are stored, too
        {"ALTER ROLE bob PASSWORD U&'!0061' UESCAPE '!'", {}, "ALTER ROLE bob PASSWORD '******'",
         "ALTER ROLE bob PASSWORD '******'"},
        {"CREATE USER MAPPING FOR bob SERVER s OPTIONS (user 'bob', password 'x')", {},
         "CREATE USER MAPPING FOR bob SERVER s OPTIONS (user 'bob', password '******')",
         "CREATE USER MAPPING FOR bob SERVER s OPTIONS (user 'bob', password '******')"},
    };
    for (const Case& c : cases) LogQuery(c.statement);
    const QStringList stored =
        db.psql("SELECT replace(query, E'\\n', '<LF>') FROM corvane_rev_log ORDER BY event_timestamp, ctid;").split('\n');
    ASSERT_EQ(stored.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const QString got = QString(stored[qsizetype(i)]).replace("<LF>", "\n");
        if (!c.password.isEmpty()) {
            // the literal became the verifier of the password it gave; the rest is unchanged
            const QString shown = MaskSecrets(c.statement);
            const qsizetype at = shown.indexOf("'******'");
            ASSERT_GE(at, 0) << c.statement.toStdString();
            EXPECT_TRUE(got.startsWith(shown.left(at) + "'SCRAM-SHA-256$")) << got.toStdString();
            EXPECT_TRUE(got.endsWith(shown.mid(at + 8))) << got.toStdString();
            const QString literal = got.mid(at + 1, got.size() - at - 2 - (shown.size() - at - 8));
            EXPECT_TRUE(verifies(literal, c.password)) << got.toStdString();
        } else {
            EXPECT_EQ(got, c.stored.isEmpty() ? c.statement : c.stored) << c.statement.toStdString();
        }
        EXPECT_EQ(MaskSecrets(c.statement), c.shown.isEmpty() ? c.statement : c.shown) << c.statement.toStdString();
    }

    // a stored verifier replays to the same password
    const QString replay = stored[5];
    db.psql("DROP ROLE IF EXISTS bob; CREATE ROLE bob LOGIN; " + replay + ";");
    const QString kept = db.psql("SELECT rolpassword FROM pg_catalog.pg_authid WHERE rolname = 'bob';");
    EXPECT_TRUE(verifies(kept, "it's")) << kept.toStdString();
    db.psql("DROP ROLE bob;");
    basGlobal::gPassword.clear();
}
