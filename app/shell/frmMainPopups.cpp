// The main window's hidden popup menus and its side bar.
#include "Artwork.h"
#include "Commands.h"
#include "MainCommands.h"
#include "frmMain.h"
#include "platform/err/Err.h"
#include "platform/sidebar/SideBar.h"
#include <QMenu>

// Builds the popup menus and the side bar from the basMisc tables, and answers the side bar's
// clicks and highlights. Popup items are wired through addItem, while side-bar clicks are looked
// up by name and passed to runItem, so both end in the same command bindings as the menu bar.
void frmMain::buildPopupMenus() {
    // Paired with PopupMenus() by position alone: row 0 lands in mnuCTXDatabases, row 11 in
    // mnuCTXViews. Both must keep the same order, and a thirteenth row would write past the array.
    QMenu** popups[] = {&mnuCTXDatabases, &mnuCTXExporters, &mnuCTXReportManager, &mnuCTXFunctions,
                       &mnuCTXGroups,    &mnuCTXIndexes,   &mnuCTXLanguages,     &mnuCTXSequences,
                       &mnuCTXTables,    &mnuCTXTriggers,  &mnuCTXUsers,         &mnuCTXViews};
    int i = 0;
    for (const basMisc::TopMenu& top : basMisc::PopupMenus()) {
        // Never in the menu bar: only the items are ever shown, when a browser pops the menu up.
        auto* m = new QMenu(QString::fromUtf8(top.caption), this);
        m->setObjectName(QString::fromUtf8(top.name));
        *popups[i++] = m;
        for (const basMisc::PopupCommand& c : basMisc::PopupCommands())
            if (qstrcmp(c.popup, top.name) == 0) addItem(m, c.item, c.caption);
    }
}

// ---------------------------------------------------------------------------------------------
// The side bar: the folders first, then each item in its folder under its name.

void frmMain::buildSideBar() {
    // Existing folders mean the bar is already filled; a repeat call adds nothing twice.
    if (!sbMain->FolderKeys().isEmpty()) return;
    for (const QString& key : basMisc::SideBarImageKeys()) sbMain->SetImage(key, basMisc::SideBarPicture(key));
    for (const QString& folder : basMisc::SideBarFolders()) sbMain->AddFolder(folder, folder);
    for (const basMisc::SideBarCommand& c : basMisc::SideBarCommands()) {
        const QString name = QString::fromUtf8(c.item);
        sbMain->Folders(QString::fromUtf8(c.folder))->AddItem(name, name, QString::fromUtf8(c.iconKey));
        // Only the starting state; itemBindingChanged updates it when a binding changes later.
        sbMain->SetItemEnabled(name, commands::IsBound(QString::fromUtf8(c.menuItem)));
    }
}

void frmMain::sbMain_FolderItemClick(const QString& itemName) {
    platform::trap(QStringLiteral("frmMain, sbMain_FolderItemClick"), [&] {
        for (const basMisc::SideBarCommand& c : basMisc::SideBarCommands())
            if (itemName == QString::fromUtf8(c.item)) {
                // The observer therefore hears the menu item's name, and an unbound item does
                // nothing.
                runItem(QString::fromUtf8(c.menuItem));
                return;
            }
    });
}

// An item name not in the table leaves the tool tip unchanged.
void frmMain::sbMain_FolderItemHiLite(const QString& itemName) {
    platform::trap(QStringLiteral("frmMain, sbMain_FolderItemHiLite"), [&] {
        for (const basMisc::SideBarCommand& c : basMisc::SideBarCommands())
            if (itemName == QString::fromUtf8(c.item)) {
                sbMain->SetToolTipText(QString::fromUtf8(c.hover));
                return;
            }
    });
}
