// The Window menu's list of open child windows: rebuilt from the open-windows list below the
// menu's own items, the active window ticked, choosing an entry bringing that window forward;
// and a window opened twice by its default instance is one window brought to the front.
#include "platform/forms/Forms.h"
#include "platform/forms/WindowList.h"
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {
// Opens two small titled windows in an MDI area and checks how the forms layer mirrors them in a
// menu. The fixture registers the area and a change listener that rebuilds the list, so most
// expectations read the menu after a window has been shown, renamed or unloaded. Menu positions
// matter: with both windows open, 0 and 1 are the menu's own items, 2 is the separator, and 3 and
// 4 are Alpha and Beta.
class frmAlpha : public QWidget {
    Q_OBJECT
public:
    frmAlpha() { setObjectName("frmAlpha"); setWindowTitle("Alpha"); }
};
class frmBeta : public QWidget {
    Q_OBJECT
public:
    frmBeta() { setObjectName("frmBeta"); setWindowTitle("Beta"); }
};

struct WindowList : ::testing::Test {
    QMainWindow frame;
    // The frame takes ownership in setCentralWidget and deletes the area with itself.
    QMdiArea* area = new QMdiArea;
    QMenu menu;
    void SetUp() override {
        frame.setCentralWidget(area);
        frame.resize(800, 600);
        frame.show();
        forms::setMdiArea(area);
        menu.addAction("&Cascade");
        menu.addAction("&Arrange Icons");
        forms::setChangeListener([this] { forms::RebuildWindowList(&menu); });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is cleared first and the unloading below no
        // longer touches the menu.
        forms::setChangeListener({});
        forms::UnloadAll();
        QApplication::processEvents();
        forms::setMdiArea(nullptr);
    }
    QStringList texts() const {
        QStringList out;
        // Separators carry no useful text, so they appear as "-" and their place can be compared
        // too.
        for (QAction* a : menu.actions()) out << (a->isSeparator() ? "-" : a->text());
        return out;
    }
};
} // namespace

TEST_F(WindowList, ListFollowsTheOpenWindows) {
    EXPECT_EQ(texts(), QStringList({"&Cascade", "&Arrange Icons"}));
    auto* a = forms::DefaultInstance<frmAlpha>();
    forms::Show(a);
    auto* b = forms::DefaultInstance<frmBeta>();
    forms::Show(b);
    forms::RebuildWindowList(&menu);
    EXPECT_EQ(texts(), QStringList({"&Cascade", "&Arrange Icons", "-", "&1 Alpha", "&2 Beta"}));
    EXPECT_TRUE(menu.actions().last()->isChecked());     // Beta is active
    EXPECT_FALSE(menu.actions().at(3)->isChecked());

    // No explicit rebuild follows, so the new title has to reach the menu by itself.
    b->setWindowTitle("Beta (Edited)");
    EXPECT_EQ(texts().last(), "&2 Beta (Edited)");

    forms::Unload(a);
    QApplication::processEvents();
    // Numbers follow the list position, not the window: Beta moves from 2 to 1 when Alpha goes.
    EXPECT_EQ(texts(), QStringList({"&Cascade", "&Arrange Icons", "-", "&1 Beta (Edited)"}));
    forms::Unload(b);
    QApplication::processEvents();
    // The separator goes with the last entry.
    EXPECT_EQ(texts(), QStringList({"&Cascade", "&Arrange Icons"}));
}

TEST_F(WindowList, ChoosingAnEntryBringsItsWindowForward) {
    auto* a = forms::DefaultInstance<frmAlpha>();
    forms::Show(a);
    auto* b = forms::DefaultInstance<frmBeta>();
    forms::Show(b);
    forms::RebuildWindowList(&menu);
    // Beta must be in front first, or the trigger below would prove nothing.
    ASSERT_EQ(area->activeSubWindow()->widget(), b);
    menu.actions().at(3)->trigger();   // "&1 Alpha"
    EXPECT_EQ(area->activeSubWindow()->widget(), a);
}

TEST_F(WindowList, OpenedTwiceIsOneWindowBroughtToTheFront) {
    bool created = false;
    auto* a = forms::DefaultInstance<frmAlpha>(&created);
    EXPECT_TRUE(created);
    forms::Show(a);
    forms::Show(forms::DefaultInstance<frmBeta>());
    // The form's parent is its MDI subwindow, and that is what gets minimized.
    a->parentWidget()->showMinimized();
    // No Show follows: asking for the instance again must by itself restore and activate the
    // window.
    auto* again = forms::DefaultInstance<frmAlpha>(&created);
    EXPECT_FALSE(created);
    EXPECT_EQ(again, a);
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(area->activeSubWindow()->widget(), a);
    EXPECT_FALSE(a->parentWidget()->isMinimized());
    EXPECT_EQ(forms::ChildWindows().size(), 2);
}

#include "test_window_list.moc"
