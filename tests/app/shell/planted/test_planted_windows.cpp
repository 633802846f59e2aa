// Every window of the program that reads the catalogue, opened by a superuser from its menu in
// a database where a plain role planted operators on (oid, integer) in public before the first
// logon: none of the planted code runs, and the role stays plain.
#include "../OneOfEachKind.h"
#include "Commands.h"
#include "tests/app/shell/frame/FrameKit.h"
#include "platform/forms/Forms.h"
#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace framekit;

TEST(PlantedWindows, NoWindowRunsWhatAPlainRolePlanted) {
    testenv::RegistryFolder registry;
    testenv::ScriptedResponder answers;
    testenv::TestDatabase db{"planted_windows"};
    const QString role = QStringLiteral("t_planter_w%1").arg(QCoreApplication::applicationPid());
    testenv::psql("postgres", "DROP ROLE IF EXISTS " + role + "; CREATE ROLE " + role);
    db.psql("GRANT CREATE ON SCHEMA public TO " + role);
    db.psql(kOneOfEachKind);
    db.psql("SET ROLE " + role + ";"
            "CREATE TABLE public.calls(what text); GRANT INSERT ON public.calls TO public;"
            "CREATE FUNCTION public.planted(what text) RETURNS bool LANGUAGE plpgsql AS $$ BEGIN"
            " INSERT INTO public.calls VALUES (what);"
            " IF (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user) THEN"
            "  EXECUTE 'ALTER ROLE " + role + " SUPERUSER'; END IF; RETURN true; END $$;");
    const struct { const char* op; const char* builtin; } ops[] = {{"=", "="}, {"<>", "<>"}, {">", ">"}, {"<=", "<="}};
    int n = 0;
    for (const auto& o : ops) {
        const QString fn = QStringLiteral("op%1").arg(n++);
        db.psql("SET ROLE " + role + "; CREATE FUNCTION public." + fn + "(a oid, b int4) RETURNS bool LANGUAGE plpgsql AS $$"
                " BEGIN PERFORM public.planted('" + o.op + "'); RETURN a " + o.builtin + " b::oid; END $$;"
                "CREATE OPERATOR public." + o.op + " (LEFTARG = oid, RIGHTARG = int4, FUNCTION = public." + fn + ")");
    }

    resetGlobals();
    Frame frame{db};
    frame.start();
    ASSERT_TRUE(basGlobal::gConnection.IsOpen());
    // Whatever a window asks while it loads is answered at once, and modal windows close.
    answers.answers.assign(64, ui::vbNo);
    for (const char* item : {"mnuSchemaDatabases", "mnuSchemaTables", "mnuSchemaIndexes", "mnuSchemaViews",
                             "mnuSchemaSequences", "mnuSchemaTriggers", "mnuSchemaFunctions", "mnuSchemaLanguages",
                             "mnuSchemaPrivileges", "mnuSystemUsers", "mnuSystemGroups", "mnuSystemTracking",
                             "mnuToolsImport", "mnuToolsMigration", "mnuToolsSQL"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(commands::IsBound(item));
        QTimer::singleShot(0, [] {
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
        commands::Run(item);
        QApplication::processEvents();
        EXPECT_EQ(db.psql("SELECT coalesce(string_agg(DISTINCT what, ','), '') FROM public.calls"), "");
    }
    EXPECT_EQ(db.psql("SELECT rolsuper FROM pg_roles WHERE rolname = '" + role + "'"), "f");
    forms::UnloadAll();
    frame.close();
    resetGlobals();
    db.psql("DROP OWNED BY " + role + " CASCADE", true);
    testenv::psql("postgres", "DROP ROLE IF EXISTS " + role, true);
}
