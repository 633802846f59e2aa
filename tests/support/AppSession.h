#pragma once
// For tests of the main program (they link the application core): a session logged on as the
// logon dialog leaves it, a stand-in for the main window's log view and status panels, and
// the log view's lines without their time stamps.
#include "ServerChecks.h"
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

// gConnection open on the database and the session globals set, superuser or plain user.
inline void logOn(const TestDatabase& db, bool superuser = true) {
    using namespace basGlobal;
    if (gConnection.IsOpen()) gConnection.Close();
    gConnection = ado::Connection();
    gConnection.Open(db.connectString(superuser));
    const Cluster& c = cluster();
    gUsername = superuser ? c.su : c.user;
    gPassword = superuser ? c.suPassword : c.userPassword;
    gDatasource = db.dsn();
    gServerProfile = ServerProfile::read(gConnection);
    gAbort = 0;
    basMisc::ResetSuperUser();
}

inline void logOff() {
    using namespace basGlobal;
    if (gConnection.IsOpen()) gConnection.Close();
    gConnection = ado::Connection();
    gPassword.clear();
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
