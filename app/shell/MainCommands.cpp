/*
 * Holds the wording and structure of the menus, context menus and side bar as constant tables, and
 * finds a menu item by its name. The tables are joined by strings: an item row names the menu it
 * belongs to, and a side bar row names its folder, its picture and the menu item it stands for.
 * None of them holds a handler, so a renamed item must be renamed wherever it is bound or looked
 * up. Each table is a static inside its function, built on the first call and unchanged
 * afterwards, so the references and pointers handed out stay valid while the program runs.
 */
#include "MainCommands.h"

namespace basMisc {

// Name and title of the menus in the bar. The letter after & is the mnemonic, and no two titles
// share one: Schema has S, so System uses y.
const std::vector<TopMenu>& MainMenus() {
    static const std::vector<TopMenu> t = {
        {"mnuFile", "&File"},       {"mnuSchema", "&Schema"},     {"mnuSystem", "S&ystem"},
        {"mnuTools", "&Tools"},     {"mnuUtilities", "&Utilities"}, {"mnuAdvanced", "&Advanced"},
        {"mnuWindow", "&Window"},   {"mnuHelp", "&Help"},
    };
    // A reference to the one table, not a copy; the lookups below depend on this when they return
    // the address of a row.
    return t;
}

// What each item does is bound by the part of the program it belongs to (commands::Bind);
// an item nothing has bound is shown disabled.
const std::vector<MenuCommand>& MenuCommands() {
    // A row gives the menu's name from MainMenus, the item's own name and its text. The text "-"
    // marks a separator, and the rows of one menu stand together, with the separators between the
    // groups they divide. Separators have names too, numbered through both item tables: 1 to 3
    // here and 4 to 16 in PopupCommands. A new item needs a name not yet in the table, since
    // FindMenuCommand stops at the first match.
    static const std::vector<MenuCommand> t = {
        {"mnuFile", "mnuSelectdb", "&Select db"},
        {"mnuFile", "mnuFileChangePassword", "&Change Password"},
        {"mnuFile", "Sep1", "-"},
        {"mnuFile", "mnuFileOptions", "&Options"},
        {"mnuFile", "mnuFilePrinter", "&Printer"},
        {"mnuFile", "Sep2", "-"},
        {"mnuFile", "mnuFileExit", "E&xit"},

        {"mnuSchema", "mnuSchemaDatabases", "&Databases"},
        {"mnuSchema", "mnuSchemaTables", "&Tables"},
        {"mnuSchema", "mnuSchemaIndexes", "&Indexes"},
        {"mnuSchema", "mnuSchemaViews", "&Views"},
        {"mnuSchema", "mnuSchemaSequences", "&Sequences"},
        {"mnuSchema", "mnuSchemaTriggers", "&Triggers"},
        {"mnuSchema", "mnuSchemaFunctions", "&Functions"},
        {"mnuSchema", "mnuSchemaLanguages", "&Languages"},
        {"mnuSchema", "mnuSchemaPrivileges", "&Privileges"},

        {"mnuSystem", "mnuSystemTunedb", "&Tune db"},
        {"mnuSystem", "mnuSystemVacuum", "&Vacuum"},
        {"mnuSystem", "mnuSystemAnalyze", "&Analyze"},
        {"mnuSystem", "mnuSystemUsers", "&Users"},
        {"mnuSystem", "mnuSystemGroups", "&Groups"},
        {"mnuSystem", "mnuSystemTracking", "T&racking"},

        {"mnuTools", "mnuToolsSQL", "&SQL"},
        {"mnuTools", "mnuToolsImport", "&Import"},
        {"mnuTools", "mnuToolsMigration", "&Database Migration"},
        {"mnuTools", "mnuToolsReports", "&Reports"},

        {"mnuUtilities", "mnuUtilitiesDatasources", "&Datasources"},
        {"mnuUtilities", "mnuUtilitiesrExec", "&rExec"},
        {"mnuUtilities", "mnuUtilitiesPsql", "&Psql"},
        {"mnuUtilities", "mnuUtilitiesExporters", "&Exporters"},

        {"mnuAdvanced", "mnuAdvancedSequence", "Refresh &Sequence Cache"},
        {"mnuAdvanced", "mnuAdvancedTable", "Refresh &Table Cache"},
        {"mnuAdvanced", "mnuAdvancedCreateAll", "&Create missing Corvane Server Side Objects"},
        {"mnuAdvanced", "mnuAdvancedDropAll", "&Drop all Corvane Server Side Objects"},

        {"mnuWindow", "mnuWindowViewBB", "&View ButtonBar"},
        {"mnuWindow", "mnuWindowViewSQLPane", "V&iew SQL Pane"},
        {"mnuWindow", "Sep3", "-"},
        {"mnuWindow", "mnuWindowCascade", "&Cascade"},
        {"mnuWindow", "mnuWindowTileHorizontal", "Tile &Horizontal"},
        {"mnuWindow", "mnuWindowTileVertical", "Tile V&ertical"},
        {"mnuWindow", "mnuWindowArrangeIcons", "&Arrange Icons"},

        {"mnuHelp", "mnuHelpAbout", "&About"},
    };
    return t;
}

// The context menus, in the same form as the titles of the bar. A browser refers to its menu by
// the first field, as viewsKind does with mnuCTXViews, so a name changed here must be changed
// there as well. The rows of PopupCommands use the same names in their first field.
const std::vector<TopMenu>& PopupMenus() {
    static const std::vector<TopMenu> t = {
        {"mnuCTXDatabases", "Databases"}, {"mnuCTXExporters", "Exporters"}, {"mnuCTXReportManager", "Report Manager"},
        {"mnuCTXFunctions", "Funtions"},  {"mnuCTXGroups", "Groups"},       {"mnuCTXIndexes", "Indexes"},
        {"mnuCTXLanguages", "Languages"}, {"mnuCTXSequences", "Sequences"}, {"mnuCTXTables", "Tables"},
        {"mnuCTXTriggers", "Triggers"},   {"mnuCTXUsers", "Users"},         {"mnuCTXViews", "Views"},
    };
    return t;
}

// Each item calls a public handler of its window, bound in that window's folder.
const std::vector<PopupCommand>& PopupCommands() {
    // The first field alone ties an item to its menu; the start of the item's name is no
    // substitute, as the items of mnuCTXDatabases begin with mnuCTXDatabase_, without the s. Texts
    // such as Refresh and Edit Comment occur in several menus, so an item can be told apart only
    // by its name. Names are compared with case, and the separator of the Groups menu is spelled
    // sep7.
    static const std::vector<PopupCommand> t = {
        {"mnuCTXDatabases", "mnuCTXDatabase_Create", "Create Database"},
        {"mnuCTXDatabases", "mnuCTXDatabase_Drop", "Drop Database"},
        {"mnuCTXDatabases", "Sep16", "-"},
        {"mnuCTXDatabases", "mnuCTXDatabase_UserDSN", "Create &User DSN"},
        {"mnuCTXDatabases", "mnuCTXDatabase_SystemDSN", "Create &System DSN"},
        {"mnuCTXDatabases", "Sep4", "-"},
        {"mnuCTXDatabases", "mnuCTXDatabase_Comment", "Edit Comment"},
        {"mnuCTXDatabases", "mnuCTXDatabase_Refresh", "Refresh"},

        {"mnuCTXExporters", "mnuCTXExporters_Refresh", "Refresh"},
        {"mnuCTXExporters", "Sep5", "-"},
        {"mnuCTXExporters", "mnuCTXExporters_Install", "Install Exporter"},
        {"mnuCTXExporters", "mnuCTXExporters_Uninstall", "Uninstall Exporter"},

        {"mnuCTXReportManager", "mnuCTXReportManager_View", "View"},
        {"mnuCTXReportManager", "mnuCTXReportManager_Add", "Add"},
        {"mnuCTXReportManager", "mnuCTXReportManager_Remove", "Remove"},

        {"mnuCTXFunctions", "mnuCTXFunctions_Add", "Add Function"},
        {"mnuCTXFunctions", "mnuCTXFunctions_Drop", "Drop Function"},
        {"mnuCTXFunctions", "Sep6", "-"},
        {"mnuCTXFunctions", "mnuCTXFunctions_Comment", "Edit Comment"},
        {"mnuCTXFunctions", "mnuCTXFunctions_Refresh", "Refresh"},

        {"mnuCTXGroups", "mnuCTXGroups_Refresh", "Refresh"},
        {"mnuCTXGroups", "sep7", "-"},
        {"mnuCTXGroups", "mnuCTXGroups_Create", "Create Group"},
        {"mnuCTXGroups", "mnuCTXGroups_Drop", "Drop Group"},

        {"mnuCTXIndexes", "mnuCTXIndexes_Create", "Create Index"},
        {"mnuCTXIndexes", "mnuCTXIndexes_Drop", "Drop Index"},
        {"mnuCTXIndexes", "Sep8", "-"},
        {"mnuCTXIndexes", "mnuCTXIndexes_Comment", "Edit Comment"},
        {"mnuCTXIndexes", "mnuCTXIndexes_Refresh", "Refresh"},

        {"mnuCTXLanguages", "mnuCTXLanguages_Create", "Create Language"},
        {"mnuCTXLanguages", "mnuCTXLanguages_Drop", "Drop Language"},
        {"mnuCTXLanguages", "Sep9", "-"},
        {"mnuCTXLanguages", "mnuCTXLanguages_Comment", "Edit Comment"},
        {"mnuCTXLanguages", "mnuCTXLanguages_Refresh", "Refresh"},

        {"mnuCTXSequences", "mnuCTXSequences_Create", "Create Sequence"},
        {"mnuCTXSequences", "mnuCTXSequences_Drop", "Drop Sequence"},
        {"mnuCTXSequences", "Sep10", "-"},
        {"mnuCTXSequences", "mnuCTXSequences_Comment", "Edit Comment"},
        {"mnuCTXSequences", "mnuCTXSequences_Refresh", "Refresh"},

        {"mnuCTXTables", "mnuCTXTables_Create", "Create Table"},
        {"mnuCTXTables", "mnuCTXTables_Rename", "Rename Table"},
        {"mnuCTXTables", "mnuCTXTables_Drop", "Drop Table"},
        {"mnuCTXTables", "Sep11", "-"},
        {"mnuCTXTables", "mnuCTXTables_RenameColumn", "Rename Column"},
        {"mnuCTXTables", "mnuCTXTables_AddColumn", "Add Column"},
        {"mnuCTXTables", "Sep12", "-"},
        {"mnuCTXTables", "mnuCTXTables_Comment", "Edit Comment"},
        {"mnuCTXTables", "mnuCTXTables_Data", "View Data"},
        {"mnuCTXTables", "mnuCTXTables_Refresh", "Refresh"},

        {"mnuCTXTriggers", "mnuCTXTriggers_Create", "Create Trigger"},
        {"mnuCTXTriggers", "mnuCTXTriggers_Drop", "Drop Trigger"},
        {"mnuCTXTriggers", "Sep13", "-"},
        {"mnuCTXTriggers", "mnuCTXTriggers_Comment", "Edit Comment"},
        {"mnuCTXTriggers", "mnuCTXTriggers_Refresh", "Refresh"},

        {"mnuCTXUsers", "mnuCTXUsers_Refresh", "Refresh"},
        {"mnuCTXUsers", "Sep14", "-"},
        {"mnuCTXUsers", "mnuCTXUsers_Create", "Create User"},
        {"mnuCTXUsers", "mnuCTXUsers_Drop", "Drop User"},
        {"mnuCTXUsers", "mnuCTXUsers_Modify", "Modify User"},

        {"mnuCTXViews", "mnuCTXViews_Create", "Create View"},
        {"mnuCTXViews", "mnuCTXViews_Drop", "Drop View"},
        {"mnuCTXViews", "Sep15", "-"},
        {"mnuCTXViews", "mnuCTXViews_Comment", "Edit Comment"},
        {"mnuCTXViews", "mnuCTXViews_Data", "View Data"},
        {"mnuCTXViews", "mnuCTXViews_Refresh", "Refresh"},
    };
    return t;
}

// The folders of the side bar. They bear the titles of four of the main menus without the &, and
// the first field of a SideBarCommands row must be one of them, letter for letter.
const QStringList& SideBarFolders() {
    static const QStringList t = {QStringLiteral("Schema"), QStringLiteral("System"), QStringLiteral("Tools"),
                                  QStringLiteral("Utilities")};
    return t;
}

// A row holds the folder, the caption, the picture's key, the item's name in MenuCommands and a
// hint. Caption and key are separate because they can differ: Analyze has no drawing of its own
// and borrows the one of Vacuum. The caption can also differ from the menu's text, as with
// Migration, which the menu calls Database Migration. The item name is the link to the menu: each
// one given here is found by FindMenuCommand.
const std::vector<SideBarCommand>& SideBarCommands() {
    static const std::vector<SideBarCommand> t = {
        {"Schema", "Databases", "Databases", "mnuSchemaDatabases", "Open the Database browser."},
        {"Schema", "Tables", "Tables", "mnuSchemaTables", "Open the Table browser."},
        {"Schema", "Indexes", "Indexes", "mnuSchemaIndexes", "Open the Index browser."},
        {"Schema", "Views", "Views", "mnuSchemaViews", "Open the View browser."},
        {"Schema", "Sequences", "Sequences", "mnuSchemaSequences", "Open the Sequence browser."},
        {"Schema", "Triggers", "Triggers", "mnuSchemaTriggers", "Open the Trigger browser."},
        {"Schema", "Functions", "Functions", "mnuSchemaFunctions", "Open the Function browser."},
        {"Schema", "Languages", "Languages", "mnuSchemaLanguages", "Open the Language browser."},
        {"Schema", "Privileges", "Privileges", "mnuSchemaPrivileges", "Open the Privileges configuration dialogue."},
        {"System", "Vacuum", "Vacuum", "mnuSystemVacuum", "Vacuum the database."},
        {"System", "Analyze", "Vacuum", "mnuSystemAnalyze", "Vacuum and Analyze the database."},
        {"System", "Tune db", "Tune db", "mnuSystemTunedb",
         "Tune the database for the desktop ODBC clients that read the msysconf tuning table."},
        {"System", "Users", "Users", "mnuSystemUsers", "Open the User Manager."},
        {"System", "Groups", "Groups", "mnuSystemGroups", "Open the User Group Manager."},
        {"System", "Tracking", "Tracking", "mnuSystemTracking", "Open the Revision Tracking dialogue."},
        {"Tools", "SQL", "SQL", "mnuToolsSQL", "Enter arbitary SQL queries."},
        {"Tools", "Import", "Import", "mnuToolsImport", "Run the Data Import Wizard."},
        {"Tools", "Migration", "Migration", "mnuToolsMigration", "Open the Database Migration Wizard."},
        {"Tools", "Reports", "Reports", "mnuToolsReports", "Run the report browser."},
        {"Utilities", "Datasources", "Datasources", "mnuUtilitiesDatasources", "Run the 32Bit ODBC Datasource Manager."},
        {"Utilities", "rExec", "rExec", "mnuUtilitiesrExec", "Execute OS commands on a remote host."},
        {"Utilities", "Psql", "Psql", "mnuUtilitiesPsql", "Execute Psql."},
        {"Utilities", "Exporters", "Exporters", "mnuUtilitiesExporters", "Run the Exporter Manager."},
    };
    return t;
}

// The keys that have a picture. Each has its own case in drawGlyph, which compares them exactly; a
// key added here without a case there would get the grey tile with its first letter. The picture
// keys in SideBarCommands are all taken from this list.
const QStringList& SideBarImageKeys() {
    static const QStringList t = {
        "Tune db", "Triggers", "Languages", "Databases", "rExec", "Tracking", "Migration", "Users",
        "Groups", "Vacuum", "Tables", "Indexes", "Import", "Privileges", "Export", "SQL",
        "Sequences", "Functions", "Views", "Psql", "Reports", "Datasources", "Manager", "Exporters",
    };
    return t;
}

// Searches by the item's name, not by its menu or text: "mnuFileExit" gives the row with E&xit,
// while "mnuFile", a menu title, gives null. Separators are rows as well, so "Sep1" is found. The
// result points into the static table and must not be deleted.
const MenuCommand* FindMenuCommand(const QString& item) {
    // The loop variable has to be a reference. With a copy, the address returned would be that of
    // a local that is gone after the return.
    for (const MenuCommand& c : MenuCommands())
        if (item == QLatin1String(c.item)) return &c;
    // An unknown name is an ordinary result, not an error; the caller has to test for null before
    // using the row.
    return nullptr;
}

// The same search over the context menus. The two tables share no item names, so a name from the
// menu bar gives null here, and "mnuCTXViews_Data" is found here but not by FindMenuCommand.
const PopupCommand* FindPopupCommand(const QString& item) {
    // Goes through the rows in order and compares with case, one after the other; the tables are
    // short enough to need no index.
    for (const PopupCommand& c : PopupCommands())
        if (item == QLatin1String(c.item)) return &c;
    return nullptr;
}

} // namespace basMisc
