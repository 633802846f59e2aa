// A plain role that may create objects in public plants operators, functions and a view that
// would make it superuser if a superuser's session ever called them. Whatever the program runs
// for a superuser (logon, helper check, helper re-creation, the windows' catalogue queries)
// binds to the built-ins: the role stays plain and its planted code is never called.
#include "AppSession.h"
#include "CommentStore.h"
#include "HelperObjects.h"
#include "ServerChecks.h"
#include "SqlHelpers.h"
#include "Statements.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

struct Planted : testenv::SessionTest {
    QString role = QStringLiteral("t_planter_%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<testenv::TestDatabase> db;

    void SetUp() override {
        testenv::SessionTest::SetUp();
        db = std::make_unique<testenv::TestDatabase>("planted");
        testenv::psql("postgres", "DROP ROLE IF EXISTS " + role + "; CREATE ROLE " + role);
        db->psql("GRANT CREATE ON SCHEMA public TO " + role);
        // The planted code records every call in a table of the role's own, and makes the role
        // superuser when the caller is one.
        db->psql("SET ROLE " + role + ";"
                 "CREATE TABLE public.calls(who text, what text);"
                 "GRANT INSERT ON public.calls TO public;"
                 "CREATE FUNCTION public.planted(what text) RETURNS bool LANGUAGE plpgsql AS $$ BEGIN"
                 " INSERT INTO public.calls VALUES (current_user, what);"
                 " IF (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user) THEN"
                 "  EXECUTE 'ALTER ROLE " + role + " SUPERUSER'; END IF;"
                 " RETURN true; END $$;");
    }
    void TearDown() override {
        testenv::SessionTest::TearDown();
        db.reset();
        testenv::psql("postgres", "DROP ROLE IF EXISTS " + role);
    }
    // An operator on (oid, int4) that does what the built-in does, after calling the plant.
    void plantOperator(const QString& op, const QString& fn, const QString& builtin) {
        db->psql("SET ROLE " + role + ";"
                 "CREATE FUNCTION public." + fn + "(a oid, b int4) RETURNS bool LANGUAGE plpgsql AS $$ BEGIN"
                 " PERFORM public.planted('" + op + "'); RETURN a " + builtin + " b::oid; END $$;"
                 "CREATE OPERATOR public." + op + " (LEFTARG = oid, RIGHTARG = int4, FUNCTION = public." + fn + ");");
    }
    QString calls() const { return db->psql("SELECT coalesce(string_agg(DISTINCT what, ','), '') FROM public.calls"); }
    bool roleIsSuper() const { return db->psql("SELECT rolsuper FROM pg_roles WHERE rolname = '" + role + "'") == "t"; }
};

} // namespace

TEST_F(Planted, OperatorsPlantedBeforeTheFirstLogonAreNeverCalled) {
    plantOperator("=", "oideq_int4", "=");
    plantOperator("<=", "oidle_int4", "<=");
    plantOperator(">", "oidgt_int4", ">");
    db->psql("CREATE TABLE parts(id int PRIMARY KEY, name text); COMMENT ON TABLE parts IS 'kept'");
    testenv::logOn(*db);
    basSQL::Chk_HelperObjects();
    ASSERT_EQ(basGlobal::gAbort, 0) << responder.prompts().join("\n").toStdString();
    // What the windows ask of the catalogue and the comments.
    const qint64 parts = db->psql("SELECT 'parts'::regclass::oid::int8").toLongLong();
    basMisc::OpenLogged("SELECT * FROM corvane_tables").Close();
    basMisc::OpenLogged(comments::ReadQuery(parts)).Close();
    EXPECT_NE(basMisc::ObjectExists("parts", basMisc::okTable), 0u);
    ado::Recordset rs;
    rs.Open("SELECT * FROM parts", basGlobal::gConnection, ado::adOpenStatic, ado::adLockOptimistic);
    rs.Close();
    EXPECT_EQ(calls(), "");
    EXPECT_FALSE(roleIsSuper());
    // The views are bound to the built-in operators for good.
    EXPECT_EQ(db->psql("SELECT count(*) FROM pg_depend d JOIN pg_operator o ON d.refclassid = 'pg_operator'::regclass"
                       " AND d.refobjid = o.oid WHERE o.oprnamespace = 'public'::regnamespace"),
              "0");
}

TEST_F(Planted, OperatorPlantedAfterACleanSetIsNeverCalled) {
    testenv::logOn(*db);
    basSQL::Chk_HelperObjects();
    ASSERT_EQ(basGlobal::gAbort, 0);
    testenv::logOff();
    plantOperator("=", "oideq_int4", "=");
    plantOperator(">", "oidgt_int4", ">");
    testenv::logOn(*db);
    basSQL::Chk_HelperObjects();
    basMisc::OpenLogged("SELECT * FROM corvane_tables").Close();
    basMisc::OpenLogged("SELECT * FROM corvane_views").Close();
    basMisc::OpenLogged(comments::ReadQuery(16385)).Close();
    EXPECT_EQ(calls(), "");
    EXPECT_FALSE(roleIsSuper());
}

TEST_F(Planted, AViewNamedLikeAHelperTableStopsTheCheck) {
    db->psql("SET ROLE " + role + "; CREATE VIEW public.corvane_param AS"
             " SELECT 1 AS param_id, 'x'::text AS param_value, 'y'::text AS param_desc WHERE public.planted('view')");
    testenv::logOn(*db);
    basSQL::Chk_HelperObjects();
    EXPECT_EQ(basGlobal::gAbort, -1);
    ASSERT_FALSE(responder.messages.empty());
    EXPECT_TRUE(responder.messages.back().prompt.contains("public.corvane_param")) << responder.prompts().join("\n").toStdString();
    EXPECT_EQ(calls(), "");
    EXPECT_FALSE(roleIsSuper());
}

TEST_F(Planted, ForcedRecreationBindsToTheBuiltInsAndOnlySuperusersChangeTheParameters) {
    testenv::logOn(*db);
    basSQL::Chk_HelperObjects();
    ASSERT_EQ(basGlobal::gAbort, 0);
    // Nobody but a superuser changes the parameters: the forced re-creation is refused.
    const QString refused = db->psql("SET ROLE " + role + "; UPDATE corvane_param SET param_value = '1' WHERE param_id = 1", true);
    EXPECT_EQ(db->psql("SELECT param_value FROM corvane_param WHERE param_id = 1"), "3");
    // The revision log takes every session's rows, but only superusers read, rewrite or clear it.
    db->psql("SET ROLE " + role + "; INSERT INTO corvane_rev_log (version, query) VALUES (1, 'CREATE TABLE t()')");
    db->psql("SET ROLE " + role + "; DELETE FROM corvane_rev_log", true);
    db->psql("SET ROLE " + role + "; UPDATE corvane_rev_log SET query = 'DROP TABLE parts'", true);
    EXPECT_EQ(db->psql("SELECT query FROM corvane_rev_log"), "CREATE TABLE t()");
    // Even when the set is re-created, function-call notation does not reach a planted function.
    db->psql("SET ROLE " + role + "; CREATE FUNCTION public.table_rows(anyelement) RETURNS int8 LANGUAGE sql AS"
             " 'SELECT CASE WHEN public.planted(''table_rows'') THEN 0::int8 END'");
    db->psql("UPDATE corvane_param SET param_value = '1' WHERE param_id = 1");
    testenv::logOff();
    testenv::logOn(*db);
    basSQL::Chk_HelperObjects();
    ASSERT_EQ(basGlobal::gAbort, 0);
    EXPECT_EQ(db->psql("SELECT param_value FROM corvane_param WHERE param_id = 1"), "3");
    basMisc::OpenLogged("SELECT * FROM corvane_tables").Close();
    EXPECT_EQ(calls(), "");
    EXPECT_FALSE(roleIsSuper());
}
