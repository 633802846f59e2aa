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

// Driver options and server release after a logon; a server that is too old is followed by
// a compulsory new logon.
void checkServer(QWidget* mainWindow) {
    Chk_DriverOptions();
    if (Chk_ServerVersion() != 0) {
        ui::MsgBox(kVersionMessage, ui::vbOKOnly | ui::vbCritical, QStringLiteral("Error"));
        Force_Selectdb(mainWindow);
    }
}

QString paramValue(int id) {
    const QString sql = QStringLiteral("SELECT param_value FROM corvane_param WHERE param_id = %1").arg(id);
    LogLine(QStringLiteral("Executing: ") + sql);
    ado::Recordset rs;
    rs.Open(sql, basGlobal::gConnection);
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
            checkServer(mainWindow);
            basSQL::Chk_HelperObjects();
        } while (basGlobal::gAbort == -1);
        ReadTrackingParameters();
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
