// Selecting and removing entries of the list selector, and ItemSelected: raised synchronously on every move to another entry, by code or by the user, in pick order and re-entrantly.
#include "SelectorTestKit.h"
#include <QComboBox>
#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct NoYes : ::testing::Test {
    Kx_AdoSelector s;
    ItemLog log{s};
    void SetUp() override { loadFixed(s, QStringLiteral("No;Yes;"), QStringLiteral("0;1;")); }
};

TEST_F(NoYes, SelectItemByNumberSelectsAndRaisesBeforeReturning) {
    EXPECT_EQ(s.SelectItem(1), 1);
    EXPECT_EQ(log.events, QStringList{QStringLiteral("1|Yes")});
    EXPECT_EQ(log.textAtEvent, QStringList{QStringLiteral("1")});   // Text already holds the key
    EXPECT_EQ(s.Text(), QStringLiteral("1"));
    EXPECT_EQ(s.Caption(), QStringLiteral("Yes"));
    EXPECT_EQ(s.ListIndex(), QStringLiteral("1"));
    EXPECT_EQ(s.list()->currentIndex(), 1);

    // Selecting the entry already selected raises nothing.
    s.SelectItem(QStringLiteral("1"));
    s.setText(QStringLiteral("1"));
    s.SelectItemText(QStringLiteral("Yes"));
    EXPECT_EQ(log.events.size(), 1);

    s.setCaption(QStringLiteral("No"));
    EXPECT_EQ(log.events.last(), QStringLiteral("0|No"));
    EXPECT_EQ(s.Text(), QStringLiteral("0"));
}

TEST_F(NoYes, UnknownKeyOrNullClearsTheSelectionWithoutAnEvent) {
    const std::vector<std::function<void()>> misses = {
        [&] { s.SelectItem(QStringLiteral("2")); },
        [&] { s.SelectItem(QVariant()); },                   // Null equals no entry
        [&] { s.SelectItemText(QStringLiteral("yes")); },    // case counts
        [&] { s.setText(QStringLiteral(" 1")); },
        [&] { s.setCaption(QString()); },
    };
    for (size_t i = 0; i < misses.size(); ++i) {
        SCOPED_TRACE(i);
        s.SelectItem(1);
        log.events.clear();
        misses[i]();
        EXPECT_EQ(s.Text(), QString());
        EXPECT_EQ(s.Caption(), QString());
        EXPECT_EQ(s.ListIndex(), QString());
        EXPECT_EQ(s.list()->currentIndex(), -1);
        EXPECT_TRUE(log.events.isEmpty());
    }
    // SelectItemKey at ListCount clears too; -1 clears; below -1 changes nothing.
    s.SelectItemKey(1);
    s.SelectItemKey(s.ListCount());
    EXPECT_EQ(s.list()->currentIndex(), -1);
    EXPECT_EQ(s.Text(), QString());
    s.SelectItemKey(0);
    s.SelectItemKey(-1);
    EXPECT_EQ(s.list()->currentIndex(), -1);
    ReportCapture capture;
    s.SelectItemKey(1);
    EXPECT_EQ(s.SelectItemKey(-2), 1);
    EXPECT_EQ(s.Text(), QStringLiteral("1"));
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].where, QStringLiteral("Kx_AdoSelector, SelectItemKey"));
}

TEST_F(NoYes, UserPickRaisesItemSelectedOnly) {
    int clicks = 0;
    QObject::connect(&s, &Kx_AdoSelector::Click, [&] { ++clicks; });
    QObject::connect(&s, &Kx_AdoSelector::MouseDown, [&] { ++clicks; });
    QObject::connect(&s, &Kx_AdoSelector::KeyDown, [&] { ++clicks; });
    s.show();
    QTest::mouseClick(s.list(), Qt::LeftButton);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    s.SelectItemKey(0);
    log.events.clear();
    QTest::keyClick(s.list(), Qt::Key_Down);   // the user moves to the next entry
    EXPECT_EQ(log.events, QStringList{QStringLiteral("1|Yes")});
    EXPECT_EQ(s.Text(), QStringLiteral("1"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(NoYes, LockedListRefusesTheUserButNotTheCode) {
    s.setLocked(true);
    s.SelectItemKey(0);
    QTest::keyClick(s.list(), Qt::Key_Down);
    EXPECT_EQ(s.Text(), QStringLiteral("0"));
    s.SelectItem(1);
    EXPECT_EQ(s.Text(), QStringLiteral("1"));
}

TEST_F(NoYes, LoadListKeepsTextAndCaptionButSelectsNothing) {
    s.SelectItem(1);
    log.events.clear();
    s.LoadList();
    EXPECT_EQ(s.Text(), QStringLiteral("1"));
    EXPECT_EQ(s.Caption(), QStringLiteral("Yes"));
    EXPECT_EQ(s.ListIndex(), QString());
    EXPECT_EQ(s.list()->currentIndex(), -1);
    EXPECT_TRUE(log.events.isEmpty());
}

TEST(SelectorDuplicates, FirstEntryWithTheKeyWinsAndThePickRunsForIt) {
    Kx_AdoSelector s;
    ItemLog log{s};
    loadFixed(s, QStringLiteral("Alpha;Beta;Gamma;"), QStringLiteral("k;k;g;"));
    s.setText(QStringLiteral("k"));
    EXPECT_EQ(s.list()->currentIndex(), 0);
    EXPECT_EQ(log.events, QStringList{QStringLiteral("k|Alpha")});

    // A user's pick of the second "k" ends on the first: the inner pick raises first, then the outer.
    s.SelectItem(QStringLiteral("g"));
    log.events.clear();
    s.list()->setCurrentIndex(1);
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("k|Alpha"), QStringLiteral("k|Alpha")}));
    EXPECT_EQ(s.list()->currentIndex(), 0);
    EXPECT_EQ(s.Caption(), QStringLiteral("Alpha"));

    // Selecting the second by its text ends on the first too, and Text/Caption say so.
    s.SelectItem(QStringLiteral("g"));
    s.SelectItemText(QStringLiteral("Beta"));
    EXPECT_EQ(s.list()->currentIndex(), 0);
    EXPECT_EQ(s.Caption(), QStringLiteral("Alpha"));
}

TEST(SelectorReentrancy, HandlerThatSelectsAgainRunsAgainAndItsChoiceStands) {
    Kx_AdoSelector s;
    loadFixed(s, QStringLiteral("Primary Key;Unique;Check;Foreign Key;"),
              QStringLiteral("Primary Key;Unique;Check;Foreign Key;"));
    QStringList order;
    QObject::connect(&s, &Kx_AdoSelector::ItemSelected, [&](const QString& item, const QString&) {
        order << QStringLiteral("enter ") + item;
        if (item == QStringLiteral("Check")) s.SelectItem(QStringLiteral("Unique"));   // redirect once
        order << QStringLiteral("leave ") + item + QStringLiteral(" text=") + s.Text();
    });
    EXPECT_EQ(s.SelectItem(QStringLiteral("Check")), 1);
    order << QStringLiteral("returned");
    EXPECT_EQ(order, (QStringList{QStringLiteral("enter Check"), QStringLiteral("enter Unique"),
                                  QStringLiteral("leave Unique text=Unique"),
                                  QStringLiteral("leave Check text=Unique"), QStringLiteral("returned")}));
    // What the handler chose is what the control reports afterwards.
    EXPECT_EQ(s.list()->currentIndex(), 1);
    EXPECT_EQ(s.Text(), QStringLiteral("Unique"));
    EXPECT_EQ(s.Caption(), QStringLiteral("Unique"));
    EXPECT_EQ(s.ListIndex(), QStringLiteral("Unique"));
}

TEST(SelectorPermission, RefusedTextOrCaptionStopsTheLetButNotSelectItem) {
    RecordingHost host;
    Kx_AdoSelector s(nullptr, &host);
    ItemLog log{s};
    loadFixed(s, QStringLiteral("No;Yes;"), QStringLiteral("0;1;"));
    host.changes.clear();

    host.refused = {QStringLiteral("Caption")};
    s.setText(QStringLiteral("1"));
    EXPECT_EQ(s.Text(), QString());
    EXPECT_EQ(s.list()->currentIndex(), -1);
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_TRUE(host.changes.isEmpty());

    // SelectItem asks nobody; its pick writes Text, which is refused, yet the event comes.
    s.SelectItem(1);
    EXPECT_EQ(s.list()->currentIndex(), 1);
    EXPECT_EQ(log.events, QStringList{QStringLiteral("1|Yes")});

    host.refused.clear();
    host.asked.clear();
    s.setCaption(QStringLiteral("No"));
    EXPECT_EQ(host.asked.mid(0, 2), (QStringList{QStringLiteral("Text"), QStringLiteral("Caption")}));
    EXPECT_EQ(host.changes.mid(host.changes.size() - 2),
              (QStringList{QStringLiteral("Text"), QStringLiteral("Caption")}));
    EXPECT_EQ(s.Text(), QStringLiteral("0"));
}

TEST(SelectorRemoval, RemovesTheFirstMatchAndNeverTouchesTextOrCaption) {
    Kx_AdoSelector s;
    ItemLog log{s};
    loadFixed(s, QStringLiteral("A;B;C;B;"), QStringLiteral("1;2;3;4;"));
    s.SelectItem(2);
    log.events.clear();

    s.RemoveItemText(QStringLiteral("B"));   // the selected one, first of the two B
    EXPECT_EQ(entries(s), (QStringList{QStringLiteral("1=A"), QStringLiteral("3=C"), QStringLiteral("4=B")}));
    s.SelectItemKey(-1);

    loadFixed(s, QStringLiteral("A;B;C;"), QStringLiteral("1;2;3;"));
    s.SelectItem(2);
    log.events.clear();
    EXPECT_EQ(s.RemoveItem(2), 1);
    EXPECT_EQ(s.Text(), QStringLiteral("2"));
    EXPECT_EQ(s.Caption(), QStringLiteral("B"));
    EXPECT_EQ(s.ListIndex(), QString());
    EXPECT_EQ(s.list()->currentIndex(), -1);
    EXPECT_TRUE(log.events.isEmpty());            // removing is no pick
    s.RemoveItem(QStringLiteral("9"));             // nothing found, nothing removed
    s.RemoveItem(QVariant());
    EXPECT_EQ(s.ListCount(), 2);

    // Removing below the selection keeps the same entry selected.
    loadFixed(s, QStringLiteral("A;B;C;"), QStringLiteral("1;2;3;"));
    s.SelectItem(3);
    s.RemoveItemKey(0);
    EXPECT_EQ(s.ListIndex(), QStringLiteral("3"));
    EXPECT_EQ(s.list()->currentText(), QStringLiteral("C"));

    ReportCapture capture;
    EXPECT_EQ(s.RemoveItemKey(s.ListCount()), 1);   // past the end: nothing, no report
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(s.RemoveItemKey(-1), 1);               // negative: nothing, reported
    EXPECT_EQ(s.ListCount(), 2);
    EXPECT_EQ(capture.reports.size(), 1u);
}

TEST(SelectorRemoval, KeysAndTextsOfUnequalListsGoAsFarAsTheyExist) {
    ReportCapture capture;
    Kx_AdoSelector s;
    loadFixed(s, QStringLiteral("A;"), QStringLiteral("1;2;"));
    s.RemoveItemKey(1);   // a key with no display text: the key alone goes
    EXPECT_EQ(s.ListCount(), 1);
    EXPECT_EQ(s.list()->count(), 1);

    loadFixed(s, QStringLiteral("A;B;"), QStringLiteral("1;"));
    s.RemoveItemText(QStringLiteral("B"));   // a text with no key: nothing goes
    EXPECT_EQ(s.list()->count(), 2);
    EXPECT_EQ(s.ListCount(), 1);

    // A pick of an entry that has no key is reported and raises nothing.
    ItemLog log{s};
    s.list()->setCurrentIndex(1);
    EXPECT_TRUE(log.events.isEmpty());
    ASSERT_FALSE(capture.reports.empty());
    EXPECT_EQ(capture.reports.back().where, QStringLiteral("Kx_AdoSelector, cboList_Click"));
}

} // namespace
