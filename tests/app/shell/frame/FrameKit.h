#pragma once
// A main window of the test's own on a fresh registry folder, with the program's globals reset.
#include "ReportError.h"
#include "ScriptedResponder.h"
#include "Session.h"
#include "Status.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include "frmMain.h"
#include "utilities/KxUtils.h"
#include <QApplication>
#include <memory>

namespace framekit {

inline QString reg(const QString& name) {
    return KxUtils::instance().RegRead(KxUtils::HKEY_CURRENT_USER, "Software\\Corvane", name, QString());
}
inline void setReg(const QString& name, KxUtils::InTypes type, const QVariant& v) {
    KxUtils::instance().RegWrite(KxUtils::HKEY_CURRENT_USER, "Software\\Corvane", name, type, v);
}

// What the start-up does before it makes the main window: the two layout settings.
inline void readLayoutSettings() {
    auto on = [](const QString& name) {
        const QString v = KxUtils::instance().RegRead(KxUtils::HKEY_CURRENT_USER, "Software\\Corvane", name, 1);
        return v.toDouble() == 1;
    };
    basGlobal::gButtonBar = on("Button Bar");
    basGlobal::gSQLPane = on("SQL Pane");
}

// A main window that logs on to `db` from the command line, as the program would be started.
struct Frame {
    explicit Frame(const testenv::TestDatabase& database) : db(database) {}
    const testenv::TestDatabase& db;
    std::unique_ptr<frmMain> w;
    int endRequests = 0;
    void start() {
        basMisc::InstallErrorReporting();
        basMisc::setEndProcessHook([this] { ++endRequests; });
        basGlobal::gCommandLine = QStringList{db.dsn(), testenv::cluster().su, testenv::cluster().suPassword};
        basGlobal::gCmdLinePwdUsed = false;
        readLayoutSettings();
        w = std::make_unique<frmMain>();
        basGlobal::gMainForm = w.get();
        w->MDIForm_Load();
        w->show();
        QApplication::processEvents();
    }
    void close() {
        w->close();
        QApplication::processEvents();
        w.reset();
    }
    ~Frame() {
        if (w) close();
        basMisc::setEndProcessHook({});
        basGlobal::gCommandLine.reset();
    }
};

inline void resetGlobals() {
    if (basGlobal::gConnection.IsOpen()) basGlobal::gConnection.Close();
    basGlobal::gConnection = ado::Connection();
    basGlobal::gAbort = 0;
    basGlobal::gTracking = false;
    basGlobal::gTrackVer = 1.0f;
    basGlobal::gLogging = false;
    basMisc::ClearLogView();
}

} // namespace framekit
