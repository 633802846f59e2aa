// Revision tracking stores its switch and version, and an upgrade script written from the log rebuilds the schema in psql.
#include "AdminFixture.h"
#include "UpgradeScript.h"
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
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>

using admintest::Admin;
using testenv::executed;

TEST(UpgradeScript, StatementsEndedForPsql) {
    struct Case {
        QString query, expected;
    } cases[] = {
        {"DROP TABLE x", "DROP TABLE x;"},
        {"DROP TABLE x;  \r\n", "DROP TABLE x;"},
        {"CREATE VIEW v AS\nSELECT 1", "CREATE VIEW v AS\r\nSELECT 1;"},
        {"SELECT 1 -- one", "SELECT 1 -- one\r\n;"},
    };
    for (const Case& c : cases) EXPECT_EQ(upgrade::EndedStatement(c.query), c.expected);
    EXPECT_EQ(upgrade::ConnectLine("o\"neil"), "\\connect - \"o\"\"neil\"");
    EXPECT_EQ(upgrade::Script({{"alice", "DROP TABLE a"}, {"bob", "DROP TABLE b"}}, true),
              "\\connect - \"alice\"\r\nDROP TABLE a;\r\n\\connect - \"bob\"\r\nDROP TABLE b;\r\n");
    EXPECT_EQ(upgrade::Script({}, true), "");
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
    EXPECT_EQ(executed(), (QStringList{"SELECT * FROM corvane_rev_log", "SELECT param_value FROM corvane_param WHERE param_id = 2",
                                       "UPDATE corvane_param SET param_value = 'Y' WHERE param_id = 2",
                                       "SELECT param_value FROM corvane_param WHERE param_id = 3",
                                       "UPDATE corvane_param SET param_value = '1.0' WHERE param_id = 3"}));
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
    w->cmdClearLog_Click();
    EXPECT_EQ(psql("SELECT count(*) FROM corvane_rev_log"), "0");
    EXPECT_EQ(w->grdLog->RowCount(), 0);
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
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "\\connect - \"alice\"\r\nDROP TABLE b;\r\n\\connect - \"bob\"\r\nDROP TABLE c;\r\n");
    EXPECT_EQ(answers.prompts().last(), "Upgrade script from version 1 has been written to " + path + ".\r\n2 Queries were written.");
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
    EXPECT_TRUE(text.startsWith("\\connect - \"" + testenv::cluster().su + "\"\r\nCREATE TABLE items")) << text.toStdString();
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
