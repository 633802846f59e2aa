// The menu bar, the popup menus and the side bar as their tables give them: every item in its
// menu with its caption, enabled only where its target exists; every enabled item reaching its
// handler and doing what it should; the side bar calling the menu handlers and showing its
// hover texts; a popup shown on the right button's release only; the Window menu's list.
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
#include <map>

using namespace framekit;

namespace {
// A bare window with a title, enough for the tiling commands and the Window menu's list.
struct frmChild : QWidget {
    explicit frmChild(const QString& title) { setObjectName("frmChild"); setWindowTitle(title); }
};

// Members are built in the order written and destroyed in reverse, so db must stay above frame,
// which is constructed from it, and the registry and answers are in place before both.
struct Commands : ::testing::Test {
    testenv::RegistryFolder registry;
    testenv::ScriptedResponder answers;
    testenv::TestDatabase db{"frame_commands"};
    Frame frame{db};
    QStringList dispatched;
    void SetUp() override {
        // Done here and again in TearDown, so no test starts with globals left by another.
        resetGlobals();
        frame.start();
        // A fixed size gives the tiling and cascading checks the same room on each run.
        frame.w->resize(1000, 700);
        // The observer notes the name of each item dispatched, which lets the tests tell which
        // handler was reached without looking at its effect.
        frmMain::setCommandObserver([this](const QString& item) { dispatched << item; });
    }
    void TearDown() override {
        // The observer is set on the class and captures this fixture, so it has to be removed
        // before the fixture is destroyed.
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
        // Lets the pending show and layout events run before a test measures the windows.
        QApplication::processEvents();
        return out;
    }
};

// Separators are written as "-", as the tables write them, so a menu can be compared with its rows
// in one list.
QStringList actionTexts(const QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions()) out << (a->isSeparator() ? QString("-") : a->text());
    return out;
}
} // namespace

TEST_F(Commands, MenuBarAsTheTableGivesIt) {
    frmMain& w = *frame.w;
    QStringList tops;
    for (QAction* a : w.menuBar()->actions()) tops << a->text();
    EXPECT_EQ(tops, QStringList({"&File", "&Schema", "S&ystem", "&Tools", "&Utilities", "&Advanced", "&Window", "&Help"}));
    for (const basMisc::TopMenu& top : basMisc::MainMenus()) {
        QMenu* m = w.menu(top.name);
        ASSERT_NE(m, nullptr) << top.name;
        // Collected in table order and compared whole, so an item that is missing, extra or out of
        // place fails the test.
        QStringList want;
        for (const auto& c : basMisc::MenuCommands())
            if (qstrcmp(c.menu, top.name) == 0) {
                want << QString::fromUtf8(c.caption);
                QAction* a = w.menuItem(c.item);
                ASSERT_NE(a, nullptr) << c.item;
                EXPECT_EQ(a->isEnabled(), c.enabled) << c.item;
                EXPECT_TRUE(a->shortcut().isEmpty()) << c.item;   // access keys only
            }
        // The Window menu also lists the open windows below its own items (none yet).
        EXPECT_EQ(actionTexts(m), want) << top.name;
    }
    // A fixed count notices rows added to or lost from the table, which the loop above would
    // accept as they come.
    EXPECT_EQ(basMisc::MenuCommands().size(), 42u);
    // Only the two View items carry a check mark; the button bar's is ticked at start.
    for (const auto& c : basMisc::MenuCommands()) {
        const bool view = QString(c.item).startsWith("mnuWindowView");
        EXPECT_EQ(w.menuItem(c.item)->isCheckable(), view) << c.item;
    }
}

TEST_F(Commands, PopupMenusAsTheTableGivesThem) {
    frmMain& w = *frame.w;
    // Must stand in the same order as PopupMenus(), because the loop pairs the two by position
    // through n.
    QMenu* named[] = {w.mnuCTXDatabases, w.mnuCTXExporters, w.mnuCTXReportManager, w.mnuCTXFunctions,
                      w.mnuCTXGroups,    w.mnuCTXIndexes,   w.mnuCTXLanguages,     w.mnuCTXSequences,
                      w.mnuCTXTables,    w.mnuCTXTriggers,  w.mnuCTXUsers,         w.mnuCTXViews};
    // An ASSERT, since named has 12 entries and a longer table would make the loop read past its
    // end.
    ASSERT_EQ(basMisc::PopupMenus().size(), 12u);
    int n = 0, items = 0;
    for (const basMisc::TopMenu& top : basMisc::PopupMenus()) {
        QMenu* m = named[n++];
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->objectName(), top.name);
        EXPECT_EQ(m->title(), top.caption);
        EXPECT_FALSE(w.menuBar()->actions().contains(m->menuAction())) << top.name;   // never in the bar
        QStringList want;
        for (const auto& c : basMisc::PopupCommands())
            if (qstrcmp(c.popup, top.name) == 0) {
                want << QString::fromUtf8(c.caption);
                // Rows without a handler count for the caption list but have no item to look up.
                if (!c.handler) continue;
                ++items;
                QAction* a = m->findChild<QAction*>(c.item);
                ASSERT_NE(a, nullptr) << c.item;
                // An item is enabled exactly when its row has a call, the target window's handler.
                EXPECT_EQ(a->isEnabled(), bool(c.call)) << c.item;
            }
        EXPECT_EQ(actionTexts(m), want) << top.name;
    }
    EXPECT_EQ(items, 52);
}

// Calls the handlers directly through their member pointers, past the menu items, so rows whose
// item is disabled are covered too.
TEST_F(Commands, EveryPopupItemHandlerDispatchesItsOwnRow) {
    frmMain& w = *frame.w;
    for (const auto& c : basMisc::PopupCommands()) {
        if (!c.handler) continue;
        dispatched.clear();
        (w.*(c.handler))();
        // A handler wired to a neighbour's row would report that row's name here.
        EXPECT_EQ(dispatched, QStringList({c.item})) << c.item;
    }
}

TEST_F(Commands, EveryEnabledPopupItemReachesItsWindowsHandler) {
    frmMain& w = *frame.w;
    for (const auto& c : basMisc::PopupCommands()) {
        if (!c.handler || !c.call) continue;
        dispatched.clear();
        // Looked up inside its own popup, so an item of the same name elsewhere cannot stand in
        // for it.
        w.menu(c.popup)->findChild<QAction*>(c.item)->trigger();
        EXPECT_EQ(dispatched, QStringList({c.item})) << c.item;
        // Closes whatever the handler opened, so the next row does not find a window left over
        // from this one.
        forms::UnloadAll();
    }
    // A disabled item does nothing when chosen.
    dispatched.clear();
    // QAction::trigger() does nothing on a disabled action, so no dispatch may be noted.
    for (const auto& c : basMisc::PopupCommands())
        if (c.handler && !c.call) w.menu(c.popup)->findChild<QAction*>(c.item)->trigger();
    EXPECT_TRUE(dispatched.isEmpty());
}

TEST_F(Commands, EveryEnabledMenuItemReachesItsHandler) {
    frmMain& w = *frame.w;
    QString modalSeen;
    auto lastPrompt = [&] { return answers.messages.empty() ? QString() : answers.messages.back().prompt; };
    // What each enabled item visibly does; rows enabled later need an entry here.
    std::map<QString, std::function<void()>> effect = {
        {"mnuFileExit", [&] { EXPECT_FALSE(w.isVisible()); }},
        {"mnuSelectdb", [&] { EXPECT_TRUE(lastPrompt().startsWith("Selecting a new database will close")); }},
        {"mnuFileChangePassword", [&] { EXPECT_NE(forms::FindByName("frmPassword"), nullptr); }},
        {"mnuFileOptions", [&] { EXPECT_NE(forms::FindByName("frmOptions"), nullptr); }},
        {"mnuToolsSQL", [&] {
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
             // Analyze asks the same question as Vacuum, so both are known by the same prompt.
             ASSERT_FALSE(answers.messages.empty());
             EXPECT_TRUE(answers.messages.back().prompt.startsWith("WARNING: Database vacuuming"));
         }},
        {"mnuUtilitiesDatasources", [&] {
             EXPECT_TRUE(basMisc::LogViewText().contains("Executing: Opening the ODBC Datasource Manager..."));
         }},
        {"mnuWindowViewBB", [&] { EXPECT_FALSE(w.picSideBar->isVisible()); }},
        {"mnuWindowViewSQLPane", [&] { EXPECT_FALSE(w.picSQLPane->isVisible()); }},
        {"mnuWindowCascade", [&] {
             // A cascade has to shift the windows against each other; equal positions would mean
             // nothing was arranged.
             const auto subs = w.mdiArea->subWindowList();
             EXPECT_NE(subs[0]->pos(), subs[1]->pos());
         }},
        {"mnuWindowTileHorizontal", [&] {
             int heights = 0;
             for (auto* s : w.mdiArea->subWindowList()) {
                 EXPECT_EQ(s->width(), w.mdiArea->viewport()->width());
                 heights += s->height();
             }
             // The heights must add up to the viewport's; the 4 pixels allow for what is lost when
             // it does not divide evenly among the windows.
             EXPECT_NEAR(heights, w.mdiArea->viewport()->height(), 4);
         }},
        {"mnuWindowTileVertical", [&] {
             int widths = 0;
             for (auto* s : w.mdiArea->subWindowList()) {
                 EXPECT_EQ(s->height(), w.mdiArea->viewport()->height());
                 widths += s->width();
             }
             EXPECT_NEAR(widths, w.mdiArea->viewport()->width(), 4);
         }},
        {"mnuWindowArrangeIcons", [&] {
             const auto subs = w.mdiArea->subWindowList();
             // bottom() is y + height - 1, hence the + 1: the minimized window must rest on the
             // lower edge of the viewport.
             EXPECT_EQ(subs[0]->geometry().bottom() + 1, w.mdiArea->viewport()->height());
         }},
    };
    // The arranging commands need at least two windows, as their checks read subs[0] and subs[1].
    openTwoChildren();
    std::vector<const basMisc::MenuCommand*> rows;
    for (const auto& c : basMisc::MenuCommands())
        if (c.handler && c.enabled && QString(c.item) != "mnuFileExit") rows.push_back(&c);
    rows.push_back(basMisc::FindMenuCommand("mnuFileExit"));   // last: it closes the window
    for (const basMisc::MenuCommand* c : rows) {
        SCOPED_TRACE(c->item);
        // Queued for each row, so an item that asks a question gets No and does not go on to
        // change the database.
        answers.answers.push_back(ui::vbNo);
        // Arranging icons moves minimized windows, so one is minimized just before that command
        // runs.
        if (QString(c->item) == "mnuWindowArrangeIcons") w.mdiArea->subWindowList()[0]->showMinimized();
        // A modal box is closed as soon as it shows.
        QTimer::singleShot(0, [&] {
            // The timer has to be set before trigger(), which does not return while a modal box is
            // open; the box's own event loop then fires it. With no box open it does nothing.
            if (QWidget* m = QApplication::activeModalWidget()) {
                modalSeen = m->objectName();
                m->close();
            }
        });
        dispatched.clear();
        w.menuItem(c->item)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(dispatched, QStringList({c->item}));
        // Without this check effect[] would add an empty function for an unknown item, and calling
        // it would throw instead of naming the item.
        ASSERT_TRUE(effect.count(c->item)) << "no check for " << c->item;
        effect[c->item]();
        // Items that ask nothing leave their No in the queue; it is dropped so that answers do not
        // pile up from row to row.
        answers.answers.clear();
    }
    // Disabled items reach nothing.
    dispatched.clear();
    for (const auto& c : basMisc::MenuCommands())
        if (c.handler && !c.enabled) w.menuItem(c.item)->trigger();
    EXPECT_TRUE(dispatched.isEmpty());
}

TEST_F(Commands, SideBarCallsTheMenuHandlersAndShowsHoverTexts) {
    frmMain& w = *frame.w;
    ASSERT_EQ(basMisc::SideBarCommands().size(), 23u);
    for (const auto& c : basMisc::SideBarCommands()) {
        SCOPED_TRACE(c.item);
        const basMisc::MenuCommand* m = basMisc::FindMenuCommand(c.menuItem);
        ASSERT_NE(m, nullptr);
        // A side bar item has no enabled state of its own in the table; it takes that of the menu
        // item it stands for.
        EXPECT_EQ(w.sbMain->ItemEnabled(c.item), m->enabled);
        EXPECT_TRUE(w.sbMain->ImageKeys().contains(c.iconKey));
        w.sbMain_FolderItemHiLite(c.item);
        EXPECT_EQ(w.sbMain->ToolTipText(), c.hover);
        if (!m->enabled) continue;
        answers.answers.push_back(ui::vbNo);
        dispatched.clear();
        w.sbMain_FolderItemClick(c.item);
        // The name noted is the menu item's, not the side bar's, which shows that the click went
        // through the menu's handler.
        EXPECT_EQ(dispatched, QStringList({c.menuItem}));
    }
    // "Analyze" uses the vacuum picture and asks the vacuum question.
    EXPECT_EQ(QString(basMisc::SideBarCommands()[10].iconKey), "Vacuum");
    // Names are compared exactly; a name of none leaves the tooltip and does nothing.
    w.sbMain_FolderItemHiLite("Analyze");
    dispatched.clear();
    w.sbMain_FolderItemHiLite("analyze");
    w.sbMain_FolderItemClick("analyze");
    w.sbMain_FolderItemClick("Nothing");
    // Still the text set by "Analyze", so the unknown name "analyze" did not clear it.
    EXPECT_EQ(w.sbMain->ToolTipText(), "Vacuum and Analyze the database.");
    EXPECT_TRUE(dispatched.isEmpty());
}

TEST_F(Commands, PopupOnTheRightButtonsReleaseOnly) {
    frmMain& w = *frame.w;
    QListWidget list;
    list.addItem("a");
    list.resize(200, 200);
    list.show();
    basMisc::PopupOnRightButtonUp(&list, w.mnuCTXTables);
    // Sent to the viewport, because that is the part of a list widget that receives the mouse.
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(list.viewport(), Qt::MiddleButton, {}, QPoint(10, 10));
    EXPECT_FALSE(w.mnuCTXTables->isVisible());
    QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(w.mnuCTXTables->isVisible());
    // The popup opens where the button was released, converted from the viewport's coordinates to
    // the screen's.
    EXPECT_EQ(w.mnuCTXTables->pos(), list.viewport()->mapToGlobal(QPoint(10, 10)));
    // An open popup grabs the mouse, so it is closed before the list goes away.
    w.mnuCTXTables->hide();
}

TEST_F(Commands, WindowMenuListsTheOpenWindows) {
    frmMain& w = *frame.w;
    const auto children = openTwoChildren();
    // The menu is not opened on screen here, so the signal that comes before showing it is sent by
    // hand.
    emit w.mnuWindow->aboutToShow();
    QStringList texts = actionTexts(w.mnuWindow);
    // The menu's own items take places 0 to 6; the separator is at 7 and the windows follow from
    // 8, numbered in the order they were opened.
    EXPECT_EQ(texts.mid(7), QStringList({"-", "&1 One", "&2 Two"}));
    // Place 8 is "&1 One". The second window was opened last, so a change of the active window can
    // be seen.
    w.mnuWindow->actions().at(8)->trigger();
    EXPECT_EQ(w.mdiArea->activeSubWindow()->widget(), children[0]);
    forms::Unload(children[1]);
    QApplication::processEvents();
    // Read without sending aboutToShow again, so the list has to drop a closed window by itself.
    EXPECT_EQ(actionTexts(w.mnuWindow).mid(7), QStringList({"-", "&1 One"}));
}
