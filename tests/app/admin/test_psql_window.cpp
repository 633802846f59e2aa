// The psql launcher: host and database remembered per datasource and the path once per machine,
// psql started inside the terminal by argument list with the session's user and port and no
// password, the error for a psql that is not there, and the file dialog.
#include "AppSession.h"
#include "ScriptedResponder.h"
#include "Settings.h"
#include "basGlobal.h"
#include "frmPsql.h"
#include <QProcess>
#include "frmPsqlCommand.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/shell/Shell.h"
#include "utilities/KxUtils.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Drives a real frmPsql against a scripted responder and a status surface, then looks at the
// stored settings, the recorded program start and the log. Typing in a box is what stores a value,
// so the tests set text and read the store back without pressing a save button. Messages and file
// requests pile up in the responder, which is why a test that counts them clears them between
// cases.
struct Psql : ::testing::Test {
    testenv::FakeStatusSurface surface;
    testenv::ScriptedResponder responder;
    void SetUp() override {
        basMisc::setStatusSurface(&surface);
        basMisc::ClearLogView();
    }
    // The windows go first, while the surface is still set. No event loop runs here, so deferred
    // deletions have to be sent by hand. The surface is a member of the fixture, so the global
    // pointer to it is reset before it is destroyed.
    void TearDown() override {
        forms::UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        basMisc::setStatusSurface(nullptr);
    }
};

// Reads the store directly, so a check proves what was written and not merely what a box shows.
QString reg(KxUtils::RegHives hive, const QString& key, const QString& name) {
    return KxUtils::instance().RegRead(hive, key, name);
}

QString psqlBinary() { return QDir(testenv::cluster().pgbin).filePath("psql"); }

} // namespace

TEST_F(Psql, FirstOpeningShowsTheSessionAndStoresItPerDatasource) {
    testenv::Session s("psql_store");
    // The datasource name is the value name under which host and database are stored, so it is
    // kept for the reads below and for restoring the global.
    const QString dsn = basGlobal::gDatasource;
    {
        frmPsql w;
        EXPECT_EQ(w.txtHost->text(), testenv::cluster().host);
        EXPECT_EQ(w.txtDatabase->text(), s.db.name);
        // With no path stored yet, the bare program name is the default.
        EXPECT_EQ(w.txtPath->text(), "psql");
        w.txtHost->setText("db-a");
        w.txtPath->setText("/opt/pg/bin/psql");
    }
    EXPECT_EQ(reg(KxUtils::HKEY_CURRENT_USER, "Software\\Corvane\\db Servers", dsn), "db-a");
    // The database box was never edited here, yet its value is stored: opening the window is
    // enough.
    EXPECT_EQ(reg(KxUtils::HKEY_CURRENT_USER, "Software\\Corvane\\db Names", dsn), s.db.name);
    EXPECT_EQ(reg(KxUtils::HKEY_LOCAL_MACHINE, "Software\\Corvane", "Psql Path"), "/opt/pg/bin/psql");

    // another datasource keeps its own host and database; the path is shared
    basGlobal::gDatasource = "other_dsn";
    frmPsql other;
    // The other datasource starts from the session's host again, not from the db-a stored for the
    // first one.
    EXPECT_EQ(other.txtHost->text(), testenv::cluster().host);
    EXPECT_EQ(other.txtPath->text(), "/opt/pg/bin/psql");
    other.txtDatabase->setText("reports");
    // The window is still open at this point, so the write happens on the change of text and not
    // on closing.
    EXPECT_EQ(reg(KxUtils::HKEY_CURRENT_USER, "Software\\Corvane\\db Names", "other_dsn"), "reports");
    EXPECT_EQ(reg(KxUtils::HKEY_CURRENT_USER, "Software\\Corvane\\db Names", dsn), s.db.name);
    basGlobal::gDatasource = dsn;
}

TEST_F(Psql, StartsPsqlInTheTerminalWithoutThePassword) {
    testenv::Session s("psql_start");
    basMisc::WriteSetting(basMisc::settings::TerminalEmulator, "sh");   // any program on PATH stands in
    // Collects the start as a Call whose program, arguments and working directory are compared
    // below.
    shell::Recorder shell;
    frmPsql w;
    w.txtPath->setText(psqlBinary());
    w.chkDebug->setChecked(true);
    w.cmdExecute->click();
    ASSERT_EQ(shell.calls.size(), 1u);
    const shell::Call& c = shell.calls[0];
    EXPECT_EQ(c.kind, shell::Call::StartProgram);
    // The terminal is started by the path found for it, not by the bare name from the setting.
    EXPECT_EQ(c.target, psqllaunch::FindProgram("sh"));
    EXPECT_EQ(c.args, (QStringList{"-e", psqlBinary(), "-U", basGlobal::gUsername, "-h", testenv::cluster().host, "-p",
                                   QString::number(testenv::cluster().port), "-d", "dbname='" + s.db.name + "'", "-E"}));
    EXPECT_EQ(c.workingDir, QDir::homePath());
    // Looks for the password inside longer arguments too. An empty string is contained in any
    // text, so this also fails if the session has no password.
    for (const QString& a : c.args) EXPECT_FALSE(a.contains(basGlobal::gPassword));
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_TRUE(testenv::logTexts().contains("Executing psql.exe..."));
    EXPECT_TRUE(testenv::logTexts().contains("Loading Form: frmPsql"));
}

// The arguments as the real psql reads them: a database name holding "=" is that name, not a
// connection string that sends the session to another host.
TEST_F(Psql, PsqlReadsTheDatabaseAsOneName) {
    const testenv::Cluster& c = testenv::cluster();
    // The blank and the = make the name look like a connection string, and the quote needs
    // escaping within dbname='...'. It holds no double quote, so it can stand in a quoted SQL
    // identifier as it is.
    const QString name = "x host=127.0.0.2 it's";
    // A run that stopped at the assertion below leaves the database behind, and CREATE DATABASE
    // would then fail.
    testenv::psql("postgres", "DROP DATABASE IF EXISTS \"" + name + "\"");
    testenv::psql("postgres", "CREATE DATABASE \"" + name + "\"");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The argument list carries no password, so psql gets it from the environment; -w makes it
    // fail instead of waiting at a prompt.
    env.insert("PGPASSWORD", c.suPassword);
    p.setProcessEnvironment(env);
    // -X skips the user's psqlrc and -At prints bare fields joined by a bar, giving name|t. Over a
    // Unix socket inet_server_addr() is null, and IS DISTINCT FROM still yields t there where <>
    // would yield null.
    p.start(psqlBinary(), psqllaunch::PsqlArguments(c.su, c.host, QString::number(c.port), name, false) +
                              QStringList{"-X", "-w", "-At", "-c", "SELECT current_database(), inet_server_addr() IS DISTINCT FROM '127.0.0.2'"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), name + "|t") << p.readAllStandardError().toStdString();
    testenv::psql("postgres", "DROP DATABASE \"" + name + "\"");
}

TEST_F(Psql, PsqlOrTerminalMissingGivesTheStopBox) {
    testenv::Session s("psql_missing");
    shell::Recorder shell;
    frmPsql w;
    // Each case breaks one half and keeps the other valid, so the message shows which of the two
    // was found missing.
    const struct {
        QString psql, terminal;
        QString message, logged;
    } cases[] = {{"/no/such/psql", "sh", "An error occured executing psql.exe. Please check the executable path.",
                  "Could not execute psql.exe (Error: 2)."},
                 {psqlBinary(), "no-such-terminal",
                  "No terminal emulator was found to run psql in. Please name one in the setting \"Terminal Emulator\".",
                  "Could not execute psql.exe: no terminal emulator found (setting \"Terminal Emulator\")."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.psql.toStdString() + " in " + c.terminal.toStdString());
        // Cleared for each case, since both share one window and one responder and exactly one box
        // is expected per click.
        responder.messages.clear();
        basMisc::ClearLogView();
        basMisc::WriteSetting(basMisc::settings::TerminalEmulator, c.terminal);
        w.txtPath->setText(c.psql);
        w.cmdExecute_Click();
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_EQ(responder.messages[0].prompt, c.message);
        EXPECT_EQ(responder.messages[0].icon(), ui::vbCritical);
        EXPECT_EQ(responder.messages[0].title, "Error!");
        EXPECT_TRUE(testenv::logTexts().contains(c.logged)) << testenv::logTexts().join("\n").toStdString();
    }
    // Checked after both cases: a missing program is noticed before anything is started.
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(Psql, BrowseReplacesThePathUnlessCancelled) {
    testenv::Session s("psql_browse");
    frmPsql w;
    w.txtPath->setText("/opt/a/psql");
    responder.files = {""};   // Cancel
    w.cmdBrowse->click();
    EXPECT_EQ(w.txtPath->text(), "/opt/a/psql");
    ASSERT_EQ(responder.fileRequests.size(), 1u);
    // The dialog opens on the path already in the box, and as an open dialog, not a save dialog.
    EXPECT_EQ(responder.fileRequests[0].initialName, "/opt/a/psql");
    EXPECT_FALSE(responder.fileRequests[0].save);
    responder.files = {psqlBinary()};
    w.cmdBrowse->click();
    EXPECT_EQ(w.txtPath->text(), psqlBinary());
    // A picked file ends up in the store just as a typed path does.
    EXPECT_EQ(reg(KxUtils::HKEY_LOCAL_MACHINE, "Software\\Corvane", "Psql Path"), psqlBinary());
}
