// The list selector's properties: change notifications to the host, saving to and restoring from the host window's property store, the ambient font, colours, sizing and the events of its surface.
#include "SelectorTestKit.h"
#include "controls/selector/PropertyBag.h"
#include "controls/selector/SystemColor.h"
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(SelectorProperties, EveryAssignmentTellsTheHostUnderItsName) {
    RecordingHost host;
    Kx_AdoSelector s(nullptr, &host);
    s.setConnect(QStringLiteral("DSN=x"));
    s.setSQL(QStringLiteral("SELECT 1, 2"));
    s.setSelectorType(lstSelector);
    s.setDisplayList(QStringLiteral("A;"));
    s.setIndexList(QStringLiteral("1;"));
    s.setForeColor(0x0000FFu);
    s.setBackColor(pickwen::vbButtonFace);
    s.setEnabled(false);
    s.setLocked(true);
    s.setFont(QFont(QStringLiteral("Sans"), 15));
    EXPECT_EQ(host.changes, (QStringList{"Connect", "SQL", "SelectorType", "DisplayList", "IndexList", "ForeColor",
                                         "BackColor", "Enabled", "Locked", "Font"}));
    EXPECT_TRUE(host.asked.isEmpty());   // only Text and Caption ask first
    EXPECT_FALSE(s.Enabled());
    EXPECT_FALSE(s.list()->isEnabled());
    EXPECT_TRUE(s.isEnabled());          // the control's own surface stays enabled
    EXPECT_EQ(s.list()->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(s.ForeColor(), 0x0000FFu);
    EXPECT_EQ(s.BackColor(), pickwen::vbButtonFace);

    // A colour the list cannot show is refused and the error reaches the caller.
    host.changes.clear();
    EXPECT_THROW(s.setBackColor(0x80000100u), platform::Error);
    EXPECT_THROW(s.setForeColor(0x05000000u), platform::Error);
    EXPECT_EQ(s.BackColor(), pickwen::vbButtonFace);
    EXPECT_TRUE(host.changes.isEmpty());
}

TEST(SelectorProperties, SavedPropertiesComeBackWithoutNotificationsOrSelection) {
    RecordingHost host;
    PropertyBag bag;
    {
        Kx_AdoSelector s(nullptr, &host);
        s.setSelectorType(lstSelector);
        s.setDisplayList(QStringLiteral("Yes;No;"));
        s.setIndexList(QStringLiteral("Y;N;"));
        s.setSQL(QStringLiteral("SELECT lanname, lanname FROM pg_language"));
        s.setConnect(QStringLiteral("DSN=demo;UID=admin;PWD=s3cret"));
        s.setBackColor(0x00C0FFEEu);
        s.setLocked(true);
        s.setFont(QFont(QStringLiteral("Sans"), 8));
        s.LoadList();
        s.SelectItem(QStringLiteral("N"));
        s.WriteProperties(bag);
    }
    // In the saved order, values equal to their defaults left out, no password in the store.
    EXPECT_EQ(bag.names(), (QStringList{"Font", "Connect", "SQL", "BackColor", "Locked", "SelectorType",
                                        "DisplayList", "IndexList", "Text", "Caption"}));
    EXPECT_EQ(bag.ReadProperty("Connect").toString(), QStringLiteral("DSN=demo;UID=admin"));
    EXPECT_EQ(bag.ReadProperty("BackColor").toUInt(), 0x00C0FFEEu);

    host.changes.clear();
    Kx_AdoSelector r(nullptr, &host);
    ItemLog log{r};
    r.ReadProperties(bag);
    EXPECT_EQ(host.changes, QStringList{QStringLiteral("Font")});   // the font alone goes through its setter
    EXPECT_EQ(r.Font().family(), QStringLiteral("Sans"));
    EXPECT_EQ(r.Font().pointSize(), 8);
    EXPECT_EQ(r.SelectorType(), lstSelector);
    EXPECT_EQ(r.DisplayList(), QStringLiteral("Yes;No;"));
    EXPECT_EQ(r.IndexList(), QStringLiteral("Y;N;"));
    EXPECT_EQ(r.SQL(), QStringLiteral("SELECT lanname, lanname FROM pg_language"));
    EXPECT_EQ(r.BackColor(), 0x00C0FFEEu);
    EXPECT_EQ(r.list()->palette().color(QPalette::Base), QColor(0xEE, 0xFF, 0xC0));
    EXPECT_TRUE(r.Locked());
    // Text and Caption are back, yet nothing is selected until the host loads the list.
    EXPECT_EQ(r.Text(), QStringLiteral("N"));
    EXPECT_EQ(r.Caption(), QStringLiteral("No"));
    EXPECT_EQ(r.ListIndex(), QString());
    EXPECT_EQ(r.ListCount(), 0);
    EXPECT_TRUE(log.events.isEmpty());
    r.LoadList();
    r.setText(QStringLiteral("Y"));
    EXPECT_EQ(log.events, QStringList{QStringLiteral("Y|Yes")});
}

TEST(SelectorProperties, EmptyStoreGivesANewSelectorInTheAmbientFont) {
    RecordingHost host;
    Kx_AdoSelector s(nullptr, &host);
    s.setSelectorType(lstSelector);
    s.setText(QStringLiteral("x"));
    s.ReadProperties(PropertyBag());
    EXPECT_EQ(s.SelectorType(), dbSelector);
    EXPECT_EQ(s.Text(), QString());
    EXPECT_EQ(s.Connect(), QString());
    EXPECT_EQ(s.ForeColor(), pickwen::vbWindowText);
    EXPECT_EQ(s.BackColor(), pickwen::vbWindowBackground);
    EXPECT_EQ(s.list()->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    EXPECT_TRUE(s.Enabled());
    EXPECT_FALSE(s.Locked());
    EXPECT_EQ(s.BackStyle(), 1);
    EXPECT_EQ(s.BorderStyle(), 0);
    EXPECT_EQ(s.Font(), host.ambient);

    // Saved again, a store holds nothing: every value is its default.
    PropertyBag again;
    s.WriteProperties(again);
    EXPECT_TRUE(again.names().isEmpty());

    // A saved "Text" of x comes back with nothing selected.
    PropertyBag withText;
    withText.WriteProperty(QStringLiteral("Text"), QStringLiteral("x"), QString());
    s.ReadProperties(withText);
    EXPECT_EQ(s.Text(), QStringLiteral("x"));
    EXPECT_EQ(s.ListIndex(), QString());
}

TEST(SelectorProperties, ResizingKeepsTheListAsWideAndTheControlAsHighAsTheList) {
    QWidget window;
    Kx_AdoSelector s(&window);
    window.show();
    EXPECT_EQ(s.width(), 4800 / 15);
    const int listHeight = s.list()->height();
    EXPECT_EQ(s.height(), listHeight);
    s.resize(2000 / 15, 1000 / 15);
    EXPECT_EQ(s.list()->width(), 2000 / 15);
    EXPECT_EQ(s.height(), s.list()->height());
    EXPECT_EQ(s.height(), listHeight);
    // A bigger font makes the list, and so the control, taller.
    s.setFont(QFont(QStringLiteral("Sans"), 30));
    EXPECT_GT(s.height(), listHeight);
    EXPECT_EQ(s.height(), s.list()->height());
}

TEST(SelectorProperties, InputToTheListRaisesNoSurfaceEvents) {
    Kx_AdoSelector s;
    loadFixed(s, QStringLiteral("No;Yes;"), QStringLiteral("0;1;"));
    ItemLog log{s};
    QStringList surface;
    QObject::connect(&s, &Kx_AdoSelector::Click, [&] { surface << "Click"; });
    QObject::connect(&s, &Kx_AdoSelector::MouseDown, [&] { surface << "MouseDown"; });
    QObject::connect(&s, &Kx_AdoSelector::MouseUp, [&] { surface << "MouseUp"; });
    QObject::connect(&s, &Kx_AdoSelector::KeyDown, [&] { surface << "KeyDown"; });
    QObject::connect(&s, &Kx_AdoSelector::KeyPress, [&] { surface << "KeyPress"; });
    s.show();
    s.list()->setFocus();
    QTest::mouseClick(s.list(), Qt::LeftButton);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QTest::keyClick(s.list(), Qt::Key_Down);
    QTest::keyClick(s.list(), Qt::Key_Q);   // a key the list does not use
    EXPECT_TRUE(surface.isEmpty()) << surface.join(',').toStdString();
    EXPECT_FALSE(log.events.isEmpty());
}

} // namespace
