// The keyed tree: nodes added under their parent's key, refused for a key in use or a missing
// parent, removed with their subtree; NodeClick only for the user's picks, and a right click
// that leaves the selection alone.
#include "KeyedTree.h"
#include "platform/err/Err.h"
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Turns a platform::Error into its number so that refusals can be compared; 0 means nothing was
// thrown. Other exceptions pass through and fail the test.
qint32 errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::Error& e) {
        return e.Number;
    }
    return 0;
}
// The rectangle is in viewport coordinates, so clicks must go to the viewport. The node's parents
// must be expanded, or it has no visible rectangle.
QPoint centreOf(KeyedTree& t, QTreeWidgetItem* n) { return t.visualItemRect(n).center(); }
} // namespace

TEST(KeyedTree, AddsByParentKeyAndRefusesDuplicatesAndOrphans) {
    KeyedTree t;
    // An empty parent key makes a top-level node.
    t.Add({}, "D:db", "db", 1);
    t.Add("D:db", "T:1", "alpha", 2);
    t.Add("D:db", "T:2", "beta", 2);
    t.Add("T:1", "F:10", "id", 3);
    EXPECT_EQ(t.Count(), 4);
    EXPECT_EQ(t.Find("T:2")->parent(), t.Find("D:db"));
    EXPECT_EQ(t.Find("D:db")->child(1), t.Find("T:2")) << "added as the last child";
    EXPECT_EQ(KeyedTree::Kind(t.Find("F:10")), QChar('F'));

    // Add throws a different number for each refusal: 35602 for a key in use, 35601 for a missing
    // parent. TryAdd refuses the same two cases with a null pointer instead.
    EXPECT_EQ(errorOf([&] { t.Add("D:db", "T:1", "again", 2); }), 35602);
    EXPECT_EQ(errorOf([&] { t.Add("T:99", "F:11", "orphan", 3); }), 35601);
    EXPECT_EQ(t.TryAdd("T:99", "F:11", "orphan"), nullptr);
    EXPECT_EQ(t.TryAdd("T:1", "F:10", "dup"), nullptr);
    EXPECT_EQ(t.Count(), 4) << "refused nodes leave nothing behind";
    // The refused duplicate must not overwrite the caption of the node that holds the key.
    EXPECT_EQ(t.Find("T:1")->text(0), "alpha");
}

TEST(KeyedTree, RemoveTakesTheSubtreeAndFreesItsKeys) {
    KeyedTree t;
    t.Add({}, "D:db", "db");
    t.Add("D:db", "T:1", "alpha");
    t.Add("T:1", "F:10", "id");
    t.Add("T:1", "C:20", "chk");
    t.Add("D:db", "T:2", "beta");
    t.Add("T:2", "F:30", "x");
    EXPECT_TRUE(t.Remove("T:1"));
    EXPECT_FALSE(t.Contains("T:1"));
    EXPECT_FALSE(t.Contains("F:10"));
    EXPECT_FALSE(t.Contains("C:20"));
    EXPECT_TRUE(t.Contains("F:30")) << "other tables keep their children";
    EXPECT_FALSE(t.Remove("T:1"));
    // F:10 went with its parent T:1. Adding it under another table would be refused if Remove had
    // dropped only the key it was given.
    t.Add("T:2", "F:10", "reused");   // the removed keys can be used again
    // The database node, T:2, F:30 and the reused F:10.
    EXPECT_EQ(t.Count(), 4);
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.topLevelItemCount(), 0);
}

TEST(KeyedTree, ClickRaisedForUserPicksOnlyAndRightClickKeepsSelection) {
    KeyedTree t;
    t.Add({}, "D:db", "db");
    auto* a = t.Add("D:db", "T:1", "alpha");
    auto* b = t.Add("D:db", "T:2", "beta");
    // Nodes under a collapsed parent take no part in the layout, and the clicks below need the
    // positions of both tables.
    t.expandAll();
    t.resize(300, 200);
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    QSignalSpy clicks(&t, &KeyedTree::NodeClick);

    t.setSelectedItem(a);   // in code: no click
    EXPECT_EQ(t.SelectedItem(), a);
    EXPECT_EQ(clicks.count(), 0);

    QTest::mouseClick(t.viewport(), Qt::RightButton, {}, centreOf(t, b));
    EXPECT_EQ(t.SelectedItem(), a) << "a right click does not move the selection";
    EXPECT_EQ(clicks.count(), 0);

    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, centreOf(t, b));
    EXPECT_EQ(t.SelectedItem(), b);
    ASSERT_EQ(clicks.count(), 1);
    // The signal carries the node itself, so a handler need not ask for the selection.
    EXPECT_EQ(clicks.at(0).at(0).value<QTreeWidgetItem*>(), b);

    t.setFocus();
    // Moves from beta to alpha in the row above; the count goes from 1 to 2, one signal for one
    // key press.
    QTest::keyClick(&t, Qt::Key_Up);   // the keyboard picks as well
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(0).value<QTreeWidgetItem*>(), a);
}

TEST(KeyedTree, BatchedNodesArriveInOrderAtTheEnd) {
    KeyedTree t;
    t.Add({}, "D:db", "db");
    auto* a = t.Add("D:db", "T:1", "alpha");
    t.BeginBatch();
    // The parents alternate on purpose: nodes held back until EndBatch must still reach each
    // parent in the order they were added.
    t.Add("T:1", "F:1", "one");
    t.Add("D:db", "T:2", "beta");
    t.Add("T:1", "F:2", "two");
    // The node is not in the tree yet, but its key is already registered, so duplicates inside a
    // batch are refused as usual.
    EXPECT_EQ(t.TryAdd("T:1", "F:1", "dup"), nullptr) << "keys are taken at once";
    EXPECT_EQ(a->childCount(), 0) << "nothing shows before the end";
    t.EndBatch();
    ASSERT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->child(0)->text(0), "one");
    EXPECT_EQ(a->child(1)->text(0), "two");
    EXPECT_EQ(t.Find("D:db")->child(1), t.Find("T:2"));
}
