// Vacuum and Analyze on the real server (the question, the status, the logged statement, the
// success box, the server's own record of the run, a refused statement reported with no success
// box), and the ODBC administrator started by argument list from its setting, with its failure
// and its missing setting told plainly.
#include "FrameKit.h"
#include "platform/shell/Shell.h"
#include <QThread>
#include <gtest/gtest.h>

using namespace framekit;

namespace {
struct Maintenance : ::testing::Test {
    testenv::RegistryFolder registry;
    testenv::ScriptedResponder answers;
    testenv::TestDatabase db{"frame_vacuum"};
    Frame frame{db};
    void SetUp() override {
        resetGlobals();
        db.psql("CREATE TABLE t (a int4); INSERT INTO t SELECT generate_series(1, 100);");
        frame.start();
        basMisc::ClearLogView();
    }
    void TearDown() override { resetGlobals(); }
    // Waits (bounded) for the server's statistics to show the column set.
    bool serverRecorded(const QString& column) {
        for (int i = 0; i < 50; ++i) {
            if (db.psql("SELECT " + column + " IS NOT NULL FROM pg_stat_user_tables WHERE relname = 't'").trimmed() == "t")
                return true;
            QThread::msleep(100);
        }
        return false;
    }
};
} // namespace

TEST_F(Maintenance, VacuumAndAnalyzeRunOnTheSession) {
    struct Case { const char* item; QString status, statement, done, column; };
    const Case cases[] = {
        {"mnuSystemVacuum", "Vacuuming database...", "VACUUM", "The database has been vacuumed.", "last_vacuum"},
        {"mnuSystemAnalyze", "Vacuuming & Analyzing the database...", "VACUUM ANALYZE",
         "The database has been vacuumed and analyzed.", "last_analyze"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        answers.messages.clear();
        basMisc::ClearLogView();
        answers.answers = {ui::vbYes, ui::vbOK};
        frame.w->menuItem(c.item)->trigger();
        ASSERT_EQ(answers.messages.size(), 2u) << answers.prompts().join("|").toStdString();
        EXPECT_EQ(answers.messages[0].prompt,
                  "WARNING: Database vacuuming should only be performed when there is no one using the database."
                  "\r\n\r\nDo you wish to continue?");
        EXPECT_EQ(answers.messages[0].buttons(), ui::vbYesNo);
        EXPECT_EQ(answers.messages[0].icon(), ui::vbQuestion);
        EXPECT_EQ(answers.messages[0].title, "Corvane");
        EXPECT_EQ(answers.messages[1].prompt, c.done);
        EXPECT_EQ(answers.messages[1].icon(), ui::vbInformation);
        const QString log = basMisc::LogViewText();
        EXPECT_TRUE(log.contains(" - " + c.status + "\r\n")) << log.toStdString();
        EXPECT_TRUE(log.contains(" - Executing: " + c.statement + "\r\n")) << log.toStdString();
        EXPECT_EQ(frame.w->panel(1), c.status + " Done.");
        EXPECT_TRUE(serverRecorded(c.column));
    }
}

TEST_F(Maintenance, NoSendsNothing) {
    answers.answers = {ui::vbNo};
    frame.w->mnuSystemAnalyze_Click();
    EXPECT_EQ(answers.messages.size(), 1u);
    EXPECT_FALSE(basMisc::LogViewText().contains("Executing"));
    EXPECT_EQ(db.psql("SELECT last_analyze IS NULL AND last_vacuum IS NULL FROM pg_stat_user_tables WHERE relname = 't'").trimmed(), "t");
}

TEST_F(Maintenance, ARefusedVacuumIsReportedWithoutSuccess) {
    // The server ends the session's backend: the statement fails on the server's side.
    db.psql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()");
    answers.answers = {ui::vbYes, ui::vbOK};
    frame.w->mnuSystemVacuum_Click();
    ASSERT_EQ(answers.messages.size(), 2u);
    EXPECT_TRUE(answers.messages[1].prompt.contains("frmMain, mnuSystemVacuum_Click")) << answers.messages[1].prompt.toStdString();
    EXPECT_NE(answers.messages[1].prompt, "The database has been vacuumed.");
    EXPECT_EQ(frame.w->panel(1), "Vacuuming database... Done.");   // the status was ended
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(basMisc::LogViewText().contains("vacuumed"));
}

TEST_F(Maintenance, DatasourcesStartsTheConfiguredAdministrator) {
    shell::Recorder shellCalls;
    // Missing setting: told plainly, nothing started.
    frame.w->mnuUtilitiesDatasources_Click();
    EXPECT_TRUE(shellCalls.calls.empty());
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].prompt.contains("ODBC Administrator"));
    EXPECT_TRUE(basMisc::LogViewText().contains("Executing: Opening the ODBC Datasource Manager..."));

    // Configured: started by argument list, quoting kept, no shell in between.
    setReg("ODBC Administrator", KxUtils::ValString, "odbc-admin --dsn \"my dsn\" ;rm");
    answers.messages.clear();
    frame.w->mnuUtilitiesDatasources_Click();
    ASSERT_EQ(shellCalls.calls.size(), 1u);
    EXPECT_EQ(shellCalls.calls[0].kind, shell::Call::StartProgram);
    EXPECT_EQ(shellCalls.calls[0].target, "odbc-admin");
    EXPECT_EQ(shellCalls.calls[0].args, QStringList({"--dsn", "my dsn", ";rm"}));
    EXPECT_TRUE(answers.messages.empty());

    // A start that fails: the stop box and the result in the log.
    shellCalls.result = shell::ErrFileNotFound;
    frame.w->mnuUtilitiesDatasources_Click();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].prompt, "An error occured opening the 32Bit ODBC Datasource Manager.");
    EXPECT_EQ(answers.messages[0].icon(), ui::vbCritical);
    EXPECT_EQ(answers.messages[0].title, "Error!");
    EXPECT_TRUE(basMisc::LogViewText().endsWith(" - Could not open the ODBC Datasource Manager (Error: 2)."));
}
