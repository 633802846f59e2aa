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
    // Unloads the child windows, then saves the layout and closes the session; false when a
    // child window refused to close (the frame stays).
    bool MDIForm_Unload();
    void mnuWindowViewSQLPane_Click();
    void mnuWindowViewBB_Click();
    void cmdSQL_Click();
    void cmdCopy_Click();
    void Force_Selectdb();

    // --- the menu bar: the items the frame carries out itself (the others are bound by the
    // part of the program whose window they open, see app/core/Commands.h) ---
    void mnuSelectdb_Click();
    void mnuFileChangePassword_Click();
    void mnuFileOptions_Click();
    void mnuFileExit_Click();
    void mnuSystemVacuum_Click();
    void mnuSystemAnalyze_Click();
    void mnuUtilitiesDatasources_Click();
    void mnuAdvancedSequence_Click();
    void mnuAdvancedTable_Click();
    void mnuAdvancedCreateAll_Click();
    void mnuAdvancedDropAll_Click();
    void mnuWindowCascade_Click();
    void mnuWindowTileHorizontal_Click();
    void mnuWindowTileVertical_Click();
    void mnuWindowArrangeIcons_Click();
    void mnuHelpAbout_Click();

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
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildPanes();
    void buildStatusBar();
    void buildMenus();
    void buildPopupMenus();
    void buildSideBar();
    void bindOwnCommands();
    void unbindOwnCommands();
    void addItem(QMenu* menu, const char* item, const char* caption);
    void runItem(const QString& item);           // through the command registry
    void itemBindingChanged(const QString& item); // enables or disables its menu, popup and side-bar items
    static void notifyCommand(const QString& item);
    void runMaintenance(const QString& where, const QString& status, const QString& statement,
                        const QString& done);

    QWidget* m_sqlPaneBody = nullptr;
    QLabel* m_panels[4] = {};
    bool m_busy = false;
};
