// The remote command window against a loopback rexec service: the session's values filled in
// (the password only for this machine), Enter runs the command, a second run replaces the
// output, nothing of the exchange logged, an error keeps the output, and closing the window
// during a run.
#include "AppSession.h"
#include "RexecServer.h"
#include "ScriptedResponder.h"
#include "basGlobal.h"
#include "controls/rexec/Kx_rExec.h"
#include "frmRexec.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using rexectest::Script;
using rexectest::Server;

namespace {

// Runs frmRexec against a scripted rexec server inside the test. A run does not return until the
// reply is complete, fails or is cancelled, yet events are still handled meanwhile; so the tests
// can read the output right after a click, and can close the window in the middle of a run from a
// timer. Errors that reach the reporter are gathered in reports, where an empty list means none
// was raised.
struct RemoteWindow : ::testing::Test {
    testenv::FakeStatusSurface surface;
    testenv::ScriptedResponder responder;
    QStringList reports;
    void SetUp() override {
        basMisc::setStatusSurface(&surface);
        basMisc::ClearLogView();
        // The handler captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        platform::setErrorReporter([this](const platform::Error& e, const QString& where) {
            reports << where + QStringLiteral(": ") + e.Description;
        });
    }
    // The windows are unloaded while the reporter and the surface are still in place, so whatever
    // they report on closing has somewhere to go.
    void TearDown() override {
        forms::UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setErrorReporter({});
        basMisc::setStatusSurface(nullptr);
    }
    // The window, logged on to the test service as scott.
    frmRexec* open(unsigned short port) {
        auto* w = forms::DefaultInstance<frmRexec>();
        forms::Show(w);
        w->Remmick->setRemotePort(port);
        w->Remmick->setErrorPort(0);
        w->txtUID->setText("scott");
        w->txtPWD->setText("tiger");
        return w;
    }
};

// Polls every 5 ms and calls f once, when ready first returns true. The calls come from the event
// loop, so f can run while the caller is blocked in a command that handles events. Locals captured
// by reference must outlive the timer.
void whenReady(std::function<bool()> ready, std::function<void()> f) {
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, ready, f] {
        if (!ready()) return;
        // Stopped before f is called, because f may itself handle events and the timer would fire
        // again. It is deleted later since its own signal is still being delivered.
        t->stop();
        t->deleteLater();
        f();
    });
    t->start(5);
}

} // namespace

TEST_F(RemoteWindow, NewWindowShowsTheSession) {
    testenv::Session s("rexec_open");
    auto* w = forms::DefaultInstance<frmRexec>();
    forms::Show(w);
    EXPECT_EQ(w->windowTitle(), "Remote Execute");
    EXPECT_EQ(w->txtHost->text(), testenv::cluster().host);
    EXPECT_EQ(w->txtUID->text(), basGlobal::gUsername);
    // the server is on this machine: its password may be offered, masked
    EXPECT_EQ(w->txtPWD->text(), basGlobal::gPassword);
    EXPECT_EQ(w->txtPWD->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(testenv::logTexts().contains("Loading Form: frmRexec"));
    // Only an active window has a focus widget, so the check on the next line has to wait for
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(QApplication::focusWidget(), w->txtCmd);

    // a host elsewhere takes the offered password away; one the user typed stays
    w->txtHost->setText("db.example.com");
    // The window filled this password in itself, so it withdraws it once the host is no longer
    // this machine. The text typed next survives a further change of host.
    EXPECT_EQ(w->txtPWD->text(), "");
    w->txtPWD->setText("typed");
    w->txtHost->setText("other.example.com");
    EXPECT_EQ(w->txtPWD->text(), "typed");
}

TEST_F(RemoteWindow, LocalHostNames) {
    // Besides loopback addresses and names in either case, a socket directory and an empty host
    // count as local.
    for (const char* h : {"127.0.0.1", "localhost", "LOCALHOST", "::1", "127.0.0.2", "/var/run/postgresql", ""})
        EXPECT_TRUE(frmRexec::IsLocalHost(h)) << h;
    // A private network address is still another machine, so it must not count as local.
    for (const char* h : {"10.0.0.5", "db.example.com", "192.168.1.1"}) EXPECT_FALSE(frmRexec::IsLocalHost(h)) << h;
}

TEST_F(RemoteWindow, EnterRunsTheCommandAndASecondRunReplacesTheOutput) {
    testenv::Session s("rexec_run");
    Script script;
    script.output = {"line one\n", "line two\n"};
    script.errors = {"warning: x\n"};
    Server server(script);
    frmRexec* w = open(server.port());
    w->txtHost->setText("127.0.0.1");
    w->txtCmd->setText("uname -a");
    // The run finishes inside this key event, so the output can be read on the next line.
    QTest::keyClick(w->txtCmd, Qt::Key_Return);
    const QString first = w->txtOP->toPlainText();
    // the two streams interleave by arrival; each keeps its own order
    QStringList lines = first.split('\n');
    // Three lines came in, each ending in a newline; a newline kept at the end would make split
    // return a fourth, empty entry.
    EXPECT_EQ(lines.size(), 3) << first.toStdString();
    // Taking the warning out first lets the order of the other two be checked wherever it arrived.
    EXPECT_TRUE(lines.removeOne("warning: x")) << first.toStdString();
    EXPECT_EQ(lines, (QStringList{"line one", "line two"}));
    EXPECT_EQ(server.request().command, "uname -a");
    EXPECT_EQ(server.request().password, "tiger");
    EXPECT_EQ(w->Remmick->Hostname(), "127.0.0.1");
    EXPECT_TRUE(w->cmdExecute->isEnabled());

    w->txtPWD->setText("wrong");
    w->cmdExecute->click();
    // The whole text is compared, so nothing of the first run may remain in front of the refusal.
    EXPECT_EQ(w->txtOP->toPlainText(), "Login incorrect.");

    const QStringList log = testenv::logTexts();
    EXPECT_TRUE(log.contains("Executing command on remote host...")) << log.join('\n').toStdString();
    EXPECT_FALSE(log.join('\n').contains("tiger"));
    EXPECT_FALSE(log.join('\n').contains("uname"));
    // value() gives an empty string for a panel that was never set, so the check fails instead of
    // reading out of range.
    EXPECT_TRUE(surface.panels.value(1).endsWith("Done."));
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_F(RemoteWindow, ErrorIsReportedAndTheOutputKept) {
    testenv::Session s("rexec_error");
    Script big;
    // One byte more than MaxReply, the shortest reply that has to end in Overflow.
    big.output = {QByteArray(Kx_rExec::MaxReply + 1, 'x')};
    Server server(big);
    frmRexec* w = open(server.port());
    w->txtHost->setText("127.0.0.1");
    w->txtOP->setPlainText("earlier output");
    w->cmdExecute_Click();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], "frmRexec, cmdExecute_Click: Overflow");
    // The old text gives way only to a reply that succeeded, so a failed run must not clear it
    // beforehand.
    EXPECT_EQ(w->txtOP->toPlainText(), "earlier output");
    EXPECT_TRUE(w->cmdExecute->isEnabled());
    EXPECT_TRUE(surface.panels.value(1).endsWith("Done."));
}

TEST_F(RemoteWindow, ClosingDuringARunCancelsIt) {
    testenv::Session s("rexec_close");
    Script silent;
    // The server takes the request but sends no reply, which keeps the run waiting until the
    // window is closed.
    silent.answer = false;
    Server server(silent);
    // Becomes null when the window is deleted; a plain pointer would dangle after the run.
    QPointer<frmRexec> w = open(server.port());
    w->txtHost->setText("127.0.0.1");
    w->txtCmd->setText("sleep 1000");
    // Has to be set up before the click, which blocks. Waiting for the request ensures the window
    // is closed during the exchange and not before it.
    whenReady([&] { return server.requestSeen(); }, [&] { forms::Unload(w); });
    w->cmdExecute_Click();   // returns once the window is closed
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // Cancelling by closing is not an error, and the status still ends at Done.
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
    EXPECT_TRUE(surface.panels.value(1).endsWith("Done."));
}
