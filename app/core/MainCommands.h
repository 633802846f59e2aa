#pragma once
// The main window's commands as data: the menu bar, the twelve popup menus and the side bar.
// Each row names its control, its caption and what it calls. An item whose window or
// procedure has not been built yet is present but disabled; it is enabled by setting its
// row's `enabled` (menus) or giving its row a `call` (popups).
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class frmMain;

namespace basMisc {

using MainHandler = void (frmMain::*)();

struct TopMenu {
    const char* name;      // "mnuFile"
    const char* caption;   // "&File"
};

struct MenuCommand {
    const char* menu;      // the top-level menu it sits in
    const char* item;      // its control ("mnuSystemVacuum"; separators "Sep1")
    const char* caption;   // "-" for a separator
    MainHandler handler;   // nullptr for a separator
    bool enabled;          // false until what it opens exists
};

struct PopupCommand {
    const char* popup;          // "mnuCTXTables"
    const char* item;           // "mnuCTXTables_Drop"; separators "Sep11"
    const char* caption;        // "-" for a separator
    MainHandler handler;        // frmMain's item handler (mnuCTXTables_Drop_Click)
    const char* window;         // the window whose one instance it calls ("frmTables")
    const char* windowHandler;  // the handler it calls there ("cmdDropTable_Click")
    std::function<void()> call; // empty until that window exists: the item is disabled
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
