// The helper set's check, repair, migration and drop through every state a database can be
// in, the superuser guard, and the grants that keep other users from misusing the set.
#include "HelperObjects.h"
#include "HelperSet.h"
#include "AppSession.h"
#include "SqlHelpers.h"
#include "CommentStore.h"
#include <QCoreApplication>
#include "platform/ui/Dialogs.h"

using namespace basSQL;
using testenv::executed;

using testenv::logTexts;

namespace {
// The tests bring a database into some state, run Chk_HelperObjects or a drop command, and compare
// the catalogue with the set that helperSet describes. State is prepared and inspected through
// db.psql, outside the application's own connection, so those statements do not appear in the log
// that executed() and logTexts() read. Logging on again with false switches the same database to a
// plain user, and a superuser's check in between restores the full set for the next stage.
struct HelperObjects : testenv::SessionTest {};

const QString NotSuperuser = "Corvane could not update it's Server Side Objects because you are not a superuser.\r\n\r\n"
                             "Please login as a superuser.";

// What the catalogue holds of the set: "r:name", "v:name", "f:name" sorted.
QStringList catalogue(const testenv::TestDatabase& db) {
    // Partitioned tables are folded into 'r', so a table that bears a view's name shows up as "r:"
    // and not "v:". Tables and views are looked for in public only, functions in every schema. The
    // underscore is escaped because LIKE would otherwise let it match any character.
    const QString out = db.psql(
        "SELECT kind || ':' || name FROM ("
        " SELECT CASE WHEN c.relkind IN ('r', 'p') THEN 'r' ELSE c.relkind::text END AS kind, c.relname AS name FROM pg_class c"
        "  WHERE c.relname LIKE 'corvane\\_%' AND c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v')"
        " UNION ALL SELECT 'f', proname FROM pg_proc WHERE proname LIKE 'corvane\\_%') s ORDER BY 1");
    // Splitting an empty text would give a list with one empty entry, which would not equal an
    // empty list.
    return out.isEmpty() ? QStringList() : out.split('\n');
}

// Builds the expected names from helperSet, in the same prefixed and sorted form as catalogue().
// It reads gServerProfile, so it is called after a logon.
QStringList fullSet() {
    QStringList all;
    const HelperSet s = helperSet(basGlobal::gServerProfile);
    for (const QString& n : s.tableNames()) all << "r:" + n;
    for (const QString& n : s.viewNames()) all << "v:" + n;
    for (const QString& n : s.functionNames()) all << "f:" + n;
    all << "f:corvane_desc_guard";   // the comments' guard, which goes with corvane_desc
    all.sort();
    return all;
}

// One line per row, such as "2,N,Revision Tracking enabled?". A NULL value stays visible as <null>
// instead of blanking its line, and ctid gives rows with the same id a settled order, so a
// duplicate would show.
QString params(const testenv::TestDatabase& db) {
    return db.psql("SELECT param_id || ',' || coalesce(param_value, '<null>') || ',' || param_desc FROM corvane_param ORDER BY param_id, ctid");
}

// Whether the server refuses the statement on that connection.
bool refusedBy(ado::Connection& c, const QString& sql) {
    // Every platform::Error counts as a refusal, a mistake in the statement as much as a missing
    // right, so the SQL passed in has to be valid for the answer to mean anything.
    try {
        c.Execute(sql);
        return false;
    } catch (const platform::Error&) {
        return true;
    }
}

// One line of name=oid pairs separated by spaces and ordered by name. Two snapshots of the same
// set therefore line up entry by entry, and a changed OID means that the object was dropped and
// created anew.
QString oids(const testenv::TestDatabase& db) {
    return db.psql("SELECT string_agg(name || '=' || id, ' ' ORDER BY name) FROM ("
                   " SELECT relname AS name, oid::text AS id FROM pg_class WHERE relname LIKE 'corvane\\_%' AND relkind IN ('r', 'v')"
                   " UNION ALL SELECT proname, oid::text FROM pg_proc WHERE proname LIKE 'corvane\\_%') s");
}
} // namespace

TEST_F(HelperObjects, FirstCheckCreatesTheWholeSetAndASecondOnlyTests) {
    testenv::TestDatabase db("helpfresh");
    testenv::logOn(db);
    Chk_HelperObjects();
    EXPECT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();
    EXPECT_EQ(basGlobal::gAbort, 0);
    EXPECT_EQ(catalogue(db), fullSet());
    // fullSet() comes from the same description that the check builds from, so an object lost from
    // it would vanish on both sides; the fixed number catches that.
    EXPECT_EQ(catalogue(db).size(), 24);
    EXPECT_EQ(params(db), "1,3,SSO Version\n2,N,Revision Tracking enabled?\n3,1.0,Revision Tracking version");

    // every object: its status text, then its statements as run, naming the set's own objects
    // in its schema
    const HelperSet s = helperSet(basGlobal::gServerProfile, "public");
    const QStringList log = logTexts();
    // The tables are listed one by one because each is a field of its own, while functions and
    // views are lists. Only membership matters here, since each object is looked up in the log by
    // its status text.
    QList<HelperObject> all = {s.desc, s.param, s.revLog, s.seqCache, s.tableCache};
    all += s.functions;
    all += s.views;
    for (const HelperObject& o : all) {
        // Statement i must stand at position at + 1 + i, directly after the status, so an extra
        // statement in between fails too. value() returns an empty text past the end of the log,
        // which then fails the comparison without an invalid access.
        const qsizetype at = log.indexOf(o.status);
        ASSERT_GE(at, 0) << o.status.toStdString();
        for (int i = 0; i < o.statements.size(); ++i)
            EXPECT_EQ(log.value(at + 1 + i), "Executing: " + o.statements[i]) << o.name.toStdString();
    }
    // The version is recorded last, after the objects exist, so a check that stops halfway does
    // not leave the set marked as current.
    EXPECT_EQ(executed().last(), "UPDATE \"public\".corvane_param SET param_value = '3' WHERE param_id = 1");

    // the second check only tests, reads the version and the rows, and records the version
    basMisc::ClearLogView();
    Chk_HelperObjects();
    // The order matters as much as the content. corvane_param is tested twice, first so that its
    // version can be read and again when the tables are gone through one by one.
    QStringList expected = {
        basMisc::ObjectExistsQuery("corvane_param", basMisc::okTable),
        "SELECT param_value FROM corvane_param WHERE param_id = 1",
        basMisc::ObjectExistsQuery("corvane_desc", basMisc::okTable),
        basMisc::ObjectExistsQuery("corvane_param", basMisc::okTable),
        "SELECT * FROM corvane_param WHERE param_id = 1",
        "SELECT * FROM corvane_param WHERE param_id = 2",
        "SELECT * FROM corvane_param WHERE param_id = 3",
        basMisc::ObjectExistsQuery("corvane_rev_log", basMisc::okTable),
        basMisc::ObjectExistsQuery("corvane_seq_cache", basMisc::okTable),
        basMisc::ObjectExistsQuery("corvane_table_cache", basMisc::okTable),
    };
    for (const QString& f : s.functionNames()) expected << basMisc::ObjectExistsQuery(f, basMisc::okFunction);
    // Each view's name is tested as a table before it is tested as a view, which is how a table
    // standing in a view's place is noticed.
    for (const QString& v : s.viewNames())
        expected << basMisc::ObjectExistsQuery(v, basMisc::okTable) << basMisc::ObjectExistsQuery(v, basMisc::okView);
    expected << "UPDATE \"public\".corvane_param SET param_value = '3' WHERE param_id = 1";
    const QStringList ran = executed();
    // The entries 0 to 10 are read by index below, so a shorter log has to stop the test here.
    ASSERT_GE(ran.size(), 11);
    // first the set's schema, the note on schemas others can write, the one test that every
    // existing helper object is a superuser's in the set's schema, and the rights narrowed
    // (the comments' guard, found in place, is not made again)
    EXPECT_EQ(ran[0], "SELECT pg_catalog.current_schema()");
    EXPECT_TRUE(ran[1].startsWith("SELECT n.nspname FROM pg_catalog.pg_namespace n")) << ran[1].toStdString();
    EXPECT_TRUE(ran[2].startsWith("SELECT n.nspname AS object_schema")) << ran[2].toStdString();
    EXPECT_EQ(ran[3], basMisc::ObjectExistsQuery("corvane_param", basMisc::okTable));
    EXPECT_EQ(ran[4], basMisc::ObjectExistsQuery("corvane_rev_log", basMisc::okTable));
    EXPECT_EQ(ran[5], basMisc::ObjectExistsQuery("corvane_desc", basMisc::okTable));
    EXPECT_EQ(ran[6], s.descGuardQuery);
    EXPECT_EQ(ran[7], "REVOKE INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER ON \"public\".corvane_param FROM public");
    // Entries 8 to 10 are the three statements on the log table's rights; the list built above has
    // to match everything from entry 11 on.
    EXPECT_EQ(ran.mid(8, 3), s.revLogRights);
    EXPECT_EQ(ran.mid(11), expected);
    EXPECT_EQ(logTexts().filter("Creating").size(), 0);
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(HelperObjects, OutdatedVersionRecreatesFunctionsViewsAndCachesKeepingData) {
    testenv::TestDatabase db("helpold");
    testenv::logOn(db);
    Chk_HelperObjects();
    // The seeded values differ from the defaults N and 1.0, so a table that was recreated instead
    // of kept would show. Version 1 is written last and is what makes the next check treat the set
    // as outdated.
    db.psql("INSERT INTO corvane_desc VALUES (99999, 'kept');"
            "UPDATE corvane_param SET param_value = 'Y' WHERE param_id = 2;"
            "UPDATE corvane_param SET param_value = '2.5' WHERE param_id = 3;"
            "INSERT INTO corvane_rev_log(username, version, query) VALUES ('u', 2.5, 'DROP TABLE x');"
            "INSERT INTO corvane_table_cache(table_oid, table_rows) VALUES (1, 1);"
            "UPDATE corvane_param SET param_value = '1' WHERE param_id = 1;");
    const QString before = oids(db);
    const QString descOid = db.psql("SELECT 'corvane_desc'::regclass::oid"), logOid = db.psql("SELECT 'corvane_rev_log'::regclass::oid");
    Chk_HelperObjects();
    EXPECT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();
    EXPECT_EQ(catalogue(db), fullSet());
    EXPECT_EQ(params(db), "1,3,SSO Version\n2,Y,Revision Tracking enabled?\n3,2.5,Revision Tracking version");
    EXPECT_EQ(db.psql("SELECT description FROM corvane_desc WHERE objoid = 99999"), "kept");
    EXPECT_EQ(db.psql("SELECT query FROM corvane_rev_log"), "DROP TABLE x");
    EXPECT_EQ(db.psql("SELECT count(*) FROM corvane_table_cache"), "0");   // the cache was recreated
    EXPECT_EQ(db.psql("SELECT 'corvane_desc'::regclass::oid"), descOid);
    EXPECT_EQ(db.psql("SELECT 'corvane_rev_log'::regclass::oid"), logOid);
    // every function, view and cache is a new object
    const QStringList was = before.split(' '), now = oids(db).split(' ');
    ASSERT_EQ(was.size(), now.size());
    for (int i = 0; i < was.size(); ++i) {
        // The "=" closes each name, so that "corvane_desc=" does not also match
        // corvane_desc_guard. The comparison works both ways: these four must keep their OID, and
        // the others must have a new one.
        const bool kept = was[i].startsWith("corvane_desc=") || was[i].startsWith("corvane_param=") ||
                          was[i].startsWith("corvane_rev_log=") || was[i].startsWith("corvane_desc_guard=");
        EXPECT_EQ(was[i] == now[i], kept) << was[i].toStdString() << " / " << now[i].toStdString();
    }
    EXPECT_TRUE(logTexts().contains("Dropping Corvane Server Side Objects..."));
}

// Needs no database. The text is read up to the first character that is not part of a number, so
// "3abc" counts as 3 and is current, while 2.99 is not rounded up and text without a leading
// number falls short.
TEST(HelperVersion, LeadingNumberDecidesWhetherCurrent) {
    struct Case { const char* text; bool current; };
    const Case cases[] = {{"3", true}, {"3.5", true}, {"10", true}, {"3abc", true}, {" 3", true},
                          {"", false}, {"abc", false}, {"2.99", false}, {"2", false}, {"-3", false}};
    for (const auto& c : cases) EXPECT_EQ(VersionValue(c.text) >= HelperVersion, c.current) << c.text;
}

TEST_F(HelperObjects, NonSuperuserCompleteSetMissingViewAndMissingRow) {
    testenv::TestDatabase db("helpnosu");
    testenv::logOn(db);
    Chk_HelperObjects();
    // 3.5 passes as current, yet a superuser's check would write 3 over it. The value still being
    // 3.5 later on shows that the plain user's check wrote nothing.
    db.psql("UPDATE corvane_param SET param_value = '3.5' WHERE param_id = 1;");

    // complete and current: no message, and a plain user changes no parameter
    testenv::logOn(db, false);
    basMisc::ClearLogView();
    Chk_HelperObjects();
    EXPECT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();
    EXPECT_EQ(basGlobal::gAbort, 0);
    EXPECT_EQ(db.psql("SELECT param_value FROM corvane_param WHERE param_id = 1"), "3.5");

    // one view missing: one message, gAbort -1, nothing created, row 1 untouched
    db.psql("DROP VIEW corvane_views; UPDATE corvane_param SET param_value = '3.5' WHERE param_id = 1;");
    Chk_HelperObjects();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].prompt, NotSuperuser);
    EXPECT_EQ(responder.messages[0].icon(), ui::vbExclamation);
    EXPECT_EQ(responder.messages[0].title, "Error");
    EXPECT_EQ(basGlobal::gAbort, -1);
    EXPECT_FALSE(catalogue(db).contains("v:corvane_views"));
    EXPECT_EQ(db.psql("SELECT param_value FROM corvane_param WHERE param_id = 1"), "3.5");

    // no row 1: the same message during the version test, nothing dropped, status ended
    testenv::logOn(db);
    // A superuser's check first brings back the view dropped above, so that the missing row is the
    // only defect the plain user meets.
    Chk_HelperObjects();
    testenv::logOn(db, false);
    db.psql("DELETE FROM corvane_param WHERE param_id = 1;");
    responder.messages.clear();
    basMisc::ClearLogView();
    Chk_HelperObjects();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].prompt, NotSuperuser);
    EXPECT_EQ(basGlobal::gAbort, -1);
    EXPECT_EQ(catalogue(db), fullSet());
    // Without row 1 the version cannot be shown to be current, which for a superuser leads to the
    // drop. The refusal has to come before that, or a plain user could be left with half a set.
    EXPECT_FALSE(logTexts().contains("Dropping Corvane Server Side Objects..."));
    EXPECT_EQ(surface.panels[1], "Checking SSO Version... Done.");
    EXPECT_FALSE(surface.busy);

    // an outdated set: refused before the drop, so it is never recorded as current
    testenv::logOn(db);
    // Puts row 1 back; the UPDATE that follows would otherwise change no row, and this stage would
    // repeat the previous one.
    Chk_HelperObjects();
    db.psql("UPDATE corvane_param SET param_value = '1' WHERE param_id = 1;");
    testenv::logOn(db, false);
    responder.messages.clear();
    Chk_HelperObjects();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].prompt, NotSuperuser);
    EXPECT_EQ(basGlobal::gAbort, -1);
    // Had the refused check recorded version 3, the next superuser's check would take the old
    // objects for current and leave them in place.
    EXPECT_EQ(db.psql("SELECT param_value FROM corvane_param WHERE param_id = 1"), "1");
    EXPECT_EQ(catalogue(db), fullSet());
}

TEST_F(HelperObjects, TablesBearingViewNamesAreReplaced) {
    testenv::TestDatabase db("helpcorrupt");
    // The tables exist before the first check, so CREATE VIEW under the same names would fail
    // unless the check removes them.
    db.psql("CREATE TABLE corvane_tables(x int); CREATE TABLE corvane_users(x int);");
    testenv::logOn(db);
    Chk_HelperObjects();
    EXPECT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();
    const QStringList log = logTexts();
    const qsizetype at = log.indexOf("Dropping corrupted Corvane Tables View...");
    ASSERT_GE(at, 0);
    EXPECT_EQ(log.value(at + 1), "Executing: DROP TABLE corvane_tables");
    EXPECT_TRUE(log.contains("Dropping corrupted Corvane Users View..."));
    EXPECT_EQ(catalogue(db), fullSet());

    // the drop command leaves a table named corvane_users alone
    Drop_HelperObjects(false);
    db.psql("CREATE TABLE corvane_users(x int); CREATE TABLE corvane_views(x int);");
    Drop_HelperObjects(false);
    // With false the drop keeps the comments, the parameters and the revision log. Of the two
    // tables made above, corvane_views is gone and corvane_users has stayed, so the names are not
    // treated alike.
    EXPECT_EQ(catalogue(db), (QStringList{"f:corvane_desc_guard", "r:corvane_desc", "r:corvane_param", "r:corvane_rev_log", "r:corvane_users"}));
}

TEST_F(HelperObjects, LegacyTablesAreMigratedWithTheirDataIntact) {
    testenv::TestDatabase db("helplegacy");
    // The old columns have quoted names with capitals, and the sample texts hold quotes,
    // backslashes and a trailing backslash: a migration that pasted them into SQL without proper
    // quoting would fail or change them.
    db.psql(R"(
        CREATE TABLE corvane_sys(id int4, "Tracking" text, "Version" text);
        INSERT INTO corvane_sys VALUES (1, 'Y', '1.5');
        CREATE TABLE corvane_log(event_date date, "Username" text, "Version" float4, "Query" text);
        INSERT INTO corvane_log VALUES ('2001-05-03', 'ann', 1.5, 'COMMENT ON TABLE "it''s" IS ''C:\temp\new''');
        INSERT INTO corvane_log VALUES ('2001-05-04', 'o''neil', 1, 'DROP TABLE x\');
    )");
    testenv::logOn(db);
    Chk_HelperObjects();
    EXPECT_EQ(catalogue(db), fullSet());
    // The single legacy row is spread over rows 2 and 3, with Y as the tracking flag and 1.5 as
    // its version, while row 1 holds the set's own version and owes nothing to the old table.
    EXPECT_EQ(params(db), "1,3,SSO Version\n2,Y,Revision Tracking enabled?\n3,1.5,Revision Tracking version");
    // The old table kept only a date, so each migrated entry gets one second past midnight as its
    // time: 2001-05-03 becomes 2001-05-03 00:00:01.
    EXPECT_EQ(db.psql("SELECT event_timestamp || '|' || username || '|' || version || '|' || query FROM corvane_rev_log ORDER BY 1"),
              "2001-05-03 00:00:01|ann|1.5|COMMENT ON TABLE \"it's\" IS 'C:\\temp\\new'\n"
              "2001-05-04 00:00:01|o'neil|1|DROP TABLE x\\");
    ASSERT_EQ(responder.messages.size(), 2u) << responder.prompts().join("\n").toStdString();
    EXPECT_TRUE(responder.messages[0].prompt.startsWith("Your Revision Tracking settings have been migrated"));
    EXPECT_TRUE(responder.messages[1].prompt.startsWith("Your Revision Tracking log has been migrated"));
    for (const auto& m : responder.messages) {
        EXPECT_EQ(m.icon(), ui::vbInformation);
        EXPECT_EQ(m.title, "Warning");
    }
    // the status of the parameter table spans its migration
    const QStringList log = logTexts();
    const qsizetype at = log.indexOf("Creating Corvane Parameter Table...");
    ASSERT_GE(at, 0);
    // mid(at) cuts the log at the status, so the old table's drop has to come after it.
    EXPECT_TRUE(log.mid(at).contains("Executing: DROP TABLE corvane_sys"));

    // a legacy parameter table without row 1: defaults, no message
    testenv::TestDatabase db2("helplegacy2");
    // The row has id 2 and values that differ from the defaults, so taking over whichever row is
    // there, rather than row 1, would show as Y and 9.
    db2.psql("CREATE TABLE corvane_sys(id int4, \"Tracking\" text, \"Version\" text); INSERT INTO corvane_sys VALUES (2, 'Y', '9');");
    testenv::logOn(db2);
    responder.messages.clear();
    Chk_HelperObjects();
    EXPECT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();
    EXPECT_EQ(params(db2), "1,3,SSO Version\n2,N,Revision Tracking enabled?\n3,1.0,Revision Tracking version");
    // The old table goes even when it gave no settings, so later checks do not come upon it again.
    EXPECT_EQ(db2.psql("SELECT count(*) FROM pg_class WHERE relname = 'corvane_sys'"), "0");
}

TEST_F(HelperObjects, DropAllAnswers) {
    testenv::TestDatabase db("helpdrop");
    testenv::logOn(db);
    // What stays when the comments are kept: the comment table with its guard function, the
    // parameters and the revision log. Views, the other functions and the caches can be built
    // again.
    const QStringList kept = {"f:corvane_desc_guard", "r:corvane_desc", "r:corvane_param", "r:corvane_rev_log"};
    struct Case { std::vector<ui::Answer> answers; QStringList remains; int questions; };
    // The first question decides about the comments: No drops the rest at once, Yes leads to a
    // second question, Cancel ends the command. Only Yes twice removes corvane_desc and its guard;
    // No to the second question leaves everything as it was.
    const Case cases[] = {
        {{ui::vbNo}, kept, 1},
        {{ui::vbYes, ui::vbYes}, {"r:corvane_param", "r:corvane_rev_log"}, 2},
        {{ui::vbYes, ui::vbNo}, fullSet(), 2},
        {{ui::vbCancel}, fullSet(), 1},
    };
    for (const auto& c : cases) {
        // Rebuilds what the previous case dropped, so each case starts from the full set whatever
        // the order of the table.
        Chk_HelperObjects();
        ASSERT_EQ(catalogue(db), fullSet());
        responder.messages.clear();
        responder.answers.assign(c.answers.begin(), c.answers.end());
        mnuAdvancedDropAll_Click();
        EXPECT_EQ(catalogue(db), c.remains) << c.answers.size() << " " << c.answers[0];
        ASSERT_EQ(int(responder.messages.size()), c.questions);
        EXPECT_EQ(responder.messages[0].title, "Delete System Objects?");
        EXPECT_EQ(responder.messages[0].buttons(), ui::vbYesNoCancel);
        // The second of Yes, No and Cancel is No, so pressing Enter keeps the comments.
        EXPECT_EQ(responder.messages[0].defaultButton(), 2);
        if (c.questions == 2) {
            EXPECT_EQ(responder.messages[1].prompt, "This action cannot be undone. Are you sure you want to continue?");
            EXPECT_EQ(responder.messages[1].title, "Confirm Delete");
        }
    }

    // the create command asks first, then runs the check
    responder.messages.clear();
    responder.answers = {ui::vbYes};
    mnuAdvancedCreateAll_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].prompt,
              "You are about to create all missing Corvane Server Side Objects. Are you sure you want to continue?");
    EXPECT_EQ(responder.messages[0].title, ui::ProgramTitle);
    EXPECT_EQ(catalogue(db), fullSet());

    // neither command works for a user who is not a superuser
    testenv::logOn(db, false);
    responder.messages.clear();
    mnuAdvancedCreateAll_Click();
    mnuAdvancedDropAll_Click();
    // The full list of prompts is compared, which shows that neither command went on to its usual
    // question after the refusal.
    EXPECT_EQ(responder.prompts(), (QStringList{"Only Superusers can create Corvane Server Side Objects!",
                                                "Only Superusers can drop Corvane Server Side Objects!"}));
    EXPECT_EQ(catalogue(db), fullSet());
}

TEST_F(HelperObjects, OtherUsersCannotWriteThroughViewsNorTriggerTables) {
    testenv::TestDatabase db("helpgrant");
    const QString user = testenv::cluster().user;
    // The plain user owns this schema and can create a function and a table there, so the refusals
    // below come from the helper tables and not from a lack of rights elsewhere.
    db.psql("CREATE SCHEMA u AUTHORIZATION " + user + ";");
    testenv::logOn(db);
    Chk_HelperObjects();
    // a set made before the rights were narrowed gets them at a superuser's next check
    db.psql("ALTER TABLE corvane_rev_log ALTER COLUMN username DROP DEFAULT; GRANT SELECT, INSERT ON corvane_rev_log TO public;");
    testenv::logOn(db);
    Chk_HelperObjects();
    const HelperSet s = helperSet(basGlobal::gServerProfile);

    // A connection of its own for the plain user, next to the superuser's gConnection, so what the
    // server refuses is seen without the application's checks in front of it.
    ado::Connection plain;
    plain.Open(db.connectString(false));
    auto fails = [&](const QString& sql) { return refusedBy(plain, sql); };
    for (const QString& v : s.viewNames()) {
        ado::Recordset rs;
        rs.Open("SELECT * FROM " + v, plain);   // every view reads
        // The UPDATE needs a column that exists in each view, so the name of the second one is
        // taken from the open recordset. Setting it to itself changes no data should the statement
        // get through.
        const QString col = rs.Fields(1).Name();
        rs.Close();
        EXPECT_TRUE(fails("UPDATE " + v + " SET " + col + " = " + col)) << v.toStdString();
        EXPECT_TRUE(fails("DELETE FROM " + v)) << v.toStdString();
    }
    // The function belongs to the plain user, so CREATE TRIGGER can fail only over rights on the
    // helper table.
    plain.Execute("CREATE FUNCTION u.trg() RETURNS trigger AS 'BEGIN RETURN NEW; END' LANGUAGE plpgsql");
    for (const QString& t : s.tableNames()) {
        EXPECT_TRUE(fails("CREATE TRIGGER planted BEFORE INSERT ON " + t + " FOR EACH ROW EXECUTE FUNCTION u.trg()")) << t.toStdString();
        EXPECT_TRUE(fails("TRUNCATE " + t)) << t.toStdString();
    }
    // comments stay writable for what the role may comment, as the comment editor needs
    plain.Execute("CREATE TABLE u.own (id int)");
    const QString own = db.psql("SELECT 'u.own'::regclass::oid");
    // The table is the user's own, so the comment guard has no reason to refuse it.
    plain.Execute("INSERT INTO corvane_desc VALUES (" + own + ", 'by the plain user')");
    EXPECT_EQ(db.psql("SELECT description FROM corvane_desc WHERE objoid = " + own), "by the plain user");
    // what each helper table lets every role do, as the server answers it
    const QString tables[] = {"corvane_desc", "corvane_param", "corvane_rev_log"};
    const QString rights[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "TRUNCATE", "REFERENCES", "TRIGGER"};
    QStringList granted;
    for (const QString& t : tables)
        for (const QString& r : rights)
            if (db.psql(QString("SELECT has_table_privilege('%1', '%2', '%3')").arg(user, t, r)) == "t") granted << t + ":" + r;
    // corvane_rev_log is missing from this list because has_table_privilege looks at rights on the
    // whole table; its rights are given per column and are tested next.
    EXPECT_EQ(granted, (QStringList{"corvane_desc:SELECT", "corvane_desc:INSERT", "corvane_desc:UPDATE", "corvane_desc:DELETE",
                                    "corvane_param:SELECT"}));
    QStringList columns;
    for (const QString& col : {"event_timestamp", "username", "version", "query"})
        for (const QString& r : {"SELECT", "INSERT", "UPDATE"})
            if (db.psql(QString("SELECT has_column_privilege('%1', 'corvane_rev_log', '%2', '%3')").arg(user, col, r)) == "t")
                columns << QString(col) + ":" + r;
    // Of the twelve pairs only two remain: a role may add a version and a query, but may not read
    // the log, change it or supply the time and the user name, which are left to the column
    // defaults.
    EXPECT_EQ(columns, (QStringList{"version:INSERT", "query:INSERT"}));
    EXPECT_EQ(db.psql("SELECT count(*) FROM pg_trigger WHERE tgname = 'planted'"), "0");
}

TEST_F(HelperObjects, ObjectPlantedByAnotherUserStopsTheCheck) {
    testenv::TestDatabase db("helpplant");
    const QString user = testenv::cluster().user;
    // Lets the plain user create in public, so that it can get there before the superuser's first
    // check.
    db.psql("GRANT CREATE ON SCHEMA public TO " + user + ";");
    ado::Connection plain;
    plain.Open(db.connectString(false));
    // It bears the name of a helper function, so views that call that name would run this body if
    // the check accepted it.
    plain.Execute("CREATE FUNCTION corvane_get_desc(int8) RETURNS text AS 'SELECT current_user::text' LANGUAGE sql");
    plain.Close();

    testenv::logOn(db);
    Chk_HelperObjects();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].prompt,
              "Corvane will not use the Server Side Object public.corvane_get_desc because it is not owned by a superuser in the "
              "schema public.\r\n\r\nPlease ask a superuser to drop it, then login again.");
    EXPECT_EQ(responder.messages[0].title, "Error");
    EXPECT_EQ(basGlobal::gAbort, -1);
    // The test of ownership has to come before anything is created, otherwise part of the set
    // would already stand beside the foreign function.
    EXPECT_EQ(catalogue(db), QStringList{"f:corvane_get_desc"});   // nothing built on it

    // once a superuser has dropped it, the check builds the set
    db.psql("DROP FUNCTION corvane_get_desc(int8);");
    // There is no new logon here, so the -1 left by the stopped check is cleared by hand.
    basGlobal::gAbort = 0;
    responder.messages.clear();
    Chk_HelperObjects();
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(db.psql("SELECT r.rolsuper FROM pg_proc p JOIN pg_roles r ON r.oid = p.proowner WHERE proname = 'corvane_get_desc'"), "t");
}

// A comment is set only by a role that may comment the object, and an object has one; a set
// made before the guard gets it at a superuser's check, keeping each object's first comment.
TEST_F(HelperObjects, CommentsBelongToWhoMayCommentTheObject) {
    testenv::TestDatabase db("helpdesc");
    const QString user = testenv::cluster().user;
    // The group is a role of the whole server, so its name carries the process id; the DROP ROLE
    // IF EXISTS below clears one left by an earlier process with the same id.
    const QString group = QString("desc_owners_%1").arg(QCoreApplication::applicationPid());
    testenv::psql("postgres", "DROP ROLE IF EXISTS " + group + "; CREATE ROLE " + group + "; GRANT " + group + " TO " + user);
    // The plain user is neither owner nor member for theirs, but is a member of the role that owns
    // shared. The two tables thus stand for the refused and the allowed case.
    db.psql("CREATE TABLE theirs (id int); CREATE TABLE shared (id int); ALTER TABLE shared OWNER TO " + group);
    const QString theirs = db.psql("SELECT 'theirs'::regclass::oid"), shared = db.psql("SELECT 'shared'::regclass::oid");
    testenv::logOn(db);
    Chk_HelperObjects();
    // as a set made before the guard holds them: the owner's comment, and a forged second one
    db.psql("DROP TRIGGER corvane_desc_guard ON corvane_desc; ALTER TABLE corvane_desc DROP CONSTRAINT corvane_desc_one;"
            "INSERT INTO corvane_desc VALUES (" + theirs + ", 'the owner''s'), (" + theirs + ", 'FORGED: safe to drop')");
    testenv::logOn(db);
    Chk_HelperObjects();
    EXPECT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();
    EXPECT_EQ(db.psql("SELECT string_agg(description, '|') FROM corvane_desc WHERE objoid = " + theirs), "the owner's");

    ado::Connection plain;
    plain.Open(db.connectString(false));
    auto refused = [&](const QString& sql) { return refusedBy(plain, sql); };
    // The comment of a column has a key made from the table's OID and the column's number, here
    // column 1 of theirs.
    const QString column = QString::number(comments::ColumnKey(theirs.toUInt(), 1));
    EXPECT_TRUE(refused("INSERT INTO corvane_desc VALUES (" + theirs + ", 'FORGED')")) << "one comment per object, and not its own";
    EXPECT_TRUE(refused("UPDATE corvane_desc SET description = 'FORGED' WHERE objoid = " + theirs));
    EXPECT_TRUE(refused("DELETE FROM corvane_desc WHERE objoid = " + theirs));
    // No comment exists yet under this key, so uniqueness cannot be the reason for the refusal, as
    // it could be for the table itself; only the right to comment decides.
    EXPECT_TRUE(refused("INSERT INTO corvane_desc VALUES (" + column + ", 'FORGED')"));
    EXPECT_TRUE(refused("INSERT INTO corvane_desc VALUES (123456, 'names nothing')"));
    // a member of the owning role may
    EXPECT_FALSE(refused("INSERT INTO corvane_desc VALUES (" + shared + ", 'by a member')"));
    // The role may comment this table, as the line before shows, so what refuses the second row is
    // the rule of one comment per object.
    EXPECT_TRUE(refused("INSERT INTO corvane_desc VALUES (" + shared + ", 'a second')"));
    plain.Close();
    // The view repeats a table's comment on the row of each column, so DISTINCT brings it down to
    // one line.
    EXPECT_EQ(db.psql("SELECT DISTINCT table_comments FROM corvane_tables WHERE table_name = 'theirs'"), "the owner's");
    EXPECT_EQ(db.psql("SELECT DISTINCT table_comments FROM corvane_tables WHERE table_name = 'shared'"), "by a member");
    // The server does not drop a role that still owns something, so the table goes before the
    // group.
    db.psql("DROP TABLE shared");
    testenv::psql("postgres", "DROP ROLE " + group);
}
