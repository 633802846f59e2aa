// The main window's menu bar and the commands its handlers carry out themselves.
#include "DatabaseSwitch.h"
#include "HelperCaches.h"
#include "HelperObjects.h"
#include "MainCommands.h"
#include "app/sqltools/frmSQL.h"
#include "frmAbout.h"
#include "frmOptions.h"
#include "frmPassword.h"
#include "SqlWindowNumber.h"
#include "Status.h"
#include "basGlobal.h"
#include "frmMain.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowList.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "utilities/KxUtils.h"
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <cstdlib>

namespace {
std::function<void(const QString&)> g_observer;
}

void frmMain::setCommandObserver(std::function<void(const QString&)> observer) { g_observer = std::move(observer); }

void frmMain::notifyCommand(const QString& item) {
    if (g_observer) g_observer(item);
}

void frmMain::buildMenus() {
    for (const basMisc::TopMenu& top : basMisc::MainMenus()) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(top.caption));
        m->setObjectName(QString::fromUtf8(top.name));
        for (const basMisc::MenuCommand& c : basMisc::MenuCommands()) {
            if (qstrcmp(c.menu, top.name) != 0) continue;
            QAction* a = QLatin1String(c.caption) == QLatin1String("-") ? m->addSeparator()
                                                                          : m->addAction(QString::fromUtf8(c.caption));
            a->setObjectName(QString::fromUtf8(c.item));
            a->setEnabled(c.enabled);
            if (!c.handler) continue;
            const QString item = QString::fromUtf8(c.item);
            connect(a, &QAction::triggered, this, [this, item] { runMenuItem(item); });
        }
    }
    mnuWindow = menu(QStringLiteral("mnuWindow"));
    mnuWindowViewBB = menuItem(QStringLiteral("mnuWindowViewBB"));
    mnuWindowViewSQLPane = menuItem(QStringLiteral("mnuWindowViewSQLPane"));
    mnuWindowViewBB->setCheckable(true);
    mnuWindowViewBB->setChecked(true);
    mnuWindowViewSQLPane->setCheckable(true);
    // The window list below the Window menu's own items, current whenever the menu opens.
    connect(mnuWindow, &QMenu::aboutToShow, this, [this] { forms::RebuildWindowList(mnuWindow); });
    cmdSQL->setEnabled(basMisc::FindMenuCommand(QStringLiteral("mnuToolsSQL"))->enabled);
}

QAction* frmMain::menuItem(const QString& name) const { return findChild<QAction*>(name); }

QMenu* frmMain::menu(const QString& name) const { return findChild<QMenu*>(name); }

void frmMain::runMenuItem(const QString& item) {
    const basMisc::MenuCommand* c = basMisc::FindMenuCommand(item);
    if (!c || !c->handler || !c->enabled) return;
    notifyCommand(item);
    (this->*(c->handler))();
}

// ---------------------------------------------------------------------------------------------
// File

namespace {
// The one-instance rule: loaded on first use (its load fills it), shown, brought to the front.
template <class T>
void openOnce(const char* handler) {
    platform::trap(QStringLiteral("frmMain, ") + QLatin1String(handler), [] { forms::Show(forms::DefaultInstance<T>()); });
}
} // namespace

// The switch itself and the compulsory new logon are the session's; they live beside it.
void frmMain::mnuSelectdb_Click() { basMisc::mnuSelectdb_Click(this); }

void frmMain::Force_Selectdb() { basMisc::Force_Selectdb(this); }

void frmMain::mnuFileChangePassword_Click() { openOnce<frmPassword>("mnuFileChangePassword_Click"); }
void frmMain::mnuFileOptions_Click() { openOnce<frmOptions>("mnuFileOptions_Click"); }

// The windows below open by the same rule (openOnce<frmX>); each is enabled in the menu table
// when its window exists.
void frmMain::mnuFilePrinter_Click() {}          // frmPrinter

void frmMain::mnuFileExit_Click() {
    // Unlike the other handlers, a failed unload ends the process at once.
    const bool ok = platform::trap(QStringLiteral("frmMain, mnuFileExit_Click"), [&] { close(); });
    if (!ok) std::exit(0);
}

// ---------------------------------------------------------------------------------------------
// Schema, System, Tools, Utilities: the browsers and tools of the other parts of the program.

void frmMain::mnuSchemaDatabases_Click() {}   // frmDatabases
void frmMain::mnuSchemaTables_Click() {}      // frmTables
void frmMain::mnuSchemaIndexes_Click() {}     // frmIndexes
void frmMain::mnuSchemaViews_Click() {}       // frmViews
void frmMain::mnuSchemaSequences_Click() {}   // frmSequences
void frmMain::mnuSchemaTriggers_Click() {}    // frmTriggers
void frmMain::mnuSchemaFunctions_Click() {}   // frmFunctions
void frmMain::mnuSchemaLanguages_Click() {}   // frmLanguages
void frmMain::mnuSchemaPrivileges_Click() {}  // frmPrivileges

// frmTunedb: loaded, then shown only when its load left gAbort at 0 (a declined tuning table
// sets it to -1 and closes the window; the handler then sets it back to 0).
void frmMain::mnuSystemTunedb_Click() {}

void frmMain::runMaintenance(const QString& where, const QString& status, const QString& statement,
                             const QString& done) {
    platform::trap(where, [&] {
        const ui::Answer a = ui::MsgBox(
            QStringLiteral("WARNING: Database vacuuming should only be performed when there is no one using the "
                           "database.\r\n\r\nDo you wish to continue?"),
            ui::vbYesNo | ui::vbQuestion, QStringLiteral("Corvane"));
        if (a != ui::vbYes) return;
        basMisc::BeginStatus(status);
        basMisc::LogLine(QStringLiteral("Executing: ") + statement);
        basGlobal::gConnection.Execute(statement);
        ui::MsgBox(done, ui::vbInformation, QStringLiteral("Corvane"));
        basMisc::EndStatus();   // after the box, so the time includes it
    }, [] { basMisc::EndStatus(); });
}

void frmMain::mnuSystemVacuum_Click() {
    runMaintenance(QStringLiteral("frmMain, mnuSystemVacuum_Click"), QStringLiteral("Vacuuming database..."),
                   QStringLiteral("VACUUM"), QStringLiteral("The database has been vacuumed."));
}

void frmMain::mnuSystemAnalyze_Click() {
    runMaintenance(QStringLiteral("frmMain, mnuSystemAnalyze_Click"),
                   QStringLiteral("Vacuuming & Analyzing the database..."), QStringLiteral("VACUUM ANALYZE"),
                   QStringLiteral("The database has been vacuumed and analyzed."));
}

void frmMain::mnuSystemUsers_Click() {}      // frmUsers
void frmMain::mnuSystemGroups_Click() {}     // frmGroups
void frmMain::mnuSystemTracking_Click() {}   // frmTracking

// A new SQL window each time, numbered by basMisc::NextSQLWindowNumber(LoadedWindowCaptions()):
// made, loaded, shown, its caption and szTitle set to "SQL - " + n, brought to the front.
// The SQL window itself lands with the SQL tools.
void frmMain::mnuToolsSQL_Click() { sqltools::NewSQLWindow(); }

void frmMain::mnuToolsImport_Click() {}      // frmImport
void frmMain::mnuToolsMigration_Click() {}   // frmMigration
void frmMain::mnuToolsReports_Click() {}     // frmReportManager

// The ODBC datasource administrator is whatever program the "ODBC Administrator" setting names
// (a command line split into program and arguments, never given to a shell).
void frmMain::mnuUtilitiesDatasources_Click() {
    platform::trap(QStringLiteral("frmMain, mnuUtilitiesDatasources_Click"), [&] {
        basMisc::LogLine(QStringLiteral("Executing: Opening the ODBC Datasource Manager..."));
        const QString command = KxUtils::instance().RegRead(KxUtils::HKEY_CURRENT_USER, QStringLiteral("Software\\Corvane"),
                                                            QStringLiteral("ODBC Administrator"), QString());
        QStringList words = command == KxUtils::NotFound ? QStringList() : QProcess::splitCommand(command);
        if (words.isEmpty()) {
            ui::MsgBox(QStringLiteral("No ODBC Datasource Manager is configured. Set the value \"ODBC Administrator\" "
                                      "under HKEY_CURRENT_USER\\Software\\Corvane to the command that starts one."),
                       ui::vbExclamation, QStringLiteral("Error!"));
            basMisc::LogLine(QStringLiteral("Could not open the ODBC Datasource Manager (none is configured)."));
            return;
        }
        const QString program = words.takeFirst();
        const int result = shell::Start(program, words, QDir::rootPath());
        if (shell::Succeeded(result)) return;
        ui::MsgBox(QStringLiteral("An error occured opening the 32Bit ODBC Datasource Manager."), ui::vbCritical,
                   QStringLiteral("Error!"));
        basMisc::LogLine(QStringLiteral("Could not open the ODBC Datasource Manager (Error: ") + QString::number(result) +
                         QStringLiteral(")."));
    });
}

void frmMain::mnuUtilitiesrExec_Click() {}       // frmRexec
void frmMain::mnuUtilitiesPsql_Click() {}        // frmPsql
void frmMain::mnuUtilitiesExporters_Click() {}   // frmExporters

// ---------------------------------------------------------------------------------------------
// Advanced: the caches and the helper objects, whose commands live beside them.

void frmMain::mnuAdvancedSequence_Click() { basSQL::mnuAdvancedSequence_Click(); }
void frmMain::mnuAdvancedTable_Click() { basSQL::mnuAdvancedTable_Click(); }
void frmMain::mnuAdvancedCreateAll_Click() { basSQL::mnuAdvancedCreateAll_Click(); }
void frmMain::mnuAdvancedDropAll_Click() { basSQL::mnuAdvancedDropAll_Click(); }

// ---------------------------------------------------------------------------------------------
// Window

void frmMain::mnuWindowCascade_Click() {
    platform::trap(QStringLiteral("frmMain, mnuWindowCascade_Click"), [] { forms::Cascade(); });
}

void frmMain::mnuWindowTileHorizontal_Click() {
    platform::trap(QStringLiteral("frmMain, mnuWindowTileHorizontal_Click"), [] { forms::TileHorizontally(); });
}

void frmMain::mnuWindowTileVertical_Click() {
    platform::trap(QStringLiteral("frmMain, mnuWindowTileVertical_Click"), [] { forms::TileVertically(); });
}

void frmMain::mnuWindowArrangeIcons_Click() {
    platform::trap(QStringLiteral("frmMain, mnuWindowArrangeIcons_Click"), [] { forms::ArrangeIcons(); });
}

// ---------------------------------------------------------------------------------------------
// Help

void frmMain::mnuHelpAbout_Click() {
    platform::trap(QStringLiteral("frmMain, mnuHelpAbout_Click"), [&] {
        frmAbout about(this);
        about.exec();
    });
}
