// The rexec exchange against a loopback service: the fields sent, output and error stream,
// a refused login, a back connection from a stranger turned away, hosts that refuse or never
// answer, a cancel or the host window's end during a run, and the reply's limit.
#include "RexecServer.h"
#include "controls/rexec/Kx_rExec.h"
#include "controls/selector/PropertyBag.h"
#include "platform/err/Err.h"
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using rexectest::Script;
using rexectest::Server;

namespace {

// The default user and password match those of a default Script, so a login is refused only where
// a test passes others.
std::unique_ptr<Kx_rExec> control(unsigned short port, const QString& user = QStringLiteral("scott"),
                                  const QString& password = QStringLiteral("tiger")) {
    auto c = std::make_unique<Kx_rExec>();
    c->setHostname(QStringLiteral("127.0.0.1"));
    c->setUsername(user);
    c->setPassword(password);
    c->setRemotePort(port);
    c->setErrorPort(0);   // tests run side by side: any free port for the error stream
    return c;
}

// Calls f once the condition holds (checked as the call under test runs the events).
void whenReady(std::function<bool()> ready, std::function<void()> f) {
    // The timer fires only while events run, which in these tests is inside a waiting rExec(), so
    // whenReady() has to be called before it. The timer is stopped before f is called, because f
    // may run events itself and would otherwise be started a second time; deleteLater() is used
    // since the timer is still emitting its signal.
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, ready, f] {
        if (!ready()) return;
        t->stop();
        t->deleteLater();
        f();
    });
    t->start(5);
}

} // namespace

TEST(Kx_rExec, SendsTheFourFieldsAndReturnsTheCleanedOutput) {
    Script s;
    // The second and third pieces make one line, "drwxr-xr-x 2 scott", and the last piece is an
    // empty line that the clean-up cuts off.
    s.output = {"total 0\n", "drwxr-x", "r-x 2 scott\n", "\n"};
    s.gapMs = 20;   // separate packets: the split line must still come back whole
    Server server(s);
    auto c = control(server.port());
    EXPECT_EQ(c->rExec(QStringLiteral("ls -l /tmp")), QStringLiteral("total 0\r\ndrwxr-xr-x 2 scott"));
    const auto r = server.request();
    EXPECT_EQ(r.user, "scott");
    EXPECT_EQ(r.password, "tiger");
    EXPECT_EQ(r.command, "ls -l /tmp");
    // The error port was set to 0, so a positive number shows that the control sent the port it
    // really got.
    EXPECT_GT(r.port.toInt(), 0);
    EXPECT_FALSE(c->Busy());

    // a second run on the same control starts afresh
    EXPECT_EQ(c->rExec(QStringLiteral("true")), QStringLiteral("total 0\r\ndrwxr-xr-x 2 scott"));
}

TEST(Kx_rExec, ErrorStreamJoinsTheReply) {
    Script s;
    s.errors = {"ls: cannot access 'x': No such file\n"};
    s.output = {"found\n"};
    s.gapMs = 20;
    Server server(s);
    auto c = control(server.port());
    const QString out = c->rExec(QStringLiteral("ls x; echo found"));
    EXPECT_TRUE(server.backConnected());
    // The two streams use separate connections, so the order in which their lines arrive is not
    // fixed and only their presence is checked.
    EXPECT_TRUE(out.contains(QStringLiteral("ls: cannot access 'x': No such file"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("found")));
    // Exactly one break means two whole lines, with none left at the end.
    EXPECT_EQ(out.count(QStringLiteral("\r\n")), 1);
}

TEST(Kx_rExec, RefusedLoginGivesTheServiceMessage) {
    Server server(Script{});
    auto c = control(server.port(), QStringLiteral("scott"), QStringLiteral("wrong"));
    EXPECT_EQ(c->rExec(QStringLiteral("id")), QStringLiteral("Login incorrect."));
}

TEST(Kx_rExec, BackConnectionFromAnotherAddressIsTurnedAway) {
    Script s;
    s.backFrom = "127.0.0.2";   // not the host the command runs on
    s.errors = {"planted text\n"};
    s.output = {"genuine\n"};
    s.gapMs = 20;
    Server server(s);
    auto c = control(server.port());
    EXPECT_EQ(c->rExec(QStringLiteral("id")), QStringLiteral("genuine"));
    // Shows that the stranger did connect, so the missing text above was turned away and not
    // merely never sent.
    EXPECT_TRUE(server.backConnected());
}

TEST(Kx_rExec, NothingVisibleIsNoData) {
    Script s;
    // Blank lines count as no reply: the caller gets the fixed message instead of an empty text.
    s.output = {" \n", "\n"};
    Server server(s);
    auto c = control(server.port());
    EXPECT_EQ(c->rExec(QStringLiteral("echo")), QStringLiteral("No data returned!"));
}

TEST(Kx_rExec, RefusedConnectionEndsAtOnce) {
    auto c = control(rexectest::closedPort());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(c->rExec(QStringLiteral("id")), QStringLiteral("Unable to Connect!"));
    EXPECT_LT(t.elapsed(), 10000);   // not the minute a silent host is given
    EXPECT_FALSE(c->Busy());
}

TEST(Kx_rExec, HostThatNeverAnswersTheConnectionTimesOut) {
    rexectest::Silent silent;
    auto c = control(silent.port());
    // Shortens the wait for this test; the lower bound below leaves 10 ms for timer inaccuracy.
    c->setConnectTimeout(300);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(c->rExec(QStringLiteral("id")), QStringLiteral("Unable to Connect!"));
    EXPECT_GE(t.elapsed(), 290);
    EXPECT_LT(t.elapsed(), 10000);
}

TEST(Kx_rExec, ServiceThatNeverRepliesIsCancelled) {
    Script s;
    s.answer = false;
    Server server(s);
    auto c = control(server.port());
    // while the call waits, the test's events still run: that is where the cancel comes from
    whenReady([&] { return server.requestSeen(); }, [&] { c->Cancel(); });
    // A cancel before any reply gives the same text as a reply with nothing visible.
    EXPECT_EQ(c->rExec(QStringLiteral("sleep 1000")), QStringLiteral("No data returned!"));
    EXPECT_FALSE(c->Busy());
}

TEST(Kx_rExec, HostWindowClosedDuringTheRun) {
    Script s;
    s.answer = false;
    Server server(s);
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window owns the control, so deleting the window destroys the control while its rExec()
    // is still on the stack. The QPointer becomes null then, which lets the test check it without
    // touching a dead object.
    QPointer<Kx_rExec> c = new Kx_rExec(window);
    c->setHostname(QStringLiteral("127.0.0.1"));
    c->setUsername(QStringLiteral("scott"));
    c->setPassword(QStringLiteral("tiger"));
    c->setRemotePort(server.port());
    c->setErrorPort(0);
    window->show();
    // the window goes for good while the control waits inside its call
    whenReady([&] { return server.requestSeen(); }, [&] { delete window; });
    // The call must still return to its caller after its object is gone, and gives an empty text
    // rather than one of the messages.
    EXPECT_TRUE(c->rExec(QStringLiteral("sleep 1000")).isEmpty());
    EXPECT_TRUE(c.isNull());
}

TEST(Kx_rExec, SecondCallDuringARunCannotConnect) {
    Script s;
    s.answer = false;
    Server server(s);
    auto c = control(server.port());
    QString second;
    // The second call is made from an event handled inside the first. The service stays silent and
    // the test cancels nothing, yet the outer call is expected to return as well.
    whenReady([&] { return server.requestSeen(); }, [&] { second = c->rExec(QStringLiteral("id")); });
    EXPECT_EQ(c->rExec(QStringLiteral("sleep 1000")), QStringLiteral("No data returned!"));
    EXPECT_EQ(second, QStringLiteral("Unable to Connect!"));
}

TEST(Kx_rExec, ReplyPastTheLimitRaisesOverflow) {
    Script s;
    // Ten characters over the limit, so the text is too long even without the status byte and the
    // line feed.
    s.output = {QByteArray(Kx_rExec::MaxReply + 10, 'x') + "\n"};
    Server server(s);
    auto c = control(server.port());
    try {
        c->rExec(QStringLiteral("cat big"));
        ADD_FAILURE() << "no overflow";
    } catch (const platform::Error& e) {
        // 6 is the overflow error's number; EXPECT_THROW would check only the type.
        EXPECT_EQ(e.Number, 6);
    }
    EXPECT_FALSE(c->Busy());

    Script fits;
    // With the status byte and the line feed this makes 1 + (MaxReply - 2) + 1 = MaxReply bytes,
    // exactly at the limit. The same control is used again, so the overflow must not have left
    // anything behind.
    fits.output = {QByteArray(Kx_rExec::MaxReply - 2, 'y') + "\n"};
    Server small(fits);
    c->setRemotePort(small.port());
    EXPECT_EQ(c->rExec(QStringLiteral("cat")).size(), Kx_rExec::MaxReply - 2);
}

TEST(Kx_rExec, NulInsideAFieldIsRefusedBeforeConnecting) {
    Server server(Script{});
    // A NUL ends a field in this protocol. Sent as it is, this name would be read as user "scott"
    // and password "root", and the real password would land in the command's place.
    auto c = control(server.port(), QStringLiteral("scott") + QChar(0) + QStringLiteral("root"));
    EXPECT_THROW(c->rExec(QStringLiteral("id")), platform::Error);
    EXPECT_FALSE(server.requestSeen());
    EXPECT_FALSE(c->Busy());
}

TEST(Kx_rExec, PropertiesNotifyAndThePasswordIsNeverSaved) {
    Kx_rExec c;
    QSignalSpy spy(&c, &Kx_rExec::PropertyChanged);
    c.setUsername(QStringLiteral("scott"));
    c.setHostname(QStringLiteral("db1"));
    c.setPassword(QStringLiteral("tiger"));
    // Stops the test here if the count is wrong, since the lines below index into the spy.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("Username"));
    EXPECT_EQ(spy[2][0].toString(), QStringLiteral("Password"));

    PropertyBag bag;
    c.WriteProperties(bag);
    EXPECT_EQ(bag.names(), (QStringList{QStringLiteral("Username"), QStringLiteral("Hostname")}));

    Kx_rExec d;
    // The password is put into the store by hand: WriteProperties() leaves it out, but
    // ReadProperties() still takes one that is there.
    bag.WriteProperty(QStringLiteral("Password"), QStringLiteral("kept"));
    d.ReadProperties(bag);
    EXPECT_EQ(d.Username(), QStringLiteral("scott"));
    EXPECT_EQ(d.Hostname(), QStringLiteral("db1"));
    EXPECT_EQ(d.Password(), QStringLiteral("kept"));
    // Has to clear values that were just read, not merely set up a new control.
    d.InitProperties();
    EXPECT_TRUE(d.Username().isEmpty() && d.Hostname().isEmpty() && d.Password().isEmpty());
    EXPECT_EQ(d.size(), QSize(32, 32));
}
