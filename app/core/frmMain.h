#pragma once
// The main window: the one MDI frame that hosts every other window of the program, with the
// side bar, the bottom pane (SQL view and log view), the status bar, the menus and the hidden
// popup menus that the browser windows pop up.
#include "StatusSurface.h"
#include <QMainWindow>
#include <functional>

class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
namespace sidebar { class SideBar; }

class frmMain : public QMainWindow, public StatusSurface {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // --- the frame ---
    void MDIForm_Load();
    void MDIForm_Activate();
    void MDIForm_Resize();
    // A pane dropped at x, y (twips, client area); `source` is picSideBar or picSQLPane.
    void MDIForm_DragDrop(QWidget* source, int x, int y);
    // Unloads the child windows, then saves the layout and closes the session; false when a
    // child window refused to close (the frame stays).
    bool MDIForm_Unload();
    void picSQLPane_Resize();
    void picSideBar_Resize();
    void mnuWindowViewSQLPane_Click();
    void mnuWindowViewBB_Click();
    void cmdSQL_Click();
    void cmdCopy_Click();
    void Force_Selectdb();

    // --- the menu bar ---
    void mnuSelectdb_Click();
    void mnuFileChangePassword_Click();
    void mnuFileOptions_Click();
    void mnuFilePrinter_Click();
    void mnuFileExit_Click();
    void mnuSchemaDatabases_Click();
    void mnuSchemaTables_Click();
    void mnuSchemaIndexes_Click();
    void mnuSchemaViews_Click();
    void mnuSchemaSequences_Click();
    void mnuSchemaTriggers_Click();
    void mnuSchemaFunctions_Click();
    void mnuSchemaLanguages_Click();
    void mnuSchemaPrivileges_Click();
    void mnuSystemTunedb_Click();
    void mnuSystemVacuum_Click();
    void mnuSystemAnalyze_Click();
    void mnuSystemUsers_Click();
    void mnuSystemGroups_Click();
    void mnuSystemTracking_Click();
    void mnuToolsSQL_Click();
    void mnuToolsImport_Click();
    void mnuToolsMigration_Click();
    void mnuToolsReports_Click();
    void mnuUtilitiesDatasources_Click();
    void mnuUtilitiesrExec_Click();
    void mnuUtilitiesPsql_Click();
    void mnuUtilitiesExporters_Click();
    void mnuAdvancedSequence_Click();
    void mnuAdvancedTable_Click();
    void mnuAdvancedCreateAll_Click();
    void mnuAdvancedDropAll_Click();
    void mnuWindowCascade_Click();
    void mnuWindowTileHorizontal_Click();
    void mnuWindowTileVertical_Click();
    void mnuWindowArrangeIcons_Click();
    void mnuHelpAbout_Click();

    // --- the popup menus' items: each calls its window's handler (table in MainCommands.cpp) ---
    void mnuCTXDatabase_Create_Click();
    void mnuCTXDatabase_Drop_Click();
    void mnuCTXDatabase_UserDSN_Click();
    void mnuCTXDatabase_SystemDSN_Click();
    void mnuCTXDatabase_Comment_Click();
    void mnuCTXDatabase_Refresh_Click();
    void mnuCTXExporters_Refresh_Click();
    void mnuCTXExporters_Install_Click();
    void mnuCTXExporters_Uninstall_Click();
    void mnuCTXReportManager_View_Click();
    void mnuCTXReportManager_Add_Click();
    void mnuCTXReportManager_Remove_Click();
    void mnuCTXFunctions_Add_Click();
    void mnuCTXFunctions_Drop_Click();
    void mnuCTXFunctions_Comment_Click();
    void mnuCTXFunctions_Refresh_Click();
    void mnuCTXGroups_Refresh_Click();
    void mnuCTXGroups_Create_Click();
    void mnuCTXGroups_Drop_Click();
    void mnuCTXIndexes_Create_Click();
    void mnuCTXIndexes_Drop_Click();
    void mnuCTXIndexes_Comment_Click();
    void mnuCTXIndexes_Refresh_Click();
    void mnuCTXLanguages_Create_Click();
    void mnuCTXLanguages_Drop_Click();
    void mnuCTXLanguages_Comment_Click();
    void mnuCTXLanguages_Refresh_Click();
    void mnuCTXSequences_Create_Click();
    void mnuCTXSequences_Drop_Click();
    void mnuCTXSequences_Comment_Click();
    void mnuCTXSequences_Refresh_Click();
    void mnuCTXTables_Create_Click();
    void mnuCTXTables_Rename_Click();
    void mnuCTXTables_Drop_Click();
    void mnuCTXTables_RenameColumn_Click();
    void mnuCTXTables_AddColumn_Click();
    void mnuCTXTables_Comment_Click();
    void mnuCTXTables_Data_Click();
    void mnuCTXTables_Refresh_Click();
    void mnuCTXTriggers_Create_Click();
    void mnuCTXTriggers_Drop_Click();
    void mnuCTXTriggers_Comment_Click();
    void mnuCTXTriggers_Refresh_Click();
    void mnuCTXUsers_Refresh_Click();
    void mnuCTXUsers_Create_Click();
    void mnuCTXUsers_Drop_Click();
    void mnuCTXUsers_Modify_Click();
    void mnuCTXViews_Create_Click();
    void mnuCTXViews_Drop_Click();
    void mnuCTXViews_Comment_Click();
    void mnuCTXViews_Data_Click();
    void mnuCTXViews_Refresh_Click();

    // --- the side bar ---
    void sbMain_FolderItemClick(const QString& itemName);
    void sbMain_FolderItemHiLite(const QString& itemName);

    // --- the output surface ---
    void showLog(const QString& text, int caret) override;
    QString panel(int index) const override;
    void setPanel(int index, const QString& text) override;
    void setBusy(bool busy) override;
    // The SQL view's whole text (CR LF line breaks in and out).
    void setSQLPaneText(const QString& text);
    QString SQLPaneText() const;
    void setSQLView(const QString& text) override { setSQLPaneText(text); }
    QString SQLView() const override { return SQLPaneText(); }

    // Dock values of the panes: 0 not docked, 1 top, 2 bottom, 3 left, 4 right.
    int sideBarDock() const;
    int sqlPaneDock() const;
    void dockSideBar(int dockValue);   // 3 or 4; other values leave it where it is
    void dockSQLPane(int dockValue);   // 1 or 2

    // Menu items and popup menus by control name ("mnuSystemVacuum", "mnuCTXTables").
    QAction* menuItem(const QString& name) const;
    QMenu* menu(const QString& name) const;

    // Every dispatched menu, popup and side-bar command passes its item's name here first
    // (tests watch the dispatch).
    static void setCommandObserver(std::function<void(const QString& item)> observer);
    // Called with each load step's number before it runs (tests make a step fail).
    static void setLoadStepHook(std::function<void(int step)> hook);

    // --- controls ---
    QMdiArea* mdiArea = nullptr;
    QDockWidget* picSQLPane = nullptr;
    QLabel* lblSQLBar = nullptr;
    QLabel* lblSQLPane = nullptr;
    QPlainTextEdit* txtSQLPane = nullptr;
    QLabel* lblLog = nullptr;
    QPlainTextEdit* txtLog = nullptr;
    QPushButton* cmdSQL = nullptr;
    QPushButton* cmdCopy = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* lblVersion = nullptr;
    QDockWidget* picSideBar = nullptr;
    QLabel* lblToolbar = nullptr;
    sidebar::SideBar* sbMain = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QAction* mnuWindowViewBB = nullptr;
    QAction* mnuWindowViewSQLPane = nullptr;
    QMenu* mnuWindow = nullptr;

    // The twelve popup menus, popped up by the browser windows (basMisc::PopupOnRightButtonUp).
    QMenu* mnuCTXDatabases = nullptr;
    QMenu* mnuCTXExporters = nullptr;
    QMenu* mnuCTXReportManager = nullptr;
    QMenu* mnuCTXFunctions = nullptr;
    QMenu* mnuCTXGroups = nullptr;
    QMenu* mnuCTXIndexes = nullptr;
    QMenu* mnuCTXLanguages = nullptr;
    QMenu* mnuCTXSequences = nullptr;
    QMenu* mnuCTXTables = nullptr;
    QMenu* mnuCTXTriggers = nullptr;
    QMenu* mnuCTXUsers = nullptr;
    QMenu* mnuCTXViews = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildPanes();
    void buildStatusBar();
    void buildMenus();
    void buildPopupMenus();
    void buildSideBar();
    void runMenuItem(const QString& item);       // through the menu table
    void runPopupItem(const QString& item);      // through the popup table
    static void notifyCommand(const QString& item);
    void runMaintenance(const QString& where, const QString& status, const QString& statement,
                        const QString& done);

    QWidget* m_sqlPaneBody = nullptr;
    QLabel* m_panels[4] = {};
    bool m_busy = false;
};
