// A session the server dropped (the server restarted) reads as closed, its failures are
// reported with an offer to log on again, and accepting it logs on through the database switch.
#include "LogonFixture.h"
#include "PrivateCluster.h"
#include "ReportError.h"
#include "Statements.h"
#include "platform/forms/Forms.h"
#include <QTemporaryDir>

using namespace logontest;
using basGlobal::gConnection;

TEST_F(LogonTest, LostConnectionOffersANewLogon) {
    PrivateCluster server;
    ASSERT_TRUE(server.ok);
    const QString dsn = QStringLiteral("t_lost_%1").arg(::getpid());
    server.addDatasource(dsn, QStringLiteral("postgres"));
    QTemporaryDir logs;
    basGlobal::gLogFile = logs.filePath(QStringLiteral("corvane.log"));
    // the program's own reporter, recorded
    platform::setErrorReporter([this](const platform::Error& e, const QString& where) {
        reports.push_back({e, where});
        basMisc::ReportError(e, where);
    });
    // the question first, before the report
    const QString offer = QStringLiteral("The connection to the server has been lost. Do you wish to log on again?\r\n\r\n");
    auto run = [] { platform::trap(QStringLiteral("frmTest, cmdRun_Click"), [] { basMisc::ExecuteLogged(QStringLiteral("SELECT 1")); }); };

    basMisc::Logon(dsn, pg().su, pg().suPassword);
    ASSERT_TRUE(server.stop());

    // declined: nothing else happens, the session reads closed
    answers.answers = {ui::vbNo};
    run();
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(answers.messages.size(), 1u) << answers.prompts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(answers.messages[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(answers.messages[0].prompt.contains(QStringLiteral("Function: frmTest, cmdRun_Click")));
    EXPECT_TRUE(answers.messages[0].prompt.startsWith(offer)) << answers.messages[0].prompt.toStdString();
    EXPECT_EQ(answers.messages[0].buttons(), ui::vbYesNo);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.messages.size(), 1u);
    EXPECT_FALSE(gConnection.IsOpen());
    // a new logon that fails (the server is still down) is no lost session: no offer, no nesting
    answers.messages.clear();
    platform::trap(QStringLiteral("frmTest, cmdLogon_Click"), [&] { basMisc::Logon(dsn, pg().su, pg().suPassword); });
    ASSERT_EQ(answers.messages.size(), 1u) << answers.prompts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(answers.messages[0].prompt.contains(offer));

    // an error that has nothing to do with the link offers nothing
    ASSERT_TRUE(server.start());
    basMisc::Logon(dsn, pg().su, pg().suPassword);
    answers.messages.clear();
    platform::trap(QStringLiteral("frmTest, cmdRun_Click"), [] { basMisc::ExecuteLogged(QStringLiteral("SELECT * FROM no_such_table")); });
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_FALSE(answers.messages[0].prompt.contains(offer));
    EXPECT_TRUE(gConnection.IsOpen());

    // lost again; the next failure offers again, and yes leads through the switch to a new session
    ASSERT_TRUE(server.stop());
    answers.answers = {ui::vbNo};
    run();
    ASSERT_TRUE(server.start());
    answers.messages.clear();
    answers.answers = {ui::vbYes, ui::vbYes};   // the offer, the switch's question
    run();
    EXPECT_EQ(reports.back().error.Number, platform::err::NotAllowedClosed);
    answerLogon(dsn, pg().su, pg().suPassword);
    QCoreApplication::processEvents();
    ASSERT_GE(answers.messages.size(), 2u) << answers.prompts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(answers.messages[0].prompt.startsWith(offer));
    EXPECT_EQ(answers.messages[1].title, QStringLiteral("Select db"));
    ASSERT_TRUE(gConnection.IsOpen());
    EXPECT_EQ(basGlobal::gDatasource, dsn);
    EXPECT_EQ(currentDatabase(), QStringLiteral("postgres"));
    EXPECT_NO_THROW(basMisc::ExecuteLogged(QStringLiteral("SELECT 1")));
    gConnection.Close();
}
