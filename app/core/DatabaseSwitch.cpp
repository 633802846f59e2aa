#include "DatabaseSwitch.h"
#include "Session.h"
#include "Status.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include "frmODBCLogon.h"
#include "platform/forms/Forms.h"
#include "platform/err/Err.h"
#include "platform/ui/Dialogs.h"
#include "ServerChecks.h"
#include "HelperObjects.h"
#include "Statements.h"
#include <QApplication>

namespace basMisc {

namespace {

const QString kVersionMessage = QStringLiteral("This version of Corvane requires PostgreSQL v") + QStringLiteral("7") +
                                QStringLiteral(" or higher!");

// Closes every window but the main window, which is not in the open-windows list. False when
// one refused (an edited SQL window whose user chose to keep it).
bool closeChildren() { return forms::UnloadAll(); }

// A logon dialog of its own; false when the end of the process was intercepted.
bool newLogon(QWidget* mainWindow) {
    basGlobal::gAbort = 0;
    return ShowLogon(mainWindow);
}

// A missing row reads as empty: no tracking.
QString paramValue(int id) {
    const QString sql = QStringLiteral("SELECT param_value FROM corvane_param WHERE param_id = %1").arg(id);
    ado::Recordset rs = OpenLogged(sql);
    const QString v = rs.EOF_() ? QString() : rs.Fields(0).Text();
    rs.Close();
    return v;
}

} // namespace

void ReadTrackingParameters() {
    basGlobal::gTracking = paramValue(2) == QLatin1String("Y");
    if (!basGlobal::gTracking) return;
    bool ok = false;
    const float version = paramValue(3).trimmed().toFloat(&ok);
    // a version that is no number stops the read, as at start-up, instead of tracking as 0
    if (!ok) throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("basMisc, ReadTrackingParameters"));
    basGlobal::gTrackVer = version;
}

void AfterLogon(QWidget* mainWindow, const std::function<void(int)>& step) {
    using basGlobal::gAbort;
    auto at = [&](int n) {
        if (step) step(n);
    };
    at(7);
    if (Chk_ServerVersion() != 0) {
        ui::MsgBox(kVersionMessage, ui::vbOKOnly | ui::vbCritical, QStringLiteral("Error"));
        Force_Selectdb(mainWindow);
    }
    at(8);
    if (gAbort != -1) Chk_DriverOptions();
    at(9);
    if (gAbort != -1) basSQL::Chk_HelperObjects();
    at(10);
    if (gAbort != -1 && basGlobal::gConnection.IsOpen()) {
        ReadTrackingParameters();
        at(11);
    }
}

void mnuSelectdb_Click(QWidget* mainWindow) {
    platform::trap(QStringLiteral("frmMain, mnuSelectdb_Click"), [&] {
        if (ui::MsgBox(QStringLiteral("Selecting a new database will close all currently open windows.") +
                           QStringLiteral("\r\n") + QStringLiteral("Do you wish to continue?"),
                       ui::vbYesNo | ui::vbExclamation, QStringLiteral("Select db")) == ui::vbNo)
            return;
        // a window that stays open would work on the new session unawares
        if (!closeChildren()) return;
        // A new database without helper objects refuses a plain user (gAbort -1): the session
        // would be unusable, so the user logs on again (Cancel ends the program).
        do {
            if (!newLogon(mainWindow)) return;
            AfterLogon(mainWindow);
        } while (basGlobal::gAbort == -1);
        ShowSessionStatus();
        if (StatusSurface* s = statusSurface()) s->setBusy(false);
    }, [] { if (StatusSurface* s = statusSurface()) s->setBusy(false); });
}

void Force_Selectdb(QWidget* mainWindow) {
    platform::trap(QStringLiteral("frmMain, Force_Selectdb"), [&] {
        for (;;) {
            closeChildren();
            if (!newLogon(mainWindow)) return;
            Chk_DriverOptions();
            if (Chk_ServerVersion() != 0) {
                ui::MsgBox(kVersionMessage, ui::vbOKOnly | ui::vbCritical, QStringLiteral("Error"));
                continue;
            }
            break;
        }
        ShowSessionStatus();
        if (StatusSurface* s = statusSurface()) s->setBusy(false);
    }, [] { if (StatusSurface* s = statusSurface()) s->setBusy(false); });
}

} // namespace basMisc
