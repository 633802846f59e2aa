#pragma once
// A logged-on session for the helper tests: gConnection open on a test database, the session
// globals set as the logon sets them, a fake status surface and a scripted responder.
#include "ReportError.h"
#include "ScriptedResponder.h"
#include "ServerChecks.h"
#include "Status.h"
#include "StatusSurface.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include <QStringList>
#include <ostream>
#include <gtest/gtest.h>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\"" << l.join("\", \"").toStdString() << "\"}"; }

namespace helpers {

struct Surface : StatusSurface {
    QString log, panels[5];
    bool busy = false;
    void showLog(const QString& text, int) override { log = text; }
    QString panel(int i) const override { return panels[i]; }
    void setPanel(int i, const QString& t) override { panels[i] = t; }
    void setBusy(bool b) override { busy = b; }
};

inline void logon(const testenv::TestDatabase& db, bool superuser = true) {
    using namespace basGlobal;
    if (gConnection.IsOpen()) gConnection.Close();
    gConnection = ado::Connection();
    gConnection.Open(db.connectString(superuser));
    const auto& c = testenv::cluster();
    gUsername = superuser ? c.su : c.user;
    gPassword = superuser ? c.suPassword : c.userPassword;
    gDatasource = db.dsn();
    gServerProfile = ServerProfile::read(gConnection);
    gAbort = 0;
    basMisc::ResetSuperUser();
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

struct Session : ::testing::Test {
    Surface surface;
    testenv::ScriptedResponder responder;
    void SetUp() override {
        basMisc::InstallErrorReporting();
        basMisc::setStatusSurface(&surface);
        basMisc::ClearLogView();
        basGlobal::gLogging = false;
        basGlobal::gTracking = false;
        basGlobal::gTrackVer = 1.0f;
        basGlobal::gAbort = 0;
    }
    void TearDown() override {
        if (basGlobal::gConnection.IsOpen()) basGlobal::gConnection.Close();
        basGlobal::gConnection = ado::Connection();
        basGlobal::gPassword.clear();
        basMisc::setStatusSurface(nullptr);
        basMisc::ResetSuperUser();
    }
};

} // namespace helpers
