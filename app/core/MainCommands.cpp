/*
 * Describes the main window's menus, popup menus and side bar as fixed tables of rows. Rows refer
 * to each other by text: a command row opens with the name of the menu it belongs to, and a side
 * bar row carries a folder name, a picture key and the name of a menu item. Each table is built on
 * the first call of its function and shared from then on by const reference. The two look-ups at
 * the end turn an item name into its row, one for the menu bar and one for the popups. The
 * compiler checks the handler pointers but not the names, so a name has to be changed in every
 * table that uses it.
 */
#include "MainCommands.h"
#include "frmMain.h"

namespace basMisc {

// The first text of each entry is the name that the rows of MenuCommands() repeat in their first
// field; the second is the caption, where the letter after & is the access key. Those letters are
// all different here: Schema takes S, so System is written "S&ystem" and answers to Y. A new top
// menu needs a free letter, and its name must be spelt the same in its command rows.
const std::vector<TopMenu>& MainMenus() {
    // A static inside the function is built at the first call and not at program start, so code
    // that runs during the start-up of another source file can call this without depending on the
    // order in which files are initialised. The same holds for the other tables below.
    static const std::vector<TopMenu> t = {
        {"mnuFile", "&File"},       {"mnuSchema", "&Schema"},     {"mnuSystem", "S&ystem"},
        {"mnuTools", "&Tools"},     {"mnuUtilities", "&Utilities"}, {"mnuAdvanced", "&Advanced"},
        {"mnuWindow", "&Window"},   {"mnuHelp", "&Help"},
    };
    return t;
}

// `enabled` is false where the window or procedure of another part of the program has not
// been built yet; the handler then has nothing to open.
const std::vector<MenuCommand>& MenuCommands() {
    // Each row gives the menu, the item name, the caption, the frmMain method that handles it and
    // the enabled flag. Rows stand grouped by menu, in the order of MainMenus(). A separator has
    // "-" as its caption and nullptr as its handler, yet its flag is true, so the flag alone does
    // not tell whether there is a method to call. The reverse also occurs: mnuSystemTunedb is
    // false but still names its handler. Code that calls through the pointer has to test it for
    // null first.
    static const std::vector<MenuCommand> t = {
        {"mnuFile", "mnuSelectdb", "&Select db", &frmMain::mnuSelectdb_Click, true},
        {"mnuFile", "mnuFileChangePassword", "&Change Password", &frmMain::mnuFileChangePassword_Click, true},
        {"mnuFile", "Sep1", "-", nullptr, true},
        {"mnuFile", "mnuFileOptions", "&Options", &frmMain::mnuFileOptions_Click, true},
        {"mnuFile", "mnuFilePrinter", "&Printer", &frmMain::mnuFilePrinter_Click, false},
        {"mnuFile", "Sep2", "-", nullptr, true},
        {"mnuFile", "mnuFileExit", "E&xit", &frmMain::mnuFileExit_Click, true},

        {"mnuSchema", "mnuSchemaDatabases", "&Databases", &frmMain::mnuSchemaDatabases_Click, false},
        {"mnuSchema", "mnuSchemaTables", "&Tables", &frmMain::mnuSchemaTables_Click, false},
        {"mnuSchema", "mnuSchemaIndexes", "&Indexes", &frmMain::mnuSchemaIndexes_Click, false},
        {"mnuSchema", "mnuSchemaViews", "&Views", &frmMain::mnuSchemaViews_Click, false},
        {"mnuSchema", "mnuSchemaSequences", "&Sequences", &frmMain::mnuSchemaSequences_Click, false},
        {"mnuSchema", "mnuSchemaTriggers", "&Triggers", &frmMain::mnuSchemaTriggers_Click, false},
        {"mnuSchema", "mnuSchemaFunctions", "&Functions", &frmMain::mnuSchemaFunctions_Click, false},
        {"mnuSchema", "mnuSchemaLanguages", "&Languages", &frmMain::mnuSchemaLanguages_Click, false},
        {"mnuSchema", "mnuSchemaPrivileges", "&Privileges", &frmMain::mnuSchemaPrivileges_Click, false},

        {"mnuSystem", "mnuSystemTunedb", "&Tune db", &frmMain::mnuSystemTunedb_Click, false},
        {"mnuSystem", "mnuSystemVacuum", "&Vacuum", &frmMain::mnuSystemVacuum_Click, true},
        {"mnuSystem", "mnuSystemAnalyze", "&Analyze", &frmMain::mnuSystemAnalyze_Click, true},
        {"mnuSystem", "mnuSystemUsers", "&Users", &frmMain::mnuSystemUsers_Click, false},
        {"mnuSystem", "mnuSystemGroups", "&Groups", &frmMain::mnuSystemGroups_Click, false},
        {"mnuSystem", "mnuSystemTracking", "T&racking", &frmMain::mnuSystemTracking_Click, false},

        {"mnuTools", "mnuToolsSQL", "&SQL", &frmMain::mnuToolsSQL_Click, true},
        {"mnuTools", "mnuToolsImport", "&Import", &frmMain::mnuToolsImport_Click, false},
        {"mnuTools", "mnuToolsMigration", "&Database Migration", &frmMain::mnuToolsMigration_Click, false},
        {"mnuTools", "mnuToolsReports", "&Reports", &frmMain::mnuToolsReports_Click, false},

        {"mnuUtilities", "mnuUtilitiesDatasources", "&Datasources", &frmMain::mnuUtilitiesDatasources_Click, true},
        {"mnuUtilities", "mnuUtilitiesrExec", "&rExec", &frmMain::mnuUtilitiesrExec_Click, false},
        {"mnuUtilities", "mnuUtilitiesPsql", "&Psql", &frmMain::mnuUtilitiesPsql_Click, false},
        {"mnuUtilities", "mnuUtilitiesExporters", "&Exporters", &frmMain::mnuUtilitiesExporters_Click, false},

        {"mnuAdvanced", "mnuAdvancedSequence", "Refresh &Sequence Cache", &frmMain::mnuAdvancedSequence_Click, true},
        {"mnuAdvanced", "mnuAdvancedTable", "Refresh &Table Cache", &frmMain::mnuAdvancedTable_Click, true},
        {"mnuAdvanced", "mnuAdvancedCreateAll", "&Create missing Corvane Server Side Objects", &frmMain::mnuAdvancedCreateAll_Click, true},
        {"mnuAdvanced", "mnuAdvancedDropAll", "&Drop all Corvane Server Side Objects", &frmMain::mnuAdvancedDropAll_Click, true},

        {"mnuWindow", "mnuWindowViewBB", "&View ButtonBar", &frmMain::mnuWindowViewBB_Click, true},
        {"mnuWindow", "mnuWindowViewSQLPane", "V&iew SQL Pane", &frmMain::mnuWindowViewSQLPane_Click, true},
        {"mnuWindow", "Sep3", "-", nullptr, true},
        {"mnuWindow", "mnuWindowCascade", "&Cascade", &frmMain::mnuWindowCascade_Click, true},
        {"mnuWindow", "mnuWindowTileHorizontal", "Tile &Horizontal", &frmMain::mnuWindowTileHorizontal_Click, true},
        {"mnuWindow", "mnuWindowTileVertical", "Tile V&ertical", &frmMain::mnuWindowTileVertical_Click, true},
        {"mnuWindow", "mnuWindowArrangeIcons", "&Arrange Icons", &frmMain::mnuWindowArrangeIcons_Click, true},

        {"mnuHelp", "mnuHelpAbout", "&About", &frmMain::mnuHelpAbout_Click, true},
    };
    // The vector is const and lives until the program ends, so addresses of its rows stay valid;
    // FindMenuCommand relies on this when it hands one out.
    return t;
}

// The popup menus are kept apart from MainMenus() although both use the same row type. The names
// here are the ones the rows of PopupCommands() open with, and both tables run in the same order.
// The captions carry no & because these titles have no access key.
const std::vector<TopMenu>& PopupMenus() {
    static const std::vector<TopMenu> t = {
        {"mnuCTXDatabases", "Databases"}, {"mnuCTXExporters", "Exporters"}, {"mnuCTXReportManager", "Report Manager"},
        {"mnuCTXFunctions", "Funtions"},  {"mnuCTXGroups", "Groups"},       {"mnuCTXIndexes", "Indexes"},
        {"mnuCTXLanguages", "Languages"}, {"mnuCTXSequences", "Sequences"}, {"mnuCTXTables", "Tables"},
        {"mnuCTXTriggers", "Triggers"},   {"mnuCTXUsers", "Users"},         {"mnuCTXViews", "Views"},
    };
    return t;
}

// `call` stays empty until its window exists; it is then, for example,
//   [] { forms::DefaultInstance<frmTables>()->cmdDropTable_Click(); }
const std::vector<PopupCommand>& PopupCommands() {
    // After the menu, item, caption and frmMain handler, a row names as text the window and the
    // method of that window the command stands for: mnuCTXTables_Create leads to frmTables and
    // cmdAddTable_Click. Being text, these two are not checked by the compiler. They are written
    // out since they follow no pattern: viewing data is cmdData_Click for tables but
    // cmdViewData_Click for views. Nor can the menu be cut from the item name, as
    // mnuCTXDatabase_Drop belongs to mnuCTXDatabases. Separators have null in the handler, window
    // and method fields.
    static const std::vector<PopupCommand> t = {
        {"mnuCTXDatabases", "mnuCTXDatabase_Create", "Create Database", &frmMain::mnuCTXDatabase_Create_Click, "frmDatabases", "cmdCreatedb_Click", {}},
        {"mnuCTXDatabases", "mnuCTXDatabase_Drop", "Drop Database", &frmMain::mnuCTXDatabase_Drop_Click, "frmDatabases", "cmdDropdb_Click", {}},
        {"mnuCTXDatabases", "Sep16", "-", nullptr, nullptr, nullptr, {}},
        {"mnuCTXDatabases", "mnuCTXDatabase_UserDSN", "Create &User DSN", &frmMain::mnuCTXDatabase_UserDSN_Click, "frmDatabases", "cmdUserDSN_Click", {}},
        {"mnuCTXDatabases", "mnuCTXDatabase_SystemDSN", "Create &System DSN", &frmMain::mnuCTXDatabase_SystemDSN_Click, "frmDatabases", "cmdSystemDSN_Click", {}},
        {"mnuCTXDatabases", "Sep4", "-", nullptr, nullptr, nullptr, {}},
        {"mnuCTXDatabases", "mnuCTXDatabase_Comment", "Edit Comment", &frmMain::mnuCTXDatabase_Comment_Click, "frmDatabases", "cmdComment_Click", {}},
        {"mnuCTXDatabases", "mnuCTXDatabase_Refresh", "Refresh", &frmMain::mnuCTXDatabase_Refresh_Click, "frmDatabases", "cmdRefresh_Click", {}},

        {"mnuCTXExporters", "mnuCTXExporters_Refresh", "Refresh", &frmMain::mnuCTXExporters_Refresh_Click, "frmExporters", "cmdRefresh_Click", {}},
        {"mnuCTXExporters", "Sep5", "-", nullptr, nullptr, nullptr, {}},
        {"mnuCTXExporters", "mnuCTXExporters_Install", "Install Exporter", &frmMain::mnuCTXExporters_Install_Click, "frmExporters", "cmdInstall_Click", {}},
        {"mnuCTXExporters", "mnuCTXExporters_Uninstall", "Uninstall Exporter", &frmMain::mnuCTXExporters_Uninstall_Click, "frmExporters", "cmdUninstall_Click", {}},

        {"mnuCTXReportManager", "mnuCTXReportManager_View", "View", &frmMain::mnuCTXReportManager_View_Click, "frmReportManager", "cmdView_Click", {}},
        {"mnuCTXReportManager", "mnuCTXReportManager_Add", "Add", &frmMain::mnuCTXReportManager_Add_Click, "frmReportManager", "cmdAdd_Click", {}},
        {"mnuCTXReportManager", "mnuCTXReportManager_Remove", "Remove", &frmMain::mnuCTXReportManager_Remove_Click, "frmReportManager", "cmdRemove_Click", {}},

        {"mnuCTXFunctions", "mnuCTXFunctions_Add", "Add Function", &frmMain::mnuCTXFunctions_Add_Click, "frmFunctions", "cmdCreateFunc_Click", {}},
        {"mnuCTXFunctions", "mnuCTXFunctions_Drop", "Drop Function", &frmMain::mnuCTXFunctions_Drop_Click, "frmFunctions", "cmdDropFunc_Click", {}},
        {"mnuCTXFunctions", "Sep6", "-", nullptr, nullptr, nullptr, {}},
        {"mnuCTXFunctions", "mnuCTXFunctions_Comment", "Edit Comment", &frmMain::mnuCTXFunctions_Comment_Click, "frmFunctions", "cmdComment_Click", {}},
        {"mnuCTXFunctions", "mnuCTXFunctions_Refresh", "Refresh", &frmMain::mnuCTXFunctions_Refresh_Click, "frmFunctions", "cmdRefresh_Click", {}},

        {"mnuCTXGroups", "mnuCTXGroups_Refresh", "Refresh", &frmMain::mnuCTXGroups_Refresh_Click, "frmGroups", "cmdRefresh_Click", {}},
        {"mnuCTXGroups", "sep7", "-", nullptr, nullptr, nullptr, {}},
        {"mnuCTXGroups", "mnuCTXGroups_Create", "Create Group", &frmMain::mnuCTXGroups_Create_Click, "frmGroups", "cmdCreate_Click", {}},
        {"mnuCTXGroups", "mnuCTXGroups_Drop", "Drop Group", &frmMain::mnuCTXGroups_Drop_Click, "frmGroups", "cmdDrop_Click", {}},

        {"mnuCTXIndexes", "mnuCTXIndexes_Create", "Create Index", &frmMain::mnuCTXIndexes_Create_Click, "frmIndexes", "cmdAddIndex_Click", {}},
        {"mnuCTXIndexes", "mnuCTXIndexes_Drop", "Drop Index", &frmMain::mnuCTXIndexes_Drop_Click, "frmIndexes", "cmdDropIndex_Click", {}},
        {"mnuCTXIndexes", "Sep8", "-", nullptr, nullptr, nullptr, {}},
        {"mnuCTXIndexes", "mnuCTXIndexes_Comment", "Edit Comment", &frmMain::mnuCTXIndexes_Comment_Click, "frmIndexes", "cmdComment_Click", {}},
        {"mnuCTXIndexes", "mnuCTXIndexes_Refresh", "Refresh", &frmMain::mnuCTXIndexes_Refresh_Click, "frmIndexes", "cmdRefresh_Click", {}},

        {"mnuCTXLanguages", "mnuCTXLanguages_Create", "Create Language", &frmMain::mnuCTXLanguages_Create_Click, "frmLanguages", "cmdCreateLang_Click", {}},
        {"mnuCTXLanguages", "mnuCTXLanguages_Drop", "Drop Language", &frmMain::mnuCTXLanguages_Drop_Click, "frmLanguages", "cmdDropLang_Click", {}},
        {"mnuCTXLanguages", "Sep9", "-", nullptr, nullptr, nullptr, {}},
        {"mnuCTXLanguages", "mnuCTXLanguages_Comment", "Edit Comment", &frmMain::mnuCTXLanguages_Comment_Click, "frmLanguages", "cmdComment_Click", {}},
        {"mnuCTXLanguages", "mnuCTXLanguages_Refresh", "Refresh", &frmMain::mnuCTXLanguages_Refresh_Click, "frmLanguages", "cmdRefresh_Click", {}},

        {"mnuCTXSequences", "mnuCTXSequences_Create", "Create Sequence", &frmMain::mnuCTXSequences_Create_Click, "frmSequences", "cmdCreateSeq_Click", {}},
        {"mnuCTXSequences", "mnuCTXSequences_Drop", "Drop Sequence", &frmMain::mnuCTXSequences_Drop_Click, "frmSequences", "cmdDropSeq_Click", {}},
        {"mnuCTXSequences", "Sep10", "-", nullptr, nullptr, nullptr, {}},
        {"mnuCTXSequences", "mnuCTXSequences_Comment", "Edit Comment", &frmMain::mnuCTXSequences_Comment_Click, "frmSequences", "cmdComment_Click", {}},
        {"mnuCTXSequences", "mnuCTXSequences_Refresh", "Refresh", &frmMain::mnuCTXSequences_Refresh_Click, "frmSequences", "cmdRefresh_Click", {}},

        {"mnuCTXTables", "mnuCTXTables_Create", "Create Table", &frmMain::mnuCTXTables_Create_Click, "frmTables", "cmdAddTable_Click", {}},
        {"mnuCTXTables", "mnuCTXTables_Rename", "Rename Table", &frmMain::mnuCTXTables_Rename_Click, "frmTables", "cmdRenTable_Click", {}},
        {"mnuCTXTables", "mnuCTXTables_Drop", "Drop Table", &frmMain::mnuCTXTables_Drop_Click, "frmTables", "cmdDropTable_Click", {}},
        {"mnuCTXTables", "Sep11", "-", nullptr, nullptr, nullptr, {}},
        {"mnuCTXTables", "mnuCTXTables_RenameColumn", "Rename Column", &frmMain::mnuCTXTables_RenameColumn_Click, "frmTables", "cmdRenColumn_Click", {}},
        {"mnuCTXTables", "mnuCTXTables_AddColumn", "Add Column", &frmMain::mnuCTXTables_AddColumn_Click, "frmTables", "cmdAddColumn_Click", {}},
        {"mnuCTXTables", "Sep12", "-", nullptr, nullptr, nullptr, {}},
        {"mnuCTXTables", "mnuCTXTables_Comment", "Edit Comment", &frmMain::mnuCTXTables_Comment_Click, "frmTables", "cmdComment_Click", {}},
        {"mnuCTXTables", "mnuCTXTables_Data", "View Data", &frmMain::mnuCTXTables_Data_Click, "frmTables", "cmdData_Click", {}},
        {"mnuCTXTables", "mnuCTXTables_Refresh", "Refresh", &frmMain::mnuCTXTables_Refresh_Click, "frmTables", "cmdRefresh_Click", {}},

        {"mnuCTXTriggers", "mnuCTXTriggers_Create", "Create Trigger", &frmMain::mnuCTXTriggers_Create_Click, "frmTriggers", "cmdCreateTrig_Click", {}},
        {"mnuCTXTriggers", "mnuCTXTriggers_Drop", "Drop Trigger", &frmMain::mnuCTXTriggers_Drop_Click, "frmTriggers", "cmdDropTrig_Click", {}},
        {"mnuCTXTriggers", "Sep13", "-", nullptr, nullptr, nullptr, {}},
        {"mnuCTXTriggers", "mnuCTXTriggers_Comment", "Edit Comment", &frmMain::mnuCTXTriggers_Comment_Click, "frmTriggers", "cmdComment_Click", {}},
        {"mnuCTXTriggers", "mnuCTXTriggers_Refresh", "Refresh", &frmMain::mnuCTXTriggers_Refresh_Click, "frmTriggers", "cmdRefresh_Click", {}},

        {"mnuCTXUsers", "mnuCTXUsers_Refresh", "Refresh", &frmMain::mnuCTXUsers_Refresh_Click, "frmUsers", "cmdRefresh_Click", {}},
        {"mnuCTXUsers", "Sep14", "-", nullptr, nullptr, nullptr, {}},
        {"mnuCTXUsers", "mnuCTXUsers_Create", "Create User", &frmMain::mnuCTXUsers_Create_Click, "frmUsers", "cmdCreate_Click", {}},
        {"mnuCTXUsers", "mnuCTXUsers_Drop", "Drop User", &frmMain::mnuCTXUsers_Drop_Click, "frmUsers", "cmdDrop_Click", {}},
        {"mnuCTXUsers", "mnuCTXUsers_Modify", "Modify User", &frmMain::mnuCTXUsers_Modify_Click, "frmUsers", "cmdModify_Click", {}},

        {"mnuCTXViews", "mnuCTXViews_Create", "Create View", &frmMain::mnuCTXViews_Create_Click, "frmViews", "cmdCreateView_Click", {}},
        {"mnuCTXViews", "mnuCTXViews_Drop", "Drop View", &frmMain::mnuCTXViews_Drop_Click, "frmViews", "cmdDropView_Click", {}},
        {"mnuCTXViews", "Sep15", "-", nullptr, nullptr, nullptr, {}},
        {"mnuCTXViews", "mnuCTXViews_Comment", "Edit Comment", &frmMain::mnuCTXViews_Comment_Click, "frmViews", "cmdComment_Click", {}},
        {"mnuCTXViews", "mnuCTXViews_Data", "View Data", &frmMain::mnuCTXViews_Data_Click, "frmViews", "cmdViewData_Click", {}},
        {"mnuCTXViews", "mnuCTXViews_Refresh", "Refresh", &frmMain::mnuCTXViews_Refresh_Click, "frmViews", "cmdRefresh_Click", {}},
    };
    // Separator names go on from those of the menu bar, which uses Sep1 to Sep3, so that no item
    // name occurs twice in the two tables together. Their numbers do not follow the row order:
    // Sep16 stands before Sep4. A new separator needs a number not yet taken in either table.
    return t;
}

// These are the folders of the side bar, and the first field of each row in SideBarCommands() is
// one of these texts, letter for letter. They are plain names without &, unlike the captions of
// the menus they resemble, so "System" here is not interchangeable with "S&ystem" in MainMenus().
const QStringList& SideBarFolders() {
    static const QStringList t = {QStringLiteral("Schema"), QStringLiteral("System"), QStringLiteral("Tools"),
                                  QStringLiteral("Utilities")};
    return t;
}

// A row holds the folder, the entry's own name, a picture key, the menu item it stands for and a
// line of help. The picture key is a field of its own because entries may share one: Analyze uses
// the "Vacuum" picture. Every menu item named here exists in MenuCommands(), so its handler and
// enabled flag can be looked up there and are not repeated. For example, Tables names
// mnuSchemaTables, whose row has the flag false. Match the two tables by that name and not by
// position: the System menu begins with Tune db, the System folder with Vacuum.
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
    // When a menu item is renamed, the fourth field of its row here must follow, or
    // FindMenuCommand returns nullptr for it.
    return t;
}

// The picture keys, which include every key that SideBarCommands() uses in its third field. They
// stand in an order of their own, neither alphabetical nor that of the side bar, so a position in
// this list says nothing about the position of an entry there. A side bar row with a new picture
// needs its key added here in the same spelling, upper and lower case included.
const QStringList& SideBarImageKeys() {
    // Plain literals are converted to QString when the list is first built, where SideBarFolders()
    // uses QStringLiteral. They compile only while Qt's implicit conversion from const char* is
    // left enabled.
    static const QStringList t = {
        "Tune db", "Triggers", "Languages", "Databases", "rExec", "Tracking", "Migration", "Users",
        "Groups", "Vacuum", "Tables", "Indexes", "Import", "Privileges", "Export", "SQL",
        "Sequences", "Functions", "Views", "Psql", "Reports", "Datasources", "Manager", "Exporters",
    };
    return t;
}

// Finds a menu bar row by its item name, with an exact match that respects case. Names of top
// menus such as mnuFile are not found, because only the item field is compared, and popup items
// are not found either. A separator name such as "Sep1" does give a row, and that row has a null
// handler. The pointer refers into the shared table: the caller must not delete it and may keep
// it.
const MenuCommand* FindMenuCommand(const QString& item) {
    // The loop variable has to be a reference. With a copy, &c would be the address of a local
    // that is gone once the function returns.
    for (const MenuCommand& c : MenuCommands())
        if (item == QLatin1String(c.item)) return &c;
    // An unknown or empty name ends here, since no row has an empty item name; callers must test
    // the result before using it.
    return nullptr;
}

// The counterpart of FindMenuCommand for the popup rows, with the same exact match, the same
// lasting pointer and nullptr for an unknown name. Case matters for separators too: one is called
// "sep7" while the others begin with a capital, so "Sep7" finds nothing. A row that is found may
// still have no handler, window or method, when it is a separator.
const PopupCommand* FindPopupCommand(const QString& item) {
    // QLatin1String wraps the stored text without building a QString for each row compared. It
    // reads one byte as one character, which fits as long as the item names are plain ASCII, as
    // they are now.
    for (const PopupCommand& c : PopupCommands())
        if (item == QLatin1String(c.item)) return &c;
    return nullptr;
}

} // namespace basMisc
