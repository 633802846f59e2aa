// The side-bar control: folders and items by key, pictures from its image list, click and
// hover events naming the item, dimmed items raising no click, and one tooltip for the control.
#include "platform/sidebar/SideBar.h"
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Filling the whole 32 by 32 pixmap with one colour lets a test identify the picture from a single
// pixel.
QIcon swatch(Qt::GlobalColor c) {
    QPixmap pm(32, 32);
    pm.fill(c);
    return QIcon(pm);
}

// Images are registered before the items that name them by key, and the two folders share "Blue".
// The bar is then sized, shown and its pending events processed, because the mouse tests need item
// rectangles from a finished layout.
struct Bar : ::testing::Test {
    sidebar::SideBar bar;
    void SetUp() override {
        bar.SetImage("Red", swatch(Qt::red));
        bar.SetImage("Blue", swatch(Qt::blue));
        bar.AddFolder("Schema", "Schema");
        bar.AddFolder("Tools", "Tools");
        bar.Folders("Schema")->AddItem("Tables", "Tables", "Red");
        bar.Folders("Schema")->AddItem("Views", "Views", "Blue");
        bar.Folders("Tools")->AddItem("SQL", "SQL", "Blue");
        bar.resize(120, 400);
        bar.show();
        QApplication::processEvents();
    }
    // The point is in the coordinates of the list's viewport, so events must be sent to
    // view()->viewport() and not to the bar. The key must exist: Item() gives null for an unknown
    // one, and the result is dereferenced unchecked.
    QPoint centre(const QString& key) {
        QListWidgetItem* it = bar.Item(key);
        return it->listWidget()->visualItemRect(it).center();
    }
};
} // namespace

TEST_F(Bar, FoldersAndItemsByKey) {
    EXPECT_EQ(bar.FolderKeys(), QStringList({"Schema", "Tools"}));
    EXPECT_EQ(bar.Folders("Schema")->ItemKeys(), QStringList({"Tables", "Views"}));
    EXPECT_EQ(bar.Folders("Tools")->Caption(), "Tools");
    EXPECT_EQ(bar.Folders("Nowhere"), nullptr);
    EXPECT_EQ(bar.Item("Missing"), nullptr);
    EXPECT_EQ(bar.ImageKeys(), QStringList({"Red", "Blue"}));
    // The item's picture is the image list's.
    const QImage got = bar.Item("Tables")->icon().pixmap(32, 32).toImage();
    // Pixel (16, 16) lies in the middle of the 32 by 32 image, away from its edges.
    EXPECT_EQ(QColor(got.pixel(16, 16)), QColor(Qt::red));
    bar.OpenFolder("Tools");
    EXPECT_EQ(bar.OpenFolderKey(), "Tools");
}

TEST_F(Bar, ClickAndHoverNameTheItem) {
    QSignalSpy clicks(&bar, &sidebar::SideBar::FolderItemClick);
    QSignalSpy hovers(&bar, &sidebar::SideBar::FolderItemHiLite);
    QListWidget* view = bar.Folders("Schema")->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre("Views"));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), "Views");

    // The event carries no button, which makes it a plain hover, and sendEvent delivers it before
    // returning, so the spy can be read at once.
    QMouseEvent move(QEvent::MouseMove, centre("Tables"), view->viewport()->mapToGlobal(centre("Tables")),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    // More than one hover signal is accepted; the last one has to name the item under the pointer.
    ASSERT_GE(hovers.count(), 1);
    EXPECT_EQ(hovers.last().at(0).toString(), "Tables");
}

TEST_F(Bar, DimmedItemRaisesNoClick) {
    QSignalSpy clicks(&bar, &sidebar::SideBar::FolderItemClick);
    bar.SetItemEnabled("Views", false);
    EXPECT_FALSE(bar.ItemEnabled("Views"));
    EXPECT_TRUE(bar.ItemEnabled("Tables"));
    QTest::mouseClick(bar.Folders("Schema")->view()->viewport(), Qt::LeftButton, {}, centre("Views"));
    EXPECT_EQ(clicks.count(), 0);
    // Clicking the same point after enabling the item proves that the earlier count of zero came
    // from the dimming and not from a click that missed.
    bar.SetItemEnabled("Views", true);
    QTest::mouseClick(bar.Folders("Schema")->view()->viewport(), Qt::LeftButton, {}, centre("Views"));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(Bar, OneTooltipForTheWholeControl) {
    bar.SetToolTipText("Open the Table browser.");
    EXPECT_EQ(bar.ToolTipText(), "Open the Table browser.");
    EXPECT_EQ(bar.Folders("Schema")->view()->toolTip(), "Open the Table browser.");
    EXPECT_EQ(bar.Folders("Tools")->view()->toolTip(), "Open the Table browser.");
    // A folder added later carries it too.
    bar.AddFolder("Later", "Later");
    EXPECT_EQ(bar.Folders("Later")->view()->toolTip(), "Open the Table browser.");
}
