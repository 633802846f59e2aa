// Every Yes/No column of the helper views against what the catalogue holds, on a fixture where
// each flag takes both values: a flag that reads the wrong catalogue column or swaps its words
// shows as rows that disagree.
#include "HelperCaches.h"
#include "HelperObjects.h"
#include "AppSession.h"
#include <QCoreApplication>

namespace {
// The single test builds a small fixture, creates the helper set over it and runs one generated
// query for each row of kFlags, comparing a view's word with a condition on the catalogue itself.
// A new flag column is covered by adding a row there, together with fixture objects that give it
// both words.
struct HelperFlags : testenv::SessionTest {};

// The query aliases the view as v, catalogue brings its own alias, on joins the two, and truth is
// an SQL condition over the catalogue alias that picks the expected word.
struct FlagCase {
    const char* view;
    const char* flag;
    const char* catalogue;   // joined to the view row v
    const char* on;
    const char* truth;       // what makes the flag "Yes"
    bool bothValues = true;  // the fixture gives the flag both words
};

// The lossy flag has the constant false as its truth, so the view may only say No and bothValues
// is off. The shared-table and language flags take both words from the server's own objects, as
// the fixture creates no shared table and no language.
const FlagCase kFlags[] = {
    {"corvane_indexes", "index_is_unique", "pg_catalog.pg_index x", "x.indexrelid = v.index_oid", "x.indisunique"},
    {"corvane_indexes", "index_is_primary", "pg_catalog.pg_index x", "x.indexrelid = v.index_oid", "x.indisprimary"},
    {"corvane_indexes", "index_is_lossy", "pg_catalog.pg_index x", "x.indexrelid = v.index_oid", "false", false},
    {"corvane_tables", "table_has_indexes", "pg_catalog.pg_class c", "c.oid = v.table_oid",
     "EXISTS (SELECT 1 FROM pg_catalog.pg_index i WHERE i.indrelid = c.oid)"},
    {"corvane_tables", "table_has_rules", "pg_catalog.pg_class c", "c.oid = v.table_oid",
     "EXISTS (SELECT 1 FROM pg_catalog.pg_rewrite r WHERE r.ev_class = c.oid)"},
    {"corvane_tables", "table_is_shared", "pg_catalog.pg_class c", "c.oid = v.table_oid", "c.relisshared"},
    {"corvane_tables", "table_has_primarykey", "pg_catalog.pg_class c", "c.oid = v.table_oid",
     "EXISTS (SELECT 1 FROM pg_catalog.pg_constraint k WHERE k.conrelid = c.oid AND k.contype = 'p')"},
    {"corvane_tables", "table_has_triggers", "pg_catalog.pg_class c", "c.oid = v.table_oid",
     "EXISTS (SELECT 1 FROM pg_catalog.pg_trigger t WHERE t.tgrelid = c.oid)"},
    {"corvane_tables", "column_not_null", "pg_catalog.pg_attribute a", "a.attrelid = v.table_oid AND a.attnum = v.column_position",
     "a.attnotnull"},
    {"corvane_tables", "column_has_default", "pg_catalog.pg_attribute a", "a.attrelid = v.table_oid AND a.attnum = v.column_position",
     "EXISTS (SELECT 1 FROM pg_catalog.pg_attrdef d WHERE d.adrelid = a.attrelid AND d.adnum = a.attnum)"},
    {"corvane_languages", "language_is_trusted", "pg_catalog.pg_language l", "l.oid = v.language_oid", "l.lanpltrusted"},
    {"corvane_users", "user_create_dbs", "pg_catalog.pg_roles r", "r.oid = v.user_oid", "r.rolcreatedb"},
    {"corvane_users", "user_superuser", "pg_catalog.pg_roles r", "r.oid = v.user_oid", "r.rolsuper"},
    {"corvane_sequences", "sequence_is_cycled", "pg_catalog.pg_sequence s", "s.seqrelid = v.sequence_oid", "s.seqcycle"},
};
} // namespace

TEST_F(HelperFlags, EveryFlagColumnSaysWhatTheCatalogueHolds) {
    testenv::TestDatabase db("helpflags");
    // Roles belong to the whole server and outlive the test database, so the process id keeps
    // parallel runs apart and the role is dropped explicitly at the end.
    const QString role = QStringLiteral("corvane_flags_%1").arg(QCoreApplication::applicationPid());
    // The objects contrast: f_plain has a rule but no index, key or trigger, f_keyed has those
    // three and no rule, f_keyed_i is an index that is not unique, and only one of the sequences
    // cycles.
    db.psql("CREATE ROLE " + role + " LOGIN NOCREATEDB NOSUPERUSER;"
            "CREATE TABLE f_plain (a int);"
            "CREATE RULE f_rule AS ON INSERT TO f_plain DO INSTEAD NOTHING;"
            "CREATE TABLE f_keyed (id int PRIMARY KEY, u int UNIQUE, n int NOT NULL DEFAULT 3, i int);"
            "CREATE INDEX f_keyed_i ON f_keyed (i);"
            "CREATE FUNCTION f_trg() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END';"
            "CREATE TRIGGER f_t BEFORE INSERT ON f_keyed FOR EACH ROW EXECUTE FUNCTION f_trg();"
            "CREATE SEQUENCE f_cycled CYCLE; CREATE SEQUENCE f_plain_seq;");
    testenv::logOn(db);
    basSQL::Chk_HelperObjects();
    ASSERT_EQ(basGlobal::gAbort, 0);
    basSQL::Update_SequenceCache();

    for (const FlagCase& c : kFlags) {
        // Yields three numbers: rows that disagree, different words seen, rows joined. IS DISTINCT
        // FROM counts a NULL flag as a disagreement, where a plain <> would pass over it.
        const QString sql = QStringLiteral("SELECT count(*) FILTER (WHERE v.%2 IS DISTINCT FROM CASE WHEN %5 THEN 'Yes' ELSE 'No' END)"
                                           " || ' ' || count(DISTINCT v.%2) || ' ' || count(*) FROM %1 v JOIN %3 ON %4")
                                .arg(c.view, c.flag, c.catalogue, c.on, c.truth);
        const QStringList r = db.psql(sql).trimmed().split(' ');
        ASSERT_EQ(r.size(), 3) << c.flag;
        EXPECT_EQ(r[0], "0") << c.view << "." << c.flag << ": rows that disagree with the catalogue";
        EXPECT_EQ(r[1], c.bothValues ? "2" : "1") << c.view << "." << c.flag << ": the fixture shows both words";
        // A join that matches nothing would report 0 disagreements, so the number of rows compared
        // is checked as well.
        EXPECT_NE(r[2], "0") << c.view << "." << c.flag;
    }
    testenv::logOff();
    db.psql("DROP ROLE " + role);
}
