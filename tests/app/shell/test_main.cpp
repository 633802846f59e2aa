// The whole start (Main) on its aborted and its too-old-server paths, and the command line's
// password gone from the running program's /proc/<pid>/cmdline.
#include "AppSession.h"
#include "ReportError.h"
#include "ServerProfile.h"
#include "Session.h"
#include "Settings.h"
#include "Startup.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include "frmODBCLogon.h"
#include "utilities/KxUtils.h"
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Calls basMisc::Main() inside the test process, so whatever it leaves in basGlobal (connection,
// main form, command line) outlives the call and has to be put back by TearDown before the next
// test. A test sets gCommandLine first, since that is where Main finds the logon, and gets its
// dialogs answered through the responder.
struct MainStart : ::testing::Test {
    testenv::RegistryFolder folder;
    testenv::ScriptedResponder answers;
    int ends = 0;
    void SetUp() override {
        // The hook holds this fixture's address, so it must not outlive the object; TearDown puts
        // an empty one in its place.
        basMisc::setEndProcessHook([this] { ++ends; });
        basGlobal::gCmdLinePwdUsed = false;
    }
    void TearDown() override {
        // The window goes before the connection is closed, so code that runs while it closes still
        // finds the connection as Main left it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("frmMain")) w->close();
        // A widget given up with deleteLater() is not destroyed without an event loop to return
        // to, so its deletion is forced here by naming the event type.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (basGlobal::gConnection.IsOpen()) basGlobal::gConnection.Close();
        basMisc::setEndProcessHook({});
        // The old-server test's hook refers to a local variable of its test body and must not be
        // called from a later test.
        ServerProfile::setReadHook({});
        basGlobal::gCommandLine.reset();
        // A plain pointer, which would otherwise still name the window closed above.
        basGlobal::gMainForm = nullptr;
    }
    static bool mainWindowShown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("frmMain") && w->isVisible()) return true;
        return false;
    }
    static QString stored(const char* name) {
        // The default stands for "no such value", so a test can tell a value that was written from
        // one that is missing.
        return KxUtils::instance().RegRead(KxUtils::HKEY_CURRENT_USER, QStringLiteral("Software\\Corvane"),
                                           QString::fromLatin1(name), QStringLiteral("<none>"));
    }
};

} // namespace

TEST_F(MainStart, APlainUserWithoutHelperObjectsEndsTheStartAndTheLayoutIsWritten) {
    testenv::TestDatabase db("main_abort");
    // The order is DSN, user, password. This account is the cluster's ordinary user, not the
    // superuser the next test logs on with.
    basGlobal::gCommandLine = QStringList{db.dsn(), testenv::cluster().user, testenv::cluster().userPassword};
    EXPECT_FALSE(basMisc::Main());
    EXPECT_FALSE(mainWindowShown());
    EXPECT_FALSE(answers.messages.empty());   // the plain user was told why
    // Both positions must be there although the start failed: an aborted start still writes the
    // layout.
    EXPECT_NE(stored("Button Bar Pos"), "<none>");
    EXPECT_NE(stored("SQL Pane Pos"), "<none>");
    EXPECT_FALSE(basGlobal::gConnection.IsOpen());
    // The aborted start must not have left helper relations of its own in the database. psql gives
    // back text, hence "0" as a string.
    EXPECT_EQ(db.psql("SELECT count(*) FROM pg_catalog.pg_class WHERE relname LIKE 'corvane%'"), "0");
}

TEST_F(MainStart, AServerOlderThanSevenForcesANewLogon) {
    testenv::TestDatabase db("main_old");
    basGlobal::gCommandLine = QStringList{db.dsn(), testenv::cluster().su, testenv::cluster().suPassword};
    // the first server read says 6.5; the second logon finds the real one
    int reads = 0;
    // The counter moves on with each read: the first finds 0 and is changed to 6.5, the second
    // finds 1 and keeps the server's own numbers.
    ServerProfile::setReadHook([&](ServerProfile& p) {
        if (reads++ == 0) p.major = 6, p.minor = 5;
    });
    // the second logon dialog has no password from the command line: typed here
    QTimer typer;
    // Main() does not return while the logon dialog is open, but the dialog's own event loop still
    // fires this timer. A tick that finds another modal widget, or none, does nothing.
    QObject::connect(&typer, &QTimer::timeout, [&] {
        if (auto* dlg = qobject_cast<frmODBCLogon*>(QApplication::activeModalWidget())) {
            dlg->txtPWD->setText(testenv::cluster().suPassword);
            dlg->cmdOK_Click();
        }
    });
    // Has to run before Main() is called, as nothing after that call is reached until the logon is
    // over.
    typer.start(50);
    EXPECT_TRUE(basMisc::Main());
    typer.stop();
    EXPECT_TRUE(answers.prompts().contains(QStringLiteral("This version of Corvane requires PostgreSQL v7 or higher!")))
        << answers.prompts().join('\n').toStdString();
    // At least two, because the start may read the profile more often than once per logon.
    EXPECT_GE(reads, 2);
    EXPECT_TRUE(mainWindowShown());
    // The profile kept is that of the second logon, not the 6 from the hook; the test cluster must
    // therefore be a version 15 server.
    EXPECT_EQ(basGlobal::gServerProfile.major, 15);
}

// The program itself, started as "corvane DSN USER PASSWORD": once it runs, other local users
// reading its command line no longer see the password.
TEST(CommandLine, ThePasswordIsOverwrittenOnceRead) {
    testenv::RegistryFolder folder;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The child process cannot see this test's globals, so the registry folder is handed over
    // through its environment.
    env.insert(QStringLiteral("CORVANE_REGISTRY_DIR"), folder.path());
    program.setProcessEnvironment(env);
    // The DSN doubles as a marker: a read that holds it did get the arguments, so a missing
    // password means something.
    program.start(QStringLiteral(CORVANE_PROGRAM), {QStringLiteral("no_such_dsn_cmdline"), QStringLiteral("someone"),
                                                    QStringLiteral("Secret-Pw-4711")});
    ASSERT_TRUE(program.waitForStarted());
    const QString cmdline = QStringLiteral("/proc/%1/cmdline").arg(program.processId());
    QByteArray seen;
    // Polls for at most 200 x 50 ms = 10 seconds, since the moment of overwriting is not
    // signalled. The arguments are separated by zero bytes, which QByteArray::contains searches
    // across.
    for (int i = 0; i < 200; ++i) {
        QFile f(cmdline);
        if (f.open(QIODevice::ReadOnly)) seen = f.readAll();
        if (seen.contains("no_such_dsn_cmdline") && !seen.contains("Secret-Pw-4711")) break;
        QThread::msleep(50);
    }
    // The command line of an ended process reads as empty, so the process must still be alive for
    // the password's absence to count.
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_TRUE(seen.contains("no_such_dsn_cmdline")) << seen.toStdString();
    EXPECT_FALSE(seen.contains("Secret-Pw-4711")) << seen.toStdString();
    // Nobody answers the child's dialogs, so it is ended here and waited for before its registry
    // folder goes.
    program.kill();
    program.waitForFinished();
}
