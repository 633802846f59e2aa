// The main window's menu bar and the commands its handlers carry out themselves.
#include "DatabaseSwitch.h"
#include "HelperCaches.h"
#include "HelperObjects.h"
#include "MainCommands.h"
#include "Commands.h"
#include "frmAbout.h"
#include "frmOptions.h"
#include "frmPassword.h"
#include "Settings.h"
#include "Statements.h"
#include "Status.h"
#include "basGlobal.h"
#include "frmMain.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowList.h"
#include "platform/shell/Shell.h"
#include "platform/sidebar/SideBar.h"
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
        for (const basMisc::MenuCommand& c : basMisc::MenuCommands())
            if (qstrcmp(c.menu, top.name) == 0) addItem(m, c.item, c.caption);
    }
    mnuWindow = menu(QStringLiteral("mnuWindow"));
    mnuWindowViewBB = menuItem(QStringLiteral("mnuWindowViewBB"));
    mnuWindowViewSQLPane = menuItem(QStringLiteral("mnuWindowViewSQLPane"));
    mnuWindowViewBB->setCheckable(true);
    mnuWindowViewBB->setChecked(true);
    mnuWindowViewSQLPane->setCheckable(true);
    // The window list below the Window menu's own items, current whenever the menu opens.
    connect(mnuWindow, &QMenu::aboutToShow, this, [this] { forms::RebuildWindowList(mnuWindow); });
    cmdSQL->setEnabled(commands::IsBound(QStringLiteral("mnuToolsSQL")));
}

QAction* frmMain::menuItem(const QString& name) const { return findChild<QAction*>(name); }

QMenu* frmMain::menu(const QString& name) const { return findChild<QMenu*>(name); }

// A menu's or popup's item under its control name, enabled when something is bound to it.
// Popup items have no trap of their own: the browsers' handlers trap and report their errors.
void frmMain::addItem(QMenu* m, const char* name, const char* caption) {
    const QString item = QString::fromUtf8(name);
    if (QLatin1String(caption) == QLatin1String("-")) {
        m->addSeparator()->setObjectName(item);
        return;
    }
    QAction* a = m->addAction(QString::fromUtf8(caption));
    a->setObjectName(item);
    a->setEnabled(commands::IsBound(item));
    connect(a, &QAction::triggered, this, [this, item] { runItem(item); });
}

// Menu, popup and side-bar items alike: whatever is bound to the item's name.
void frmMain::runItem(const QString& item) {
    if (!commands::IsBound(item)) return;
    notifyCommand(item);
    commands::Run(item);
}

void frmMain::itemBindingChanged(const QString& item) {
    const bool bound = commands::IsBound(item);
    if (QAction* a = menuItem(item)) a->setEnabled(bound);
    if (item == QLatin1String("mnuToolsSQL")) cmdSQL->setEnabled(bound);
    for (const basMisc::SideBarCommand& c : basMisc::SideBarCommands())
        if (item == QLatin1String(c.menuItem)) sbMain->SetItemEnabled(QString::fromUtf8(c.item), bound);
}

// The items the frame carries out itself. Bound while this window lives.
namespace {
struct OwnCommand {
    const char* item;
    void (frmMain::*handler)();
};
const OwnCommand kOwnCommands[] = {
    {"mnuSelectdb", &frmMain::mnuSelectdb_Click},
    {"mnuFileChangePassword", &frmMain::mnuFileChangePassword_Click},
    {"mnuFileOptions", &frmMain::mnuFileOptions_Click},
    {"mnuFileExit", &frmMain::mnuFileExit_Click},
    {"mnuSystemVacuum", &frmMain::mnuSystemVacuum_Click},
    {"mnuSystemAnalyze", &frmMain::mnuSystemAnalyze_Click},
    {"mnuUtilitiesDatasources", &frmMain::mnuUtilitiesDatasources_Click},
    {"mnuAdvancedSequence", &frmMain::mnuAdvancedSequence_Click},
    {"mnuAdvancedTable", &frmMain::mnuAdvancedTable_Click},
    {"mnuAdvancedCreateAll", &frmMain::mnuAdvancedCreateAll_Click},
    {"mnuAdvancedDropAll", &frmMain::mnuAdvancedDropAll_Click},
    {"mnuWindowViewBB", &frmMain::mnuWindowViewBB_Click},
    {"mnuWindowViewSQLPane", &frmMain::mnuWindowViewSQLPane_Click},
    {"mnuWindowCascade", &frmMain::mnuWindowCascade_Click},
    {"mnuWindowTileHorizontal", &frmMain::mnuWindowTileHorizontal_Click},
    {"mnuWindowTileVertical", &frmMain::mnuWindowTileVertical_Click},
    {"mnuWindowArrangeIcons", &frmMain::mnuWindowArrangeIcons_Click},
    {"mnuHelpAbout", &frmMain::mnuHelpAbout_Click},
};
} // namespace

void frmMain::bindOwnCommands() {
    for (const OwnCommand& c : kOwnCommands) {
        const auto h = c.handler;
        commands::Bind(QString::fromUtf8(c.item), [this, h] { (this->*h)(); });
    }
}

void frmMain::unbindOwnCommands() {
    for (const OwnCommand& c : kOwnCommands) commands::Bind(QString::fromUtf8(c.item), {});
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


void frmMain::mnuFileExit_Click() {
    // Unlike the other handlers, a failed unload ends the process at once.
    const bool ok = platform::trap(QStringLiteral("frmMain, mnuFileExit_Click"), [&] { close(); });
    if (!ok) std::exit(0);
}

// ---------------------------------------------------------------------------------------------
// Schema, System, Tools, Utilities: the browsers and tools of the other parts of the program.



void frmMain::runMaintenance(const QString& where, const QString& status, const QString& statement,
                             const QString& done) {
    platform::trap(where, [&] {
        const ui::Answer a = ui::MsgBox(
            QStringLiteral("WARNING: Database vacuuming should only be performed when there is no one using the "
                           "database.\r\n\r\nDo you wish to continue?"),
            ui::vbYesNo | ui::vbQuestion, QStringLiteral("Corvane"));
        if (a != ui::vbYes) return;
        basMisc::BeginStatus(status);
        basMisc::ExecuteLogged(statement);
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




// The ODBC datasource administrator is whatever program the "ODBC Administrator" setting names
// (a command line split into program and arguments, never given to a shell).
void frmMain::mnuUtilitiesDatasources_Click() {
    platform::trap(QStringLiteral("frmMain, mnuUtilitiesDatasources_Click"), [&] {
        basMisc::LogLine(QStringLiteral("Executing: Opening the ODBC Datasource Manager..."));
        const QString command = basMisc::ReadSetting(basMisc::settings::OdbcAdministrator);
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
