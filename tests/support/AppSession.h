#pragma once
// For tests of the main program (they link the application core): a session logged on as the
// logon dialog leaves it, a stand-in for the main window's log view and status panels, and
// the log view's lines without their time stamps.
#include "ServerChecks.h"
#include "ReportError.h"
#include "ScriptedResponder.h"
#include "Session.h"
#include "SessionState.h"
#include "Status.h"
#include "StatusSurface.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include <QMap>
#include <QStringList>

namespace testenv {

struct FakeStatusSurface : StatusSurface {
    QString log;
    QMap<int, QString> panels;
    bool busy = false;
    void showLog(const QString& text, int) override { log = text; }
    QString panel(int i) const override { return panels.value(i); }
    void setPanel(int i, const QString& t) override { panels[i] = t; }
    void setBusy(bool b) override { busy = b; }
    QString sqlView;
    void setSQLView(const QString& t) override { sqlView = t; }
    QString SQLView() const override { return sqlView; }
};

// Logged on to the database through the program's own logon, as superuser or plain user.
inline void logOn(const TestDatabase& db, bool superuser = true) {
    Session::instance().reset();
    basGlobal::gAbort = 0;
    const Cluster& c = cluster();
    basMisc::Logon(db.dsn(), superuser ? c.su : c.user, superuser ? c.suPassword : c.userPassword);
}

// Logged off, with every part of the session forgotten.
inline void logOff() {
    Session::instance().reset();
    basGlobal::gAbort = 0;
}

// The texts of the log view's lines, without their time stamps.
inline QStringList logTexts() {
    QStringList out;
    for (const QString& l : basMisc::LogViewText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype at = l.indexOf(QStringLiteral(" - "));
        out << (at < 0 ? l : l.mid(at + 3));
    }
    return out;
}

// The statements the log view shows as run.
inline QStringList executed() {
    QStringList out;
    for (const QString& t : logTexts())
        if (t.startsWith(QStringLiteral("Executing: "))) out << t.mid(11);
    return out;
}

} // namespace testenv

namespace testenv {

// A database of the test's own with the program logged on to it, and a registry folder of the
// test's own; logged off when it goes.
struct Session {
    explicit Session(const QString& name, bool superuser = true) : db(name) {
        logOn(db, superuser);
        basGlobal::gTracking = false;
    }
    ~Session() {
        basGlobal::gTracking = false;
        logOff();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    TestDatabase db;
    RegistryFolder registry;
};

} // namespace testenv

#include <gtest/gtest.h>
#include <ostream>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\"" << l.join("\", \"").toStdString() << "\"}"; }

namespace testenv {

// A test with the program's error reporting, a status surface of its own, a dialog responder
// and a clean log; whatever it logs on to is logged off at the end.
struct SessionTest : ::testing::Test {
    FakeStatusSurface surface;
    ScriptedResponder responder;
    void SetUp() override {
        basMisc::InstallErrorReporting();
        basMisc::setStatusSurface(&surface);
        basMisc::ClearLogView();
        basGlobal::gLogging = false;
        logOff();
    }
    void TearDown() override {
        logOff();
        basMisc::setStatusSurface(nullptr);
    }
};

} // namespace testenv
