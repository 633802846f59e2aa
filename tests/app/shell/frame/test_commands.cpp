// The menu bar, the popup menus and the side bar as the program's own tables say they must be
// (written out here, not read from the frame's table): every item in its menu with its caption,
// enabled exactly when something is bound to it; every enabled item reaching its handler and
// doing what it should; the side bar calling the menu items and showing its hover texts; a
// popup shown on the right button's release only; the Window menu's list.
#include "Commands.h"
#include "FrameKit.h"
#include "MainCommands.h"
#include "PopupTrigger.h"
#include "platform/forms/Forms.h"
#include "platform/sidebar/SideBar.h"
#include <QDockWidget>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

using namespace framekit;

namespace {
// One expected entry of a menu. A caption of "-" marks a separator, which still has a name to
// compare; expected() and shown() both turn an entry into text such as "mnuFile|Sep1|-", so order,
// place, name and caption are checked in one comparison of lists.
struct Row {
    const char* menu;
    const char* item;
    const char* caption;
};

// The menu bar as it must be: menu, item, caption, in order.
const Row kMenuBar[] = {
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

// The popup menus as they must be: popup, item, caption, in order.
const Row kPopups[] = {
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

// One expected side bar item: its folder, its key, its picture's key, the menu item that a click
// must run and the tooltip shown when it is highlighted. The picture's key may differ from the
// item's, as Analyze uses the Vacuum picture.
struct SideRow {
    const char* folder;
    const char* item;
    const char* icon;
    const char* menuItem;
    const char* hover;
};

// Rows stand in folder order, since the order in which folders first turn up here is compared with
// FolderKeys(). The handlers take the item's key without its folder, so a key must not occur
// twice.
const SideRow kSideBar[] = {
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

// Checks a tiling in one direction: Qt::Vertical for windows stacked downwards, Qt::Horizontal for
// windows side by side. The windows are walked in order of position while at holds the edge where
// the next must begin. With two windows 300 high, the starts must be 0 and 300, and at ends at
// 600, which has to cover the viewport.
void expectTiled(QMdiArea* area, Qt::Orientation along) {
    auto subs = area->subWindowList();
    const bool down = along == Qt::Vertical;
    // subWindowList() gives creation order, which need not be the order on the screen, so the
    // windows are sorted along the tiling direction first.
    std::sort(subs.begin(), subs.end(), [down](auto* a, auto* b) { return down ? a->y() < b->y() : a->x() < b->x(); });
    int at = 0;
    for (QMdiSubWindow* s : subs) {
        SCOPED_TRACE(s->windowTitle().toStdString());
        const QPoint start = s->geometry().topLeft();
        EXPECT_EQ(down ? start.y() : start.x(), at);
        EXPECT_EQ(down ? start.x() : start.y(), 0);
        // expandedTo takes the larger of both widths and both heights, so the size stays unchanged
        // just when the window is at least its minimum in both directions.
        EXPECT_EQ(s->size().expandedTo(s->minimumSizeHint()), s->size());
        const int room = down ? area->viewport()->width() : area->viewport()->height();
        // One pixel short of the full width or height is accepted, and more than full is too,
        // because a window's minimum size can exceed the viewport.
        EXPECT_GE((down ? s->width() : s->height()) + 1, room);
        at += down ? s->height() : s->width();
    }
    // Four pixels are allowed for the remainder of a division: three windows of 233 cover 699 of
    // 700. There is no upper bound, since windows held at their minimum size may run past the
    // viewport.
    EXPECT_GE(at + 4, down ? area->viewport()->height() : area->viewport()->width());
}

struct frmChild : QWidget {
    explicit frmChild(const QString& title) { setObjectName("frmChild"); setWindowTitle(title); }
};

// Members are destroyed in reverse order, so frame closes its window while db, to which it holds a
// reference, and the scripted answers and registry folder still exist. dispatched goes before
// frame does, which is why the observer that writes to it must be removed by then.
struct Commands : ::testing::Test {
    testenv::RegistryFolder registry;
    testenv::ScriptedResponder answers;
    testenv::TestDatabase db{"frame_commands"};
    Frame frame{db};
    QStringList dispatched;
    void SetUp() override {
        resetGlobals();
        frame.start();
        // A fixed size gives the tiling and arranging checks a known room, and the observer is set
        // after the start so that dispatched holds just what the test itself sets off.
        frame.w->resize(1000, 700);
        frmMain::setCommandObserver([this](const QString& item) { dispatched << item; });
    }
    void TearDown() override {
        // This runs before the members are destroyed, so the connection is closed before the
        // window is, and nothing dispatched while it closes reaches the list.
        frmMain::setCommandObserver({});
        resetGlobals();
    }
    QList<QWidget*> openTwoChildren() {
        QList<QWidget*> out;
        for (const QString& t : {QString("One"), QString("Two")}) {
            auto* c = new frmChild(t);
            c->resize(200, 150);
            forms::Show(c);
            out << c;
        }
        QApplication::processEvents();
        return out;
    }
    // Every action of the named menus in order, as (menu, item, caption) with "-" for separators.
    static QStringList shown(const QList<QMenu*>& menus, qsizetype ownItems = -1) {
        QStringList out;
        for (QMenu* m : menus) {
            const auto actions = m->actions();
            // A negative ownItems means no limit. A value of 7 for the Window menu would stop
            // after its own entries, before the list of open windows.
            for (qsizetype i = 0; i < actions.size() && (ownItems < 0 || i < ownItems); ++i) {
                QAction* a = actions[i];
                out << m->objectName() + "|" + a->objectName() + "|" + (a->isSeparator() ? QString("-") : a->text());
            }
        }
        return out;
    }
};

template <std::size_t N>
QStringList expected(const Row (&rows)[N]) {
    QStringList out;
    for (const Row& r : rows) out << QString("%1|%2|%3").arg(r.menu, r.item, r.caption);
    return out;
}

QStringList actionTexts(const QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions()) out << (a->isSeparator() ? QString("-") : a->text());
    return out;
}
} // namespace

TEST_F(Commands, MenuBarAsItMustBe) {
    frmMain& w = *frame.w;
    QStringList tops;
    QList<QMenu*> menus;
    for (QAction* a : w.menuBar()->actions()) {
        tops << a->text();
        menus << a->menu();
    }
    EXPECT_EQ(tops, QStringList({"&File", "&Schema", "S&ystem", "&Tools", "&Utilities", "&Advanced", "&Window", "&Help"}));
    // No window is open, so the Window menu has only its own items.
    EXPECT_EQ(shown(menus), expected(kMenuBar));
    for (const Row& r : kMenuBar) {
        if (QString(r.caption) == "-") continue;
        QAction* a = w.menuItem(r.item);
        ASSERT_NE(a, nullptr) << r.item;
        // The expected state is read from the bindings, so this holds for whatever windows are
        // linked into the test; the fixed names further down make sure that both outcomes occur.
        EXPECT_EQ(a->isEnabled(), commands::IsBound(r.item)) << r.item;
        EXPECT_TRUE(a->shortcut().isEmpty()) << r.item;   // access keys only
        // Only the two View items carry a check mark.
        EXPECT_EQ(a->isCheckable(), QString(r.item).startsWith("mnuWindowView")) << r.item;
    }
    // The frame's own items and the SQL window are bound here; a window not linked is not.
    for (const char* item : {"mnuFileExit", "mnuSelectdb", "mnuSystemVacuum", "mnuToolsSQL", "mnuHelpAbout"})
        EXPECT_TRUE(w.menuItem(item)->isEnabled()) << item;
    // This fails as soon as code that binds mnuSchemaTables is linked into this test program.
    EXPECT_FALSE(w.menuItem("mnuSchemaTables")->isEnabled());
}

TEST_F(Commands, PopupMenusAsTheyMustBe) {
    frmMain& w = *frame.w;
    // named, captions and the groups of kPopups run in the same order of popups: a popup added to
    // one needs its match at the same place in the others, and the count of 12 in the loop has to
    // go with it.
    QMenu* named[] = {w.mnuCTXDatabases, w.mnuCTXExporters, w.mnuCTXReportManager, w.mnuCTXFunctions,
                      w.mnuCTXGroups,    w.mnuCTXIndexes,   w.mnuCTXLanguages,     w.mnuCTXSequences,
                      w.mnuCTXTables,    w.mnuCTXTriggers,  w.mnuCTXUsers,         w.mnuCTXViews};
    const QStringList captions = {"Databases", "Exporters", "Report Manager", "Funtions", "Groups", "Indexes",
                                  "Languages", "Sequences", "Tables", "Triggers", "Users", "Views"};
    QList<QMenu*> menus;
    for (int i = 0; i < 12; ++i) {
        ASSERT_NE(named[i], nullptr);
        EXPECT_EQ(named[i]->title(), captions[i]);
        // The browsers ask for a popup by its name, so the lookup must give the very menu that the
        // window holds.
        EXPECT_EQ(commands::PopupMenu(named[i]->objectName()), named[i]);
        EXPECT_FALSE(w.menuBar()->actions().contains(named[i]->menuAction()));   // never in the bar
        menus << named[i];
    }
    EXPECT_EQ(shown(menus), expected(kPopups));
    for (const Row& r : kPopups)
        if (QString(r.caption) != "-")
            EXPECT_EQ(w.menu(r.menu)->findChild<QAction*>(r.item)->isEnabled(), commands::IsBound(r.item)) << r.item;
}

TEST_F(Commands, BoundItemsRunTheirHandlerAndUnboundOnesNothing) {
    frmMain& w = *frame.w;
    // An item bound after the frame was built is enabled then, and runs what was bound.
    int ran = 0;
    // The handler refers to the local ran, and the binding is not tied to this function's scope,
    // so it is taken out again below before ran goes away.
    commands::Bind("mnuCTXViews_Refresh", [&] { ++ran; });
    QAction* a = w.mnuCTXViews->findChild<QAction*>("mnuCTXViews_Refresh");
    EXPECT_TRUE(a->isEnabled());
    a->trigger();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(dispatched, QStringList({"mnuCTXViews_Refresh"}));
    // Binding an empty handler unbinds the item, and the existing action must be disabled at once
    // without the menu being built again.
    commands::Bind("mnuCTXViews_Refresh", {});
    EXPECT_FALSE(a->isEnabled());
    // Unbound items do nothing when chosen.
    dispatched.clear();
    // The condition picks out the items without a handler, in the popups here and in the menu bar
    // below; the observer must hear of none.
    for (const Row& r : kPopups)
        if (QString(r.caption) != "-" && !commands::IsBound(r.item)) w.menu(r.menu)->findChild<QAction*>(r.item)->trigger();
    for (const Row& r : kMenuBar)
        if (QString(r.caption) != "-" && !commands::IsBound(r.item)) w.menuItem(r.item)->trigger();
    EXPECT_TRUE(dispatched.isEmpty());
    EXPECT_EQ(ran, 1);
}

// Runs the bound items one by one against a table of effects. An item that is bound but has no
// entry in the table fails, so a new binding in this program needs an effect here. The two View
// items toggle, and their effects expect the panes to be hidden, which relies on both being shown
// at the start: on a fresh registry folder their settings default to 1.
TEST_F(Commands, EveryEnabledMenuItemReachesItsHandler) {
    frmMain& w = *frame.w;
    QString modalSeen;
    auto lastPrompt = [&] { return answers.messages.empty() ? QString() : answers.messages.back().prompt; };
    // What each enabled item visibly does.
    std::map<QString, std::function<void()>> effect = {
        {"mnuFileExit", [&] { EXPECT_FALSE(w.isVisible()); }},
        {"mnuSelectdb", [&] { EXPECT_TRUE(lastPrompt().startsWith("Selecting a new database will close")); }},
        {"mnuFileChangePassword", [&] { EXPECT_NE(forms::FindByName("frmPassword"), nullptr); }},
        {"mnuFileOptions", [&] { EXPECT_NE(forms::FindByName("frmOptions"), nullptr); }},
        {"mnuToolsSQL", [&] {
             // An ASSERT leaves just this lambda, which is enough to keep the null pointer from
             // being used; the loop goes on to the next item.
             QWidget* sql = forms::FindByName("frmSQL");
             ASSERT_NE(sql, nullptr);
             EXPECT_TRUE(sql->windowTitle().startsWith("SQL - "));
         }},
        {"mnuAdvancedSequence", [&] { EXPECT_TRUE(lastPrompt().contains("refresh the Sequence Cache")); }},
        {"mnuAdvancedTable", [&] { EXPECT_TRUE(lastPrompt().contains("refresh the Table Cache")); }},
        {"mnuAdvancedCreateAll", [&] { EXPECT_TRUE(lastPrompt().contains("create all missing")); }},
        {"mnuAdvancedDropAll", [&] { EXPECT_TRUE(lastPrompt().startsWith("Do you want to drop the Revision Tracking Log")); }},
        {"mnuHelpAbout", [&] { EXPECT_EQ(modalSeen, "frmAbout"); }},
        {"mnuSystemVacuum", [&] {
             ASSERT_FALSE(answers.messages.empty());
             EXPECT_TRUE(answers.messages.back().prompt.startsWith("WARNING: Database vacuuming"));
             EXPECT_FALSE(basMisc::LogViewText().contains("Executing: VACUUM"));   // answered No
         }},
        {"mnuSystemAnalyze", [&] {
             ASSERT_FALSE(answers.messages.empty());
             EXPECT_TRUE(answers.messages.back().prompt.startsWith("WARNING: Database vacuuming"));
         }},
        {"mnuUtilitiesDatasources", [&] {
             EXPECT_TRUE(basMisc::LogViewText().contains("Executing: Opening the ODBC Datasource Manager..."));
         }},
        {"mnuWindowViewBB", [&] { EXPECT_FALSE(w.picSideBar->isVisible()); }},
        {"mnuWindowViewSQLPane", [&] { EXPECT_FALSE(w.picSQLPane->isVisible()); }},
        {"mnuWindowCascade", [&] {
             // Indexes 0 and 1 are One and Two, because the list is in creation order and they are
             // opened before any item runs.
             const auto subs = w.mdiArea->subWindowList();
             EXPECT_NE(subs[0]->pos(), subs[1]->pos());
         }},
        // One after the other from the area's edge, each across the whole area, none over
        // another; a window never smaller than its least size (the area scrolls to the rest).
        {"mnuWindowTileHorizontal", [&] { expectTiled(w.mdiArea, Qt::Vertical); }},
        {"mnuWindowTileVertical", [&] { expectTiled(w.mdiArea, Qt::Horizontal); }},
        {"mnuWindowArrangeIcons", [&] {
             // bottom() is the last row inside the window, hence the 1: an icon 30 high at y 570
             // has its bottom at 599 and touches the edge of an area 600 high.
             const auto subs = w.mdiArea->subWindowList();
             EXPECT_EQ(subs[0]->geometry().bottom() + 1, w.mdiArea->viewport()->height());
         }},
    };
    openTwoChildren();
    QStringList rows;
    for (const Row& r : kMenuBar)
        if (QString(r.caption) != "-" && commands::IsBound(r.item) && QString(r.item) != "mnuFileExit") rows << r.item;
    rows << "mnuFileExit";   // last: it closes the window
    for (const QString& item : rows) {
        SCOPED_TRACE(item.toStdString());
        // An answer of No is ready for the items that ask, so that the vacuum, for one, stops at
        // its question. Items that ask nothing leave it unused, and it is cleared at the end of
        // the round so that it can't serve the next one.
        answers.answers.push_back(ui::vbNo);
        if (item == "mnuWindowArrangeIcons") w.mdiArea->subWindowList()[0]->showMinimized();
        // A modal box is closed as soon as it shows.
        QTimer::singleShot(0, [&] {
            // A modal box runs its own event loop inside trigger(), so the timer has to be set
            // before that call and fires in that loop. When no box opens, it fires in
            // processEvents() below, finds no modal widget and does nothing.
            if (QWidget* m = QApplication::activeModalWidget()) {
                modalSeen = m->objectName();
                m->close();
            }
        });
        dispatched.clear();
        w.menuItem(item)->trigger();
        QApplication::processEvents();
        // The list was emptied just before, so this also shows that the item was dispatched once
        // and set off no other.
        EXPECT_EQ(dispatched, QStringList({item}));
        // Without this check effect[item] would insert an empty function, and calling it throws.
        ASSERT_TRUE(effect.count(item)) << "no check for " << item.toStdString();
        effect[item]();
        answers.answers.clear();
    }
}

TEST_F(Commands, SideBarCallsTheMenuItemsAndShowsHoverTexts) {
    frmMain& w = *frame.w;
    QStringList items;
    for (const SideRow& r : kSideBar) {
        SCOPED_TRACE(r.item);
        items << r.item;
        EXPECT_EQ(w.sbMain->ItemEnabled(r.item), commands::IsBound(r.menuItem));
        EXPECT_TRUE(w.sbMain->ImageKeys().contains(r.icon));
        // The tooltip is checked for unbound items as well, since the loop leaves them out only
        // after this.
        w.sbMain_FolderItemHiLite(r.item);
        EXPECT_EQ(w.sbMain->ToolTipText(), r.hover);
        if (!commands::IsBound(r.menuItem)) continue;
        answers.answers.push_back(ui::vbNo);
        dispatched.clear();
        w.sbMain_FolderItemClick(r.item);
        EXPECT_EQ(dispatched, QStringList({r.menuItem}));
    }
    QStringList folders;
    for (const SideRow& r : kSideBar)
        if (!folders.contains(r.folder)) folders << r.folder;
    EXPECT_EQ(w.sbMain->FolderKeys(), folders);
    // Names are compared exactly; a name of none leaves the tooltip and does nothing.
    w.sbMain_FolderItemHiLite("Analyze");
    dispatched.clear();
    // The correct name was highlighted just before, so its text is still expected after a name
    // that differs in case alone.
    w.sbMain_FolderItemHiLite("analyze");
    w.sbMain_FolderItemClick("analyze");
    w.sbMain_FolderItemClick("Nothing");
    EXPECT_EQ(w.sbMain->ToolTipText(), "Vacuum and Analyze the database.");
    EXPECT_TRUE(dispatched.isEmpty());
}

TEST_F(Commands, PopupOnTheRightButtonsReleaseOnly) {
    frmMain& w = *frame.w;
    QListWidget list;
    list.addItem("a");
    list.resize(200, 200);
    list.show();
    // By name, as the browsers ask for it.
    basMisc::PopupOnRightButtonUp(&list, QStringLiteral("mnuCTXTables"));
    // Releases are sent without a press, to the viewport, which is where a scrolling list gets its
    // mouse events.
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(list.viewport(), Qt::MiddleButton, {}, QPoint(10, 10));
    EXPECT_FALSE(w.mnuCTXTables->isVisible());
    QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, QPoint(10, 10));
    // The popup has to open without a modal loop, or the release would not return here until the
    // menu was closed.
    EXPECT_TRUE(w.mnuCTXTables->isVisible());
    // The release point is in the viewport's coordinates and a popup's position in the screen's,
    // so it is mapped: the menu's corner lies under the pointer.
    EXPECT_EQ(w.mnuCTXTables->pos(), list.viewport()->mapToGlobal(QPoint(10, 10)));
    w.mnuCTXTables->hide();
}

TEST_F(Commands, WindowMenuListsTheOpenWindows) {
    frmMain& w = *frame.w;
    const auto children = openTwoChildren();
    // The signal is sent by hand in place of opening the menu, to have the list of windows filled
    // in.
    emit w.mnuWindow->aboutToShow();
    QStringList texts = actionTexts(w.mnuWindow);
    // The first seven actions are the menu's own, as in kMenuBar; the separator comes at 7 and the
    // windows from 8 on.
    EXPECT_EQ(texts.mid(7), QStringList({"-", "&1 One", "&2 Two"}));
    w.mnuWindow->actions().at(8)->trigger();
    EXPECT_EQ(w.mdiArea->activeSubWindow()->widget(), children[0]);
    forms::Unload(children[1]);
    QApplication::processEvents();
    // The signal is not sent again, so the list has to be brought up to date by the closing
    // itself.
    EXPECT_EQ(actionTexts(w.mnuWindow).mid(7), QStringList({"-", "&1 One"}));
}
