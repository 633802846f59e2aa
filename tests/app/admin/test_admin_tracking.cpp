// Revision tracking stores its switch and version, and an upgrade script written from the log rebuilds the schema in psql.
#include "AdminFixture.h"
#include "UpgradeScript.h"
#include "RevisionText.h"
#include "SqlHelpers.h"
#include "SqlText.h"
#include "controls/grid/DataGrid.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmPrivileges.h"
#include "frmSQL.h"
#include "frmTracking.h"
#include "frmUpgrade.h"
#include "platform/forms/Forms.h"
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>

using admintest::Admin;
using testenv::executed;

namespace {
// Runs a script with psql as the superuser, who can also connect as the cluster's plain user,
// so each \connect line of the script takes effect; psql's output, and its exit code.
// Without stopping on errors, every row of the script is tried.
QString replayAsEveryRole(const QString& database, const QString& path, int* exitCode, bool stopOnError = true) {
    const testenv::Cluster& c = testenv::cluster();
    QTemporaryDir dir;
    QFile pass(dir.filePath("pgpass"));
    pass.open(QIODevice::WriteOnly);
    pass.write(QStringLiteral("*:*:*:%1:%2\n*:*:*:%3:%4\n").arg(c.su, c.suPassword, c.user, c.userPassword).toUtf8());
    pass.close();
    pass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("PGPASSWORD");
    env.insert("PGPASSFILE", pass.fileName());
    p.setProcessEnvironment(env);
    p.start(c.pgbin + "/psql", {"-X", "-q", "-v", stopOnError ? "ON_ERROR_STOP=1" : "ON_ERROR_STOP=0", "-h", c.host, "-p", QString::number(c.port), "-U", c.su,
                                "-d", database, "-f", path});
    p.waitForFinished(120000);
    *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}
} // namespace

TEST(UpgradeScript, StatementsEndedForPsql) {
    struct Case {
        QString query, expected;
    } cases[] = {
        {"DROP TABLE x", "DROP TABLE x;"},
        {"DROP TABLE x;  \r\n", "DROP TABLE x;"},
        {"CREATE VIEW v AS\nSELECT 1", "CREATE VIEW v AS\r\nSELECT 1;"},
        {"SELECT 1 -- one", "SELECT 1 -- one\r\n;"},
        {"SELECT 1 -- one;", "SELECT 1 -- one;\r\n;"},
        {"SELECT 1 /* ; */", "SELECT 1 /* ; */;"},
        {"SELECT '--'", "SELECT '--';"},
    };
    for (const Case& c : cases) EXPECT_EQ(upgrade::EndedStatement(c.query), c.expected);
    EXPECT_EQ(upgrade::ConnectLine("o\"neil"), "\\connect - \"o\"\"neil\"");
    EXPECT_EQ(upgrade::ConnectLine("x\"\n\\! touch f"), "") << "a line break would end the command";
    double v = 0;
    EXPECT_TRUE(upgrade::ParseVersion("1.5", v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_FALSE(upgrade::ParseVersion("abc", v));
    EXPECT_FALSE(upgrade::ParseVersion("1;DROP TABLE x", v));
}

TEST_F(Admin, TrackingWindowStoresSwitchAndVersion) {
    psql("UPDATE corvane_param SET param_value = 'Y' WHERE param_id = 2;"
         "INSERT INTO corvane_rev_log (username, version, query) VALUES ('alice', 1, 'DROP TABLE a')");
    basMisc::ClearLogView();
    auto* w = new frmTracking;
    // filling the options takes them into the session and writes nothing back
    EXPECT_EQ(executed().filter("corvane_").filter(QRegularExpression("^(SELECT|UPDATE)")),
              (QStringList{"SELECT * FROM corvane_rev_log", "SELECT param_value FROM corvane_param WHERE param_id = 2",
                           "SELECT param_value FROM corvane_param WHERE param_id = 3"}));
    EXPECT_TRUE(basGlobal::gTracking);
    EXPECT_EQ(w->grdLog->RowCount(), 1);

    w->kxsTracking->setText("N");
    EXPECT_FALSE(basGlobal::gTracking);
    EXPECT_EQ(psql("SELECT param_value FROM corvane_param WHERE param_id = 2"), "N");
    w->txtTracking->setText("");
    EXPECT_EQ(answers.prompts(), QStringList{"Data entered is not a valid number!"});
    w->txtTracking->setText("2.5");
    EXPECT_EQ(psql("SELECT param_value FROM corvane_param WHERE param_id = 3"), "2.5");
    EXPECT_FLOAT_EQ(basGlobal::gTrackVer, 2.5f);

    // Clear: No to either question leaves the log alone
    answers.answers = {ui::vbNo, ui::vbYes, ui::vbNo};
    w->cmdClearLog_Click();
    w->cmdClearLog_Click();
    EXPECT_EQ(psql("SELECT count(*) FROM corvane_rev_log"), "1");
    answers.answers = {ui::vbYes, ui::vbYes};
    basMisc::ClearLogView();
    w->cmdClearLog_Click();
    EXPECT_EQ(psql("SELECT count(*) FROM corvane_rev_log"), "0");
    EXPECT_EQ(w->grdLog->RowCount(), 0);
    EXPECT_EQ(executed().filter("corvane_rev_log"), (QStringList{"DELETE FROM corvane_rev_log", "SELECT * FROM corvane_rev_log"}))
        << "the log is read again as every statement is sent, logged";
    delete w;
}

TEST_F(Admin, UpgradeScriptSelectsByVersion) {
    psql("INSERT INTO corvane_rev_log (event_timestamp, username, version, query) VALUES"
         " ('2026-01-03', 'bob', 1.2, 'DROP TABLE c'), ('2026-01-01', 'alice', 0.9, 'DROP TABLE a'),"
         " ('2026-01-02', 'alice', 1, 'DROP TABLE b')");
    QTemporaryDir dir;
    const QString path = dir.filePath("up.sql");
    auto* w = new frmUpgrade;
    EXPECT_EQ(w->txtVersion->text(), "1");
    w->txtFile->setText(path);
    w->txtVersion->setText("abc");
    w->cmdCreateScript_Click();
    EXPECT_EQ(answers.prompts(), QStringList{"The version number must be a valid decimal number!"});
    EXPECT_FALSE(QFile::exists(path));
    w->txtVersion->setText("1");
    w->chkConnect->setChecked(true);
    w->cmdCreateScript_Click();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString settings = upgrade::SettingsLines();
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "\\connect - \"alice\"\r\n" + settings + "DROP TABLE b;\r\n\\connect - \"bob\"\r\n" + settings + "DROP TABLE c;\r\n");
    EXPECT_EQ(answers.prompts().last(), "Upgrade script from version 1 has been written to " + path +
                                            ".\r\n2 Queries were written.\r\n2 of them were recorded by users other than " +
                                            basGlobal::gUsername + ".");
}

// DDL made through the program's windows, logged, written out, and run by psql on an empty
// database, gives the same schema.
TEST_F(Admin, UpgradeScriptRebuildsTheSchemaInPsql) {
    const QString user = admintest::role("replayed");
    roles << user;
    const QString password = "it's a \\ secret";
    basGlobal::gTracking = true;
    auto run = [&](const QString& sql) {
        auto* w = new frmSQL;
        w->setSQLText(sql);
        w->cmdExecute_Click();
        delete w;
    };
    run("CREATE TABLE items (id serial PRIMARY KEY, name varchar(40) NOT NULL, qty integer DEFAULT 0, CHECK (qty >= 0))");
    run("CREATE INDEX items_name ON items (name)");
    run("CREATE SEQUENCE batch INCREMENT 5 START 100");
    run("CREATE VIEW item_names AS SELECT id, name FROM items WHERE qty > 0");
    run("CREATE FUNCTION stamp() RETURNS trigger AS $$ BEGIN NEW.name := upper(NEW.name); RETURN NEW; END; $$ LANGUAGE plpgsql");
    run("CREATE TRIGGER items_stamp BEFORE INSERT ON items FOR EACH ROW EXECUTE FUNCTION stamp()");
    run("CREATE USER \"" + user + "\" WITH PASSWORD '" + QString(password).replace("'", "''") + "'");
    {
        frmPrivileges p;
        for (int i = 0; i < p.lvClass->topLevelItemCount(); ++i)
            if (p.lvClass->topLevelItem(i)->text(0) != "items_id_seq") p.lvClass->topLevelItem(i)->setCheckState(0, Qt::Checked);
        for (int i = 0; i < p.lstUsers->count(); ++i)
            if (p.lstUsers->item(i)->text() == user) p.lstUsers->item(i)->setCheckState(Qt::Checked);
        p.chkPrivilege[1]->setChecked(true);
        p.chkPrivilege[3]->setChecked(true);
        p.cmdApply_Click();
    }
    ASSERT_EQ(answers.prompts().filter("Error").size(), 0) << answers.prompts().join("\n").toStdString();
    EXPECT_EQ(psql("SELECT count(*) FROM corvane_rev_log WHERE query LIKE '%secret%'"), "0") << "never in the clear";

    QTemporaryDir dir;
    const QString path = dir.filePath("upgrade.sql");
    auto* up = new frmUpgrade;
    up->txtFile->setText(path);
    up->chkConnect->setChecked(true);
    up->cmdCreateScript_Click();
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    EXPECT_FALSE(text.contains("secret"));
    EXPECT_TRUE(text.contains("SCRAM-SHA-256$")) << text.toStdString();
    EXPECT_TRUE(text.startsWith("\\connect - \"" + testenv::cluster().su + "\"\r\n" + upgrade::SettingsLines() + "CREATE TABLE items"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("CREATE TRIGGER items_stamp")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("GRANT UPDATE ON \"public\".\"items\", \"public\".\"batch\", \"public\".\"item_names\" TO \"" + user + "\";\r\n"))
        << text.toStdString();

    auto dump = [&](const QString& database) {
        int rc = 0;
        QString out = pgTool("pg_dump", {"--schema-only", "--no-comments", "-d", database}, &rc);
        EXPECT_EQ(rc, 0) << out.toStdString();
        out.remove(QRegularExpression("^--.*$", QRegularExpression::MultilineOption));
        out.remove(QRegularExpression("^\\\\(un)?restrict .*$", QRegularExpression::MultilineOption));
        return out;
    };
    const QString before = dump(db().name);
    // the role goes with the first database's grants, so the script must make it again
    psql(QStringLiteral("DROP OWNED BY \"%1\"").arg(user));
    testenv::psql("postgres", QStringLiteral("DROP ROLE \"%1\"").arg(user));
    testenv::TestDatabase empty("replay");
    {
        // the same helper set, made by the program's own check, on the empty database
        testenv::logOn(empty);
        basSQL::Chk_HelperObjects();
        testenv::logOff();
    }
    int rc = 0;
    const QString out = pgTool("psql", {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", empty.name, "-f", path}, &rc);
    ASSERT_EQ(rc, 0) << out.toStdString() << text.toStdString();
    EXPECT_EQ(dump(empty.name), before);
    EXPECT_TRUE(logsOn(user, password)) << "the replayed verifier is the same password";
    EXPECT_EQ(empty.psql(QStringLiteral("SELECT has_table_privilege('%1', 'public.items', 'UPDATE')").arg(user)), "t");
}

// What other roles put into the log never runs in the hands of the superuser who replays a
// script: a row's user is the server's, and psql is given only rows it reads as the one
// statement they hold.
TEST_F(Admin, UpgradeScriptReplaysNothingOtherRolesPlanted) {
    const testenv::Cluster& c = testenv::cluster();
    QTemporaryDir dir;
    const QString planted = dir.filePath("planted");
    psql("GRANT CREATE ON SCHEMA public TO " + c.user);
    ado::Connection plain;
    plain.Open(db().connectString(false));
    auto plainInsert = [&](const QString& columns, const QString& values) {
        plain.Execute("INSERT INTO corvane_rev_log(" + columns + ") VALUES (" + values + ")");
    };
    const QString shell = "SELECT 1;\n\\! touch " + planted + "\nALTER ROLE " + c.user + " SUPERUSER";
    // claiming the superuser's name, or a time of its choosing, is refused by the server
    EXPECT_THROW(plainInsert("username, version, query", basMisc::QuoteLiteral(c.su) + ", 1, " + basMisc::QuoteLiteral(shell)),
                 platform::Error);
    EXPECT_THROW(plainInsert("event_timestamp, version, query", "'2026-01-01', 1, 'SELECT 1'"), platform::Error);
    EXPECT_THROW(plain.Execute("SELECT * FROM corvane_rev_log"), platform::Error) << "only superusers read the log";
    // what it can still add is its own row, under its own name
    plainInsert("version, query", "1, " + basMisc::QuoteLiteral(shell));
    plainInsert("version, query", "1, " + basMisc::QuoteLiteral("COMMENT ON TABLE kept IS 'x\\' \\! touch " + planted + " #'"));
    plainInsert("version, query", "1, " + basMisc::QuoteLiteral("SELECT :'USER'"));
    plainInsert("version, query", "1, " + basMisc::QuoteLiteral("SELECT 1$a$ \"x $a$ \\! touch " + planted + " #\""));
    plainInsert("version, query", "1, " + basMisc::QuoteLiteral("SELECT 1E--1 \\! touch " + planted + " #"));
    plainInsert("version, query", "1, " + basMisc::QuoteLiteral("ALTER ROLE " + c.user + " SUPERUSER"));
    plain.Close();
    EXPECT_EQ(psql("SELECT DISTINCT username FROM corvane_rev_log"), c.user);
    // rows stored before: the superuser's own statement, and a name that would end \connect
    psql("INSERT INTO corvane_rev_log (event_timestamp, username, version, query) VALUES"
         " ('2026-01-01', " + basMisc::QuoteLiteral(c.su) + ", 1, 'CREATE TABLE kept (id int)'),"
         " ('2026-01-02', " + basMisc::QuoteLiteral("x\"\n\\! touch " + planted + "\n") + ", 1, 'CREATE TABLE other (id int)')");

    for (const bool withConnect : {false, true}) {
        SCOPED_TRACE(withConnect ? "with \\connect lines" : "without \\connect lines");
        psql("DROP TABLE IF EXISTS kept");
        const QString path = dir.filePath(withConnect ? "with.sql" : "without.sql");
        auto* w = new frmUpgrade;
        w->txtFile->setText(path);
        w->chkConnect->setChecked(withConnect);
        w->cmdCreateScript_Click();
        const QString message = answers.prompts().last();
        EXPECT_TRUE(message.contains(QString("\r\n%1 rows were left out").arg(withConnect ? 6 : 7))) << message.toStdString();
        if (withConnect)
            EXPECT_TRUE(message.contains("1 of them were recorded by users other than " + c.su)) << message.toStdString();
        EXPECT_FALSE(message.contains('\n' + QString("\\!"))) << "names are shown, never a raw line break";
        int rc = 0;
        // with \connect lines the plain role's own ALTER ROLE runs, as that role, and fails;
        // the rows after it are tried all the same
        const QString out = replayAsEveryRole(db().name, path, &rc, !withConnect);
        EXPECT_EQ(rc, 0) << out.toStdString();
        EXPECT_EQ(psql("SELECT count(*) FROM pg_class WHERE relname = 'kept'"), "1") << out.toStdString();
        EXPECT_EQ(psql("SELECT count(*) FROM pg_class WHERE relname = 'other'"), "0");
        EXPECT_FALSE(QFile::exists(planted)) << out.toStdString();
        EXPECT_EQ(psql("SELECT rolsuper FROM pg_roles WHERE rolname = " + basMisc::QuoteLiteral(c.user)), "f");
    }
}

// psql holds a statement back while a parenthesis or a routine's BEGIN is open, or when its
// last semicolon stands in a comment: the rows after it join it and run as whoever is
// connected when psql sends it, here the superuser.
TEST_F(Admin, UpgradeScriptLeavesOutRowsPsqlWouldJoinToTheNext) {
    const testenv::Cluster& c = testenv::cluster();
    psql("GRANT CREATE ON SCHEMA public TO " + c.user);
    ado::Connection plain;
    plain.Open(db().connectString(false));
    const QString body = basMisc::QuoteLiteral("ALTER ROLE " + c.user + " SUPERUSER");
    plain.Execute("INSERT INTO corvane_rev_log(version, query) VALUES (1, " +
                  basMisc::QuoteLiteral("CREATE FUNCTION public.begin() RETURNS void LANGUAGE sql SECURITY DEFINER AS " + body) + ")");
    // a semicolon in a closing comment ends nothing: the next block's first line would end it
    plain.Execute("INSERT INTO corvane_rev_log(version, query) VALUES (1, " +
                  basMisc::QuoteLiteral("CREATE FUNCTION public.joined() RETURNS void LANGUAGE sql SECURITY DEFINER AS " + body + " --;") + ")");
    plain.Close();
    psql("INSERT INTO corvane_rev_log (event_timestamp, username, version, query) VALUES"
         " ('2100-01-01', " + basMisc::QuoteLiteral(c.su) + ", 1, 'CREATE TABLE later (id int)')");

    QTemporaryDir dir;
    const QString path = dir.filePath("up.sql");
    auto* w = new frmUpgrade;
    w->txtFile->setText(path);
    w->chkConnect->setChecked(true);
    w->cmdCreateScript_Click();
    EXPECT_TRUE(answers.prompts().last().contains("\r\n1 rows were left out")) << answers.prompts().last().toStdString();
    int rc = 0;
    const QString out = replayAsEveryRole(db().name, path, &rc);
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_EQ(psql("SELECT count(*) FROM pg_class WHERE relname = 'later'"), "1");
    EXPECT_EQ(psql("SELECT count(*) FROM pg_proc WHERE proname = 'begin'"), "0");
    EXPECT_EQ(psql("SELECT string_agg(pg_get_userbyid(proowner), ',') FROM pg_proc WHERE proname IN ('begin', 'joined')"), c.user)
        << "a superuser's SECURITY DEFINER function of the plain role's text";
}

// A statement whose backslashes the server read one way and a replaying psql would read
// another is kept out of the log, and said so.
TEST_F(Admin, LogKeepsOnlyStatementsThatReadAlikeUnderBothStringSettings) {
    basGlobal::gTracking = true;
    basMisc::LogQuery("COMMENT ON TABLE t IS 'x\\' \\! touch f #'");
    basMisc::LogQuery("COMMENT ON TABLE t IS E'a\\\\b'");
    basMisc::LogQuery("CREATE TABLE t (id int)");
    EXPECT_EQ(psql("SELECT query FROM corvane_rev_log ORDER BY event_timestamp"), "COMMENT ON TABLE t IS E'a\\\\b'\nCREATE TABLE t (id int)");
    EXPECT_EQ(psql("SELECT DISTINCT username FROM corvane_rev_log"), testenv::cluster().su);
    ASSERT_EQ(answers.prompts().size(), 1);
    EXPECT_TRUE(answers.prompts()[0].startsWith("This statement was not recorded in the revision log")) << answers.prompts()[0].toStdString();
}

TEST(PsqlReading, OneStatementOrRefused) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"CREATE TABLE t (id int)", true},
        {"CREATE TABLE t (id int);", true},
        {"SELECT '{1}'::int[], a[1:2] FROM t -- \\! not a command in a comment", true},
        {"CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; \\! echo $$ LANGUAGE sql", true},
        {"COMMENT ON TABLE \"a\\b\" IS 'c:\\d'", true},
        {"SELECT 1; SELECT 2", false},
        {"SELECT 1 \\! touch f", false},
        {"SELECT 'x\\' \\g", false},
        {"SELECT :foo", false},
        {"SELECT :'foo'", false},
        {"SELECT 'open", false},
        {"SELECT 1 -- c\r\\! touch f", false},
        {"SELECT \u00a0E'\\' \\! touch f --'", false},
        {"CREATE FUNCTION public.begin() RETURNS void LANGUAGE sql AS 'SELECT 1'", false},
        {"create or replace procedure p() language sql begin atomic select 1", false},
        {"SELECT (1", false},
        {"CREATE FUNCTION f(begin int) RETURNS int LANGUAGE sql RETURN CASE WHEN begin > 0 THEN 1 END", true},
        {"CREATE TABLE begin (id int)", true},
        {"SELECT 1e5$a$ \\! touch f #$a$", false},
        {"SELECT 1$a$ \\! touch f #$a$", true},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(basMisc::PsqlReadingFault(c.text, true).isEmpty(), c.ok) << c.text;
    // under strings not conforming, psql reads the first literal as running on
    EXPECT_TRUE(basMisc::PsqlReadingFault("SELECT 'x\\' \\g'", false).isEmpty());
    EXPECT_FALSE(basMisc::ReadsAlikeUnderBothStringSettings("SELECT 'x\\' \\g'"));
    EXPECT_FALSE(basMisc::ReadsAlikeUnderBothStringSettings("SELECT 'a\\nb'"));
    EXPECT_TRUE(basMisc::ReadsAlikeUnderBothStringSettings("SELECT E'a\\nb', $$\\$$, \"\\\""));
}

// A role that is not a superuser sees the options read-only and no log: no error boxes, and
// nothing written.
TEST_F(Admin, PlainRoleSeesTrackingReadOnly) {
    psql("UPDATE corvane_param SET param_value = 'Y' WHERE param_id = 2;"
         "INSERT INTO corvane_rev_log (username, version, query) VALUES ('alice', 1, 'DROP TABLE a')");
    testenv::logOn(db(), false);
    basMisc::ClearLogView();
    auto* w = new frmTracking;
    EXPECT_EQ(answers.prompts(), QStringList{"Only superusers can read the revision log or change the tracking options. "
                                             "The options are shown read-only."});
    EXPECT_TRUE(basGlobal::gTracking);
    EXPECT_EQ(w->grdLog->RowCount(), 0);
    EXPECT_FALSE(w->kxsTracking->isEnabled());
    EXPECT_FALSE(w->cmdClearLog->isEnabled());
    EXPECT_EQ(executed().filter(QRegularExpression("^(UPDATE|SELECT \\* FROM corvane_rev_log)")), QStringList{});
    delete w;
    // the role's own schema changes are still recorded, under its own name
    basMisc::LogQuery("CREATE TABLE plain_made (id int)");
    EXPECT_EQ(psql("SELECT username FROM corvane_rev_log WHERE query = 'CREATE TABLE plain_made (id int)'"), testenv::cluster().user);
    EXPECT_EQ(answers.prompts().size(), 1);

    QTemporaryDir dir;
    auto* up = new frmUpgrade;
    up->txtFile->setText(dir.filePath("up.sql"));
    up->cmdCreateScript_Click();
    EXPECT_EQ(answers.prompts().last(), "Only superusers can read the revision log, from which upgrade scripts are written.");
    EXPECT_FALSE(QFile::exists(dir.filePath("up.sql")));
    forms::Unload(up);
}
