#include "ReportError.h"
#include "Secrets.h"
#include "Status.h"
#include "basGlobal.h"
#include "platform/ui/Dialogs.h"
#include "utilities/KxUtils.h"
#include <QCoreApplication>
#include <QDir>

namespace basMisc {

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
    ui::MsgBox(QStringLiteral("An error has occured and has been logged to ") + basGlobal::gLogFile + crlf + crlf +
                   QStringLiteral("Error: ") + QString::number(e.Number) + crlf + crlf + MaskSecrets(e.Description) + crlf +
                   crlf + QStringLiteral("Function: ") + where,
               ui::vbExclamation, QStringLiteral("Error"));
}

void InstallErrorReporting() {
    platform::setErrorReporter([](const platform::Error& e, const QString& where) { ReportError(e, where); });
    platform::setLogSink([](const QString& line) { LogLine(line); });
}

} // namespace basMisc
