// The database switch closes every child window, logs on anew and checks the new database; No or Cancel leave the rules of the session intact.
#include "DatabaseSwitch.h"
#include "LogonFixture.h"
#include "frmODBCLogon.h"
#include "platform/forms/Forms.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

using namespace logontest;

namespace {
// Switches between throwaway databases and checks what is left of the old session: windows,
// globals, status panel and helper objects. Replies are queued before mnuSelectdb_Click is called,
// because the logon window is modal and the call does not return until it has been answered. This
// helper makes a bare named widget and registers it with forms, which is how the switch finds it;
// the test keeps only a QPointer to it.
QWidget* child(const QString& name) {
    auto* w = new QWidget;
    w->setObjectName(name);
    forms::Load(w);
    return w;
}
} // namespace

TEST_F(LogonTest, SwitchClosesChildWindowsAndMovesTheSession) {
    testenv::TestDatabase a(QStringLiteral("switch_a")), b(QStringLiteral("switch_b"));
    basMisc::Logon(a.dsn(), pg().su, pg().suPassword);
    // the new database tracks revisions
    b.psql(QStringLiteral("CREATE TABLE corvane_param(param_id int4, param_value text, param_desc text);"
                          "INSERT INTO corvane_param VALUES (1, '2', 'SSO Version'), (2, 'Y', 'Revision Tracking enabled?'),"
                          " (3, '2.5', 'Revision Tracking version');"));
    // A QPointer turns null when its widget is destroyed, which lets the checks below tell a
    // deleted window from one merely closed.
    QPointer<QWidget> w1 = child(QStringLiteral("frmTables")), w2 = child(QStringLiteral("frmViews"));
    answers.answers = {ui::vbYes};
    answerLogon(b.dsn(), pg().su, pg().suPassword);

    basMisc::mnuSelectdb_Click(nullptr);

    EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports[0].error.Description.toStdString());
    ASSERT_FALSE(answers.messages.empty());
    EXPECT_EQ(answers.messages[0].prompt, QStringLiteral("Selecting a new database will close all currently open windows.\r\nDo you wish to continue?"));
    EXPECT_EQ(answers.messages[0].title, QStringLiteral("Select db"));
    EXPECT_EQ(answers.messages[0].buttons(), ui::vbYesNo);
    EXPECT_TRUE(forms::Forms().isEmpty());
    // The list of forms is already empty, but the widgets wait for a deferred delete. Without this
    // call no event loop would run it and both pointers would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w1.isNull());
    EXPECT_TRUE(w2.isNull());
    EXPECT_EQ(basGlobal::gDatasource, b.dsn());
    EXPECT_EQ(currentDatabase(), b.name);
    // These come from the parameter rows inserted above: Y in row 2 turns tracking on and row 3
    // gives 2.5.
    EXPECT_TRUE(basGlobal::gTracking);
    EXPECT_FLOAT_EQ(basGlobal::gTrackVer, 2.5f);
    EXPECT_EQ(panels.panels.value(3), QStringLiteral("Connected to: ") + b.dsn());
    // the helper objects were checked in the new database, not the old one
    EXPECT_EQ(b.psql(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'corvane_tables'")), QStringLiteral("1"));
    EXPECT_EQ(a.psql(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'corvane_tables'")), QStringLiteral("0"));
}

TEST_F(LogonTest, SwitchRefusedByTheHelperCheckAsksForAnotherLogon) {
    testenv::TestDatabase a(QStringLiteral("switch_from")), b(QStringLiteral("switch_bare"));
    basMisc::Logon(a.dsn(), pg().su, pg().suPassword);
    answers.answers = {ui::vbYes};
    // a plain user meets a database without helper objects; then a superuser logs on
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<frmODBCLogon*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        dlg->cboDSNList->setCurrentIndex(dlg->cboDSNList->findText(b.dsn()));
        dlg->txtUID->setText(pg().user);
        dlg->txtPWD->setText(pg().userPassword);
        dlg->cmdOK_Click();
        // Queued from within the first reply, so it meets the logon window that follows the
        // refusal.
        answerLogon(b.dsn(), pg().su, pg().suPassword);
    });
    basMisc::mnuSelectdb_Click(nullptr);
    EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports[0].error.Description.toStdString());
    EXPECT_EQ(basGlobal::gUsername, pg().su);
    // The refused first attempt must not leave the abort flag set once the second logon has
    // succeeded.
    EXPECT_EQ(basGlobal::gAbort, 0);
    EXPECT_EQ(currentDatabase(), b.name);
    EXPECT_EQ(b.psql(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'corvane_tables'")), QStringLiteral("1"));
}

TEST_F(LogonTest, SwitchAnsweredNoChangesNothing) {
    testenv::TestDatabase a(QStringLiteral("switch_no"));
    basMisc::Logon(a.dsn(), pg().su, pg().suPassword);
    QPointer<QWidget> w = child(QStringLiteral("frmTables"));
    answers.answers = {ui::vbNo};
    basMisc::mnuSelectdb_Click(nullptr);
    // The question is the one message; after No the handler goes no further.
    EXPECT_EQ(answers.messages.size(), 1u);
    EXPECT_FALSE(w.isNull());
    EXPECT_EQ(forms::Forms().size(), 1);
    EXPECT_TRUE(basGlobal::gConnection.IsOpen());
    EXPECT_EQ(currentDatabase(), a.name);
    // The window was kept on purpose, so it is unloaded here or it would still be in the global
    // list of forms for later tests.
    forms::UnloadAll();
}

TEST_F(LogonTest, CancelInTheSwitchEndsTheProcess) {
    testenv::TestDatabase a(QStringLiteral("switch_cancel"));
    basMisc::Logon(a.dsn(), pg().su, pg().suPassword);
    answers.answers = {ui::vbYes};
    // The last argument makes the reply a Cancel, so the three empty texts are not used to log on.
    answerLogon(QString(), QString(), QString(), true);
    basMisc::mnuSelectdb_Click(nullptr);
    // The request to end is counted by the fixture instead of being carried out, which lets the
    // test look at the state afterwards.
    EXPECT_EQ(endRequests, 1);
    EXPECT_EQ(basGlobal::gAbort, -1);
    EXPECT_TRUE(reports.empty());
}
