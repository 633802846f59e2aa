#include "ReportError.h"
#include "DatabaseSwitch.h"
#include "Secrets.h"
#include "Status.h"
#include "basGlobal.h"
#include "platform/ui/Dialogs.h"
#include "utilities/KxUtils.h"
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

namespace basMisc {

namespace {
bool g_relogonPending = false;

// After the server dropped the session every statement fails the same way, so the report
// offers a new logon, with each such failure until one is under way.
bool offersRelogon() { return qApp && !g_relogonPending && basGlobal::gConnection.LinkLost(); }

// Through the database switch, once the failing handler has returned, so that the windows
// the switch closes are no longer in use.
void relogon() {
    g_relogonPending = true;
    QTimer::singleShot(0, qApp, [] {
        QWidget* main = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("frmMain")) main = w;
        mnuSelectdb_Click(main);
        g_relogonPending = false;
    });
}
} // namespace

void ReportError(const platform::Error& e, const QString& where) {
    auto& kx = KxUtils::instance();
    const QString stars55(55, QLatin1Char('*'));
    QStringList block = {
        stars55,
        QStringLiteral("* Corvane v") + ProgramVersion() + QStringLiteral(": Error - ") + FixedStamp(),
        stars55,
        QString(),
        QStringLiteral("Error Details"),
        QString(13, QLatin1Char('*')),
        QStringLiteral("Error Number: ") + QString::number(e.Number),
        QStringLiteral("Error Description: ") + e.Description,
        QStringLiteral("Error Source: ") + e.Source,
        QStringLiteral("Subroutine of Function: ") + where,
        QString(),
        QStringLiteral("System Details"),
        QString(14, QLatin1Char('*')),
        QStringLiteral("Operating System: ") + kx.WinName() + QStringLiteral(" v") + kx.WinVer() + QStringLiteral(" Build ") +
            kx.WinBuild(),
        QStringLiteral("Additional Info: ") + kx.WinInfo(),
        QString(),
        QStringLiteral("Environment Details"),
        QString(19, QLatin1Char('*')),
        QStringLiteral("Application Path: ") + QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
        QStringLiteral("Datasource: ") + basGlobal::gDatasource,
        QStringLiteral("Tracking: ") + (basGlobal::gTracking ? QStringLiteral("True") : QStringLiteral("False")),
        QStringLiteral("TrackVer: ") + QString::number(double(basGlobal::gTrackVer), 'g', 7),
        // the driver's completed string carries the password: masked by key and by text
        QStringLiteral("Connect: ") + MaskSecrets(basGlobal::gConnection.ConnectionString()),
        QStringLiteral("unixODBC Version: ") + basGlobal::gConnection.Version(),
    };
    if (basGlobal::gConnection.State() == ado::adStateOpen) {
        QString dbms;
        try {
            dbms = basGlobal::gConnection.Property(QStringLiteral("DBMS VERSION")).toString();
        } catch (const platform::Error&) {
        }
        block << QStringLiteral("DBMS Version: ") + dbms;
    }
    block << QString();
    AppendLogFile(block);
    const QString crlf = QStringLiteral("\r\n");
    const QString report = QStringLiteral("An error has occured and has been logged to ") + basGlobal::gLogFile + crlf + crlf +
                           QStringLiteral("Error: ") + QString::number(e.Number) + crlf + crlf;
    const QString description = MaskSecrets(e.Description);
    const QString function = crlf + crlf + QStringLiteral("Function: ") + where;
    if (!offersRelogon()) {
        ui::MsgBox(report + ShownText(description) + function, ui::vbExclamation, QStringLiteral("Error"));
        return;
    }
    // The question first, and the failing statement the description may quote cut to a few
    // lines, so that the box fits on the screen with its buttons.
    const QString text = QStringLiteral("The connection to the server has been lost. Do you wish to log on again?") + crlf +
                         crlf + report + ShownText(description, 400, 4) + function;
    if (ui::MsgBox(text, ui::vbYesNo | ui::vbExclamation, QStringLiteral("Error")) == ui::vbYes) relogon();
}

void InstallErrorReporting() {
    platform::setErrorReporter([](const platform::Error& e, const QString& where) { ReportError(e, where); });
    platform::setLogSink([](const QString& line) { LogLine(line); });
}

} // namespace basMisc
