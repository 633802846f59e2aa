// The database browser: databases created, listed with their path, commented, given a datasource
// that logs on, and dropped on the real server; template, connected and malformed names refused.
#include "SchemaFixture.h"
#include "Commands.h"
#include "frmAddDatabase.h"
#include "frmComments.h"
#include "frmDatabases.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <unistd.h>

using namespace schematest;

namespace {
// Takes databases through their whole life in the browser: created in the editor, commented,
// reached through a new datasource and dropped, with a second test for the requests that are
// refused. The windows work on the session's own database, while the results are checked from the
// postgres database of the same cluster. Databases outlive the session that made them, so TearDown
// removes both names whatever a test got to.
struct Databases : SchemaSession {
    // The process id keeps two runs on one cluster from colliding.
    QString made = QStringLiteral("newdb_%1").arg(getpid());
    // Begins with pg but has no underscore after it, so a filter that treats the underscore as a
    // wildcard would wrongly hide it.
    QString odd = QStringLiteral("pgdata%1").arg(getpid());
    void TearDown() override {
        // Logs off and closes the windows before the drops, since PostgreSQL will not drop a
        // database that still has a connection.
        SchemaSession::TearDown();
        testenv::psql("postgres", "DROP DATABASE IF EXISTS " + made + "; DROP DATABASE IF EXISTS " + odd, true);
    }
    // Asks from the postgres database, which works for any name because pg_database is shared by
    // the whole cluster.
    QString server(const QString& sql) const { return testenv::psql("postgres", sql).trimmed(); }
};
} // namespace

TEST_F(Databases, CreatedListedCommentedGivenADatasourceAndDropped) {
    // Change tracking is on so that the empty revision log at the end means something; with
    // tracking off it would be empty anyway.
    basGlobal::gTracking = true;
    frmDatabases* w = forms::DefaultInstance<frmDatabases>();
    EXPECT_EQ(w->objectName(), "frmDatabases");
    const QStringList shown = entries(w->list());
    EXPECT_TRUE(shown.contains(db->name));
    EXPECT_FALSE(shown.contains("template1"));
    EXPECT_FALSE(shown.contains("postgres")) << "built into the cluster: identifier below the last built-in one";

    w->cmdCreatedb_Click();
    auto* editor = qobject_cast<frmAddDatabase*>(forms::FindByName("frmAddDatabase"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(surface.sql, "CREATE DATABASE \"\"");
    editor->txtDatabase->setText(made.toUpper());
    EXPECT_EQ(editor->txtDatabase->text(), made) << "names are typed in lower case";
    EXPECT_EQ(surface.sql, "CREATE DATABASE \"" + made + "\"");
    editor->cmdCreatedb->click();
    // The editor is deleted through a posted event, so without this the lookup below could still
    // find it.
    flush();
    EXPECT_EQ(forms::FindByName("frmAddDatabase"), nullptr) << "the editor closes after the create";
    const QString oid = server("SELECT oid FROM pg_database WHERE datname = '" + made + "'");
    ASSERT_FALSE(oid.isEmpty());
    ASSERT_TRUE(entries(w->list()).contains(made));

    pick(w->list(), made);
    EXPECT_EQ(w->boxText("txtOID"), oid);
    // A database in the default tablespace keeps its files in a directory named after its
    // identifier, below base.
    EXPECT_EQ(w->boxText("txtPath"), "base/" + oid);
    EXPECT_EQ(w->boxText("txtOwner"), testenv::cluster().su);

    w->cmdComment_Click();
    auto* comments = qobject_cast<frmComments*>(forms::FindByName("frmComments"));
    ASSERT_NE(comments, nullptr);
    comments->txtComments->setPlainText("Scratch database");
    comments->cmdSave_Click();
    flush();
    EXPECT_EQ(w->boxText("txtOID"), "") << "the comment editor refreshed the browser";
    // The refresh dropped the selection, so the entry has to be picked again before its comment
    // can be read.
    pick(w->list(), made);
    EXPECT_EQ(w->boxText("txtComments"), "Scratch database");

    // a datasource for it, on the logon's server and port, that logs on to it
    const QString dsn = "dsn_" + made;
    // The answer to the name prompt is queued first, because the prompt is served while the click
    // runs.
    responder.inputs.push_back(dsn);
    w->cmdUserDSN_Click();
    ASSERT_EQ(responder.inputRequests.size(), 1u);
    EXPECT_EQ(responder.inputRequests[0].prompt, "Enter a name for the new User DSN:");
    EXPECT_EQ(responder.inputRequests[0].defaultText, made);
    EXPECT_EQ(asked(), QStringList{"User DSN successfully created!"});
    {
        ado::Connection c;
        c.Open("DSN=" + dsn + ";UID=" + testenv::cluster().su + ";PWD=" + testenv::cluster().suPassword);
        ado::Recordset rs;
        rs.Open("SELECT current_database()", c);
        // The name comes from the server at the far end, so a datasource pointing at the session's
        // own database would fail here.
        EXPECT_EQ(rs.Fields(0).Text(), made);
        rs.Close();
        // Has to be closed before the drop further down, which the server refuses while anyone is
        // connected.
        c.Close();
    }
    responder.inputs.push_back(dsn.toUpper());
    w->cmdSystemDSN_Click();
    EXPECT_EQ(asked(), QStringList{"A DSN with this name already exists!"}) << "the driver manager ignores case";
    // The closing bracket is one of the characters ODBC does not allow in a datasource name.
    responder.inputs.push_back(QString("bad]name"));
    w->cmdSystemDSN_Click();
    EXPECT_EQ(asked(), QStringList{"System DSN creation failed!"});

    // Answering No must leave the database in place; the second round answers Yes and removes it.
    responder.answers = {ui::vbNo};
    w->cmdDropdb_Click();
    EXPECT_EQ(asked(), QStringList{"Are you sure you wish to delete this database?"});
    EXPECT_FALSE(server("SELECT 1 FROM pg_database WHERE datname = '" + made + "'").isEmpty());
    responder.answers = {ui::vbYes};
    w->cmdDropdb_Click();
    EXPECT_EQ(surface.sql, "DROP DATABASE \"" + made + "\"");
    EXPECT_TRUE(server("SELECT 1 FROM pg_database WHERE datname = '" + made + "'").isEmpty());
    EXPECT_FALSE(entries(w->list()).contains(made));
    EXPECT_EQ(q("SELECT count(*) FROM corvane_rev_log"), "0") << "neither create nor drop of a database is recorded";
}

TEST_F(Databases, RefusalsAndTheSystemFilter) {
    // Made before the browser is first opened, so that its first load already includes the name.
    testenv::psql("postgres", "CREATE DATABASE " + odd);
    frmDatabases* w = forms::DefaultInstance<frmDatabases>();
    EXPECT_TRUE(entries(w->list()).contains(odd)) << "pg followed by other letters is no built-in name";

    w->cmdDropdb_Click();
    w->cmdComment_Click();
    EXPECT_EQ(asked(), (QStringList{"You must select a database to delete!",
                                    "You must select a database to edit the comment for!"}));

    w->systemBox()->click();
    EXPECT_TRUE(entries(w->list()).contains("template1"));
    pick(w->list(), "template1");
    // PostgreSQL keeps comments on databases in a catalogue shared by the cluster, so this one can
    // be read without connecting to template1.
    EXPECT_EQ(w->boxText("txtComments"), "default template for new databases") << "a built-in database's comment is shared";
    // The order matters: each name meets a different refusal, and the prompts are compared as an
    // ordered list.
    for (const QString& name : {QString("template1"), QString("template0"), db->name}) {
        pick(w->list(), name);
        w->cmdDropdb_Click();
    }
    EXPECT_EQ(asked(), (QStringList{"You cannot delete the template1 database!", "You cannot delete a template database!",
                                    "You cannot delete the database you are connected to!"}));

    w->cmdCreatedb_Click();
    auto* editor = qobject_cast<frmAddDatabase*>(forms::FindByName("frmAddDatabase"));
    ASSERT_NE(editor, nullptr);
    // The name is still empty here; the next attempt has one with a space, and each gets its own
    // message.
    editor->cmdCreatedb_Click();
    editor->txtDatabase->setText("my db");
    editor->cmdCreatedb_Click();
    EXPECT_EQ(asked(), (QStringList{"You must specify a database name!", "Database names may not contain spaces!"}));
    EXPECT_NE(forms::FindByName("frmAddDatabase"), nullptr) << "a refused create leaves the editor open";
}

TEST(DatabaseCommands, MenuAndPopupItemsBound) {
    for (const char* item : {"mnuSchemaDatabases", "mnuCTXDatabase_Create", "mnuCTXDatabase_Drop", "mnuCTXDatabase_UserDSN",
                             "mnuCTXDatabase_SystemDSN", "mnuCTXDatabase_Comment", "mnuCTXDatabase_Refresh"})
        EXPECT_TRUE(commands::IsBound(item)) << item;
}
