#pragma once
// The main window's commands as data: the menu bar, the twelve popup menus and the side bar.
// Each row names its control and its caption. What an item does is bound by name in the
// command registry (app/core/Commands.h); an item nothing has bound is present but disabled.
#include <QString>
#include <QStringList>
#include <vector>

namespace basMisc {

struct TopMenu {
    const char* name;      // "mnuFile"
    const char* caption;   // "&File"
};

struct MenuCommand {
    const char* menu;      // the top-level menu it sits in
    const char* item;      // its control ("mnuSystemVacuum"; separators "Sep1")
    const char* caption;   // "-" for a separator
};

struct PopupCommand {
    const char* popup;          // "mnuCTXTables"
    const char* item;           // "mnuCTXTables_Drop"; separators "Sep11"
    const char* caption;        // "-" for a separator
};

struct SideBarCommand {
    const char* folder;    // "Schema"
    const char* item;      // the item's name, key and caption ("Tables")
    const char* iconKey;   // its picture in the side bar's image list
    const char* menuItem;  // the menu item whose handler it calls ("mnuSchemaTables")
    const char* hover;     // the tooltip while the mouse is over it
};

const std::vector<TopMenu>& MainMenus();
const std::vector<MenuCommand>& MenuCommands();
const std::vector<TopMenu>& PopupMenus();
const std::vector<PopupCommand>& PopupCommands();
const QStringList& SideBarFolders();
const std::vector<SideBarCommand>& SideBarCommands();
// The side bar's image list keys, in their order.
const QStringList& SideBarImageKeys();

const MenuCommand* FindMenuCommand(const QString& item);
const PopupCommand* FindPopupCommand(const QString& item);

} // namespace basMisc
