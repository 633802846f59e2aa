// The main window's hidden popup menus and its side bar.
#include "Artwork.h"
#include "MainCommands.h"
#include "frmMain.h"
#include "platform/err/Err.h"
#include "platform/sidebar/SideBar.h"
#include <QMenu>

// Fills the mnuCTX menu pointers from two tables: PopupMenus() names the menus and PopupCommands()
// lists the items, joined by the menu's name. The main window is the parent of each menu and
// deletes it.
void frmMain::buildPopupMenus() {
    // Menus are paired with these members by position alone: the first one in PopupMenus() goes to
    // mnuCTXDatabases, the second to mnuCTXExporters. The table must keep this order and hold no
    // more menus than this array.
    QMenu** popups[] = {&mnuCTXDatabases, &mnuCTXExporters, &mnuCTXReportManager, &mnuCTXFunctions,
                       &mnuCTXGroups,    &mnuCTXIndexes,   &mnuCTXLanguages,     &mnuCTXSequences,
                       &mnuCTXTables,    &mnuCTXTriggers,  &mnuCTXUsers,         &mnuCTXViews};
    int i = 0;
    for (const basMisc::TopMenu& top : basMisc::PopupMenus()) {
        // Never in the menu bar: only the items are ever shown, when a browser pops the menu up.
        auto* m = new QMenu(QString::fromUtf8(top.caption), this);
        m->setObjectName(QString::fromUtf8(top.name));
        *popups[i++] = m;
        // The whole command table is scanned for each menu, so items appear in table order and the
        // commands of one menu need not stand together.
        for (const basMisc::PopupCommand& c : basMisc::PopupCommands()) {
            if (qstrcmp(c.popup, top.name) != 0) continue;
            QAction* a = QLatin1String(c.caption) == QLatin1String("-") ? m->addSeparator()
                                                                          : m->addAction(QString::fromUtf8(c.caption));
            a->setObjectName(QString::fromUtf8(c.item));
            if (!c.handler) continue;
            // An item with a handler but no call behind it is shown greyed out; the call is tested
            // here, not run.
            a->setEnabled(bool(c.call));
            // Copied so that the lambda holds the member pointer itself and not a reference to the
            // loop's c.
            const basMisc::MainHandler h = c.handler;
            connect(a, &QAction::triggered, this, [this, h] { (this->*h)(); });
        }
    }
}

// No trap of its own: the browsers' handlers trap and report their own errors.
void frmMain::runPopupItem(const QString& item) {
    // The entry is found again by name, so a _Click method works the same whether the menu or
    // other code calls it. An unknown name ends here without a notification.
    const basMisc::PopupCommand* c = basMisc::FindPopupCommand(item);
    if (!c) return;
    // Comes before the call, so the command is announced even if the call throws, and also when
    // the entry has no call.
    notifyCommand(item);
    if (c->call) c->call();
}

// POPUP_ITEM(mnuCTXTables_Drop) defines frmMain::mnuCTXTables_Drop_Click(), which runs the item
// "mnuCTXTables_Drop". The name must match the item's name in the command table, or the click does
// nothing.
#define POPUP_ITEM(name) \
    void frmMain::name##_Click() { runPopupItem(QStringLiteral(#name)); }
POPUP_ITEM(mnuCTXDatabase_Create)
POPUP_ITEM(mnuCTXDatabase_Drop)
POPUP_ITEM(mnuCTXDatabase_UserDSN)
POPUP_ITEM(mnuCTXDatabase_SystemDSN)
POPUP_ITEM(mnuCTXDatabase_Comment)
POPUP_ITEM(mnuCTXDatabase_Refresh)
POPUP_ITEM(mnuCTXExporters_Refresh)
POPUP_ITEM(mnuCTXExporters_Install)
POPUP_ITEM(mnuCTXExporters_Uninstall)
POPUP_ITEM(mnuCTXReportManager_View)
POPUP_ITEM(mnuCTXReportManager_Add)
POPUP_ITEM(mnuCTXReportManager_Remove)
POPUP_ITEM(mnuCTXFunctions_Add)
POPUP_ITEM(mnuCTXFunctions_Drop)
POPUP_ITEM(mnuCTXFunctions_Comment)
POPUP_ITEM(mnuCTXFunctions_Refresh)
POPUP_ITEM(mnuCTXGroups_Refresh)
POPUP_ITEM(mnuCTXGroups_Create)
POPUP_ITEM(mnuCTXGroups_Drop)
POPUP_ITEM(mnuCTXIndexes_Create)
POPUP_ITEM(mnuCTXIndexes_Drop)
POPUP_ITEM(mnuCTXIndexes_Comment)
POPUP_ITEM(mnuCTXIndexes_Refresh)
POPUP_ITEM(mnuCTXLanguages_Create)
POPUP_ITEM(mnuCTXLanguages_Drop)
POPUP_ITEM(mnuCTXLanguages_Comment)
POPUP_ITEM(mnuCTXLanguages_Refresh)
POPUP_ITEM(mnuCTXSequences_Create)
POPUP_ITEM(mnuCTXSequences_Drop)
POPUP_ITEM(mnuCTXSequences_Comment)
POPUP_ITEM(mnuCTXSequences_Refresh)
POPUP_ITEM(mnuCTXTables_Create)
POPUP_ITEM(mnuCTXTables_Rename)
POPUP_ITEM(mnuCTXTables_Drop)
POPUP_ITEM(mnuCTXTables_RenameColumn)
POPUP_ITEM(mnuCTXTables_AddColumn)
POPUP_ITEM(mnuCTXTables_Comment)
POPUP_ITEM(mnuCTXTables_Data)
POPUP_ITEM(mnuCTXTables_Refresh)
POPUP_ITEM(mnuCTXTriggers_Create)
POPUP_ITEM(mnuCTXTriggers_Drop)
POPUP_ITEM(mnuCTXTriggers_Comment)
POPUP_ITEM(mnuCTXTriggers_Refresh)
POPUP_ITEM(mnuCTXUsers_Refresh)
POPUP_ITEM(mnuCTXUsers_Create)
POPUP_ITEM(mnuCTXUsers_Drop)
POPUP_ITEM(mnuCTXUsers_Modify)
POPUP_ITEM(mnuCTXViews_Create)
POPUP_ITEM(mnuCTXViews_Drop)
POPUP_ITEM(mnuCTXViews_Comment)
POPUP_ITEM(mnuCTXViews_Data)
POPUP_ITEM(mnuCTXViews_Refresh)
#undef POPUP_ITEM

// ---------------------------------------------------------------------------------------------
// The side bar: the folders first, then each item in its folder under its name.

void frmMain::buildSideBar() {
    // Existing folders mean the bar is already built; a second call would add them again.
    if (!sbMain->FolderKeys().isEmpty()) return;
    for (const QString& key : basMisc::SideBarImageKeys()) sbMain->SetImage(key, basMisc::SideBarPicture(key));
    // The folder's name serves as both key and caption, which lets the items below find their
    // folder by c.folder.
    for (const QString& folder : basMisc::SideBarFolders()) sbMain->AddFolder(folder, folder);
    for (const basMisc::SideBarCommand& c : basMisc::SideBarCommands()) {
        const QString name = QString::fromUtf8(c.item);
        sbMain->Folders(QString::fromUtf8(c.folder))->AddItem(name, name, QString::fromUtf8(c.iconKey));
        const basMisc::MenuCommand* m = basMisc::FindMenuCommand(QString::fromUtf8(c.menuItem));
        // An item takes its enabled state from the menu command it stands for, as it is at this
        // moment; one whose menu command is not found is disabled.
        sbMain->SetItemEnabled(name, m && m->enabled);
    }
}

// Translates the clicked item's name into its menu item and runs that, so the bar has no command
// code of its own. A name not in the table does nothing.
void frmMain::sbMain_FolderItemClick(const QString& itemName) {
    platform::trap(QStringLiteral("frmMain, sbMain_FolderItemClick"), [&] {
        for (const basMisc::SideBarCommand& c : basMisc::SideBarCommands())
            if (itemName == QString::fromUtf8(c.item)) {
                runMenuItem(QString::fromUtf8(c.menuItem));
                return;
            }
    });
}

void frmMain::sbMain_FolderItemHiLite(const QString& itemName) {
    platform::trap(QStringLiteral("frmMain, sbMain_FolderItemHiLite"), [&] {
        for (const basMisc::SideBarCommand& c : basMisc::SideBarCommands())
            if (itemName == QString::fromUtf8(c.item)) {
                // The same lookup as for a click, but it sets the hover text of the item under the
                // pointer as the bar's tooltip.
                sbMain->SetToolTipText(QString::fromUtf8(c.hover));
                return;
            }
    });
}
