/*
 * Takes the program from launch to a shown main window, or to a false return that ends it. Main
 * puts up the splash window and runs the settings, log banner and exporter walk through
 * StartBeforeMainWindow, then builds the frame and loads it. The load reports a logon that was
 * given up through basGlobal::gAbort, while a standard exception ends in a message box. The splash
 * pointer is a guarded one, because that window can vanish while events are processed.
 */
#include "Startup.h"
#include "Exporters.h"
#include "ReportError.h"
#include "Settings.h"
#include "Status.h"
#include "basGlobal.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "platform/forms/Forms.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace basMisc {

int LoadExporters() {
    ExporterWalk walk;
    walk.loaded = [](const QString& name, Stemwyn::_qvExporter& e) {
        // both read before the line is written: a failing member logs the exporter as corrupt
        const QString description = e.Description();
        const QString version = e.Version();
        WriteLogFile(QStringLiteral("Loading Exporter: ") + name + QStringLiteral(" (") + description +
                     QStringLiteral(" v") + version + QLatin1Char(')'));
    };
    // A failure is logged and not raised here: FileNotFound has its own wording, and other errors
    // count as corrupt.
    walk.failed = [](const QString& name, const platform::Error& e) {
        if (e.Number == platform::err::FileNotFound)
            WriteLogFile(QStringLiteral("Exporter: ") + name + QStringLiteral(" is registered but could not be found!"));
        else
            WriteLogFile(QStringLiteral("Exporter: ") + name + QStringLiteral(" is corrupt or invalid!"));
    };
    return DiscoverExporters(walk);
}

frmSplash* StartBeforeMainWindow() {
    QPointer<frmSplash> splash = new frmSplash();
    forms::Load(splash);
    splash->show();
    // No message loop runs yet, so the window is painted here and waiting events are handled by
    // hand.
    splash->repaint();
    QCoreApplication::processEvents();

    ReadSettings();
    WriteLogBanner();
    const int n = LoadExporters();
    if (splash)
        splash->lblStatus->setText(splash->lblStatus->text() + QLatin1Char('\n') + QStringLiteral("Loaded ") +
                                   QString::number(n) + QStringLiteral(" Exporters successfully."));
    return splash;
}

bool Main() {
    InstallErrorReporting();
    // Declared outside the try so that the handler below can still close it.
    QPointer<frmSplash> splash;
    try {
        splash = StartBeforeMainWindow();

        auto* main = new frmMain();
        basGlobal::gMainForm = main;   // kept for the whole process
        // gMainForm is set first so that code run by the load can find the frame.
        main->MDIForm_Load();
        if (basGlobal::gAbort == -1) {
            basGlobal::gAbort = 0;
            // closing runs the main window's unload: layout saved, connection closed
            main->close();
            main->deleteLater();
            if (splash) forms::Unload(splash);
            return false;
        }
        main->show();
        if (splash) forms::Unload(splash);
        return true;
    } catch (const std::exception& e) {
        // The start departs from the error convention: no report block, a box and the end.
        const auto* pe = dynamic_cast<const platform::Error*>(&e);
        // An exception that is not a platform::Error carries no number, so the box shows a dash.
        const QString number = pe ? QString::number(pe->Number) : QStringLiteral("-");
        const QString description = pe ? pe->Description : QString::fromLocal8Bit(e.what());
        if (splash) forms::Unload(splash);
        ui::MsgBox(QStringLiteral("Corvane could not start.\r\n\r\nError: ") + number + QStringLiteral("\r\n\r\n") +
                       description,
                   ui::vbCritical, QStringLiteral("Corvane"));
        return false;
    }
}

} // namespace basMisc
