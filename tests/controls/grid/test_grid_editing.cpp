// Adding, changing and deleting through the grid reach the server, and the recordset's current record stays the selected row.
#include "GridFixture.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QScrollBar>

namespace {
void type(DataGrid& g, int box, const QString& text) { g.fieldBoxes().at(box)->setPlainText(text); }
}

TEST_F(GridFixture, DeleteLeavesTheSelectedRowCurrent) {
    open();
    grid.setRecordset(rs);
    QStringList deleted;
    grid.AfterDelete = [&](const QStringList& d) { deleted = d; EXPECT_EQ(grid.EditMode(), 4); };
    grid.lvData_ItemClick(grid.list()->topLevelItem(1));
    ASSERT_TRUE(grid.DeleteRecord());
    EXPECT_EQ(deleted, (QStringList{"2", "two", "20"}));
    EXPECT_EQ(grid.EditMode(), 0);
    EXPECT_EQ(db.psql("SELECT string_agg(id::text, ',' ORDER BY id) FROM items"), "1,3,4");
    // the row that took its place is selected, and it is the record the host reads
    EXPECT_EQ(grid.CurrentRow(), 2);
    EXPECT_EQ(cell(2, 0), "3");
    EXPECT_EQ(currentId(), 3);
    EXPECT_EQ(counter(), "Record 2 of 3");
    EXPECT_EQ(grid.RowKey(2), "R3");  // keys are never renumbered

    // a click below the deleted row reaches that row's record, and so do edit and delete
    grid.lvData_ItemClick(grid.list()->topLevelItem(2));
    EXPECT_EQ(currentId(), 4);
    ASSERT_TRUE(grid.EditRecord());
    EXPECT_EQ(grid.fieldBoxes().at(1)->toPlainText(), "four");
    type(grid, 1, "FOUR");
    ASSERT_TRUE(grid.SaveUpdate());
    EXPECT_EQ(db.psql("SELECT name FROM items WHERE id = 4"), "FOUR");
    EXPECT_EQ(db.psql("SELECT name FROM items WHERE id = 3"), "three");

    // deleting the last row selects the new last one
    grid.cmdRefresh_Click();
    grid.lvData_ItemClick(grid.list()->topLevelItem(2));
    ASSERT_TRUE(grid.DeleteRecord());
    EXPECT_EQ(currentId(), 3);
    EXPECT_EQ(grid.CurrentRow(), 2);
    ASSERT_TRUE(grid.DeleteRecord());
    ASSERT_TRUE(grid.DeleteRecord());
    EXPECT_EQ(counter(), "Record 0 of 0");
    EXPECT_FALSE(grid.button("cmdEdit")->isEnabled());
    EXPECT_FALSE(grid.button("cmdDelete")->isEnabled());
    EXPECT_EQ(db.psql("SELECT count(*) FROM items"), "0");
}

TEST_F(GridFixture, AddedRecordIsStoredAndTheSelectedRowStaysCurrent) {
    open();
    grid.setRecordset(rs);
    grid.lvData_ItemClick(grid.list()->topLevelItem(1));
    QStringList added;
    bool cancelled = true;
    grid.AfterAdd = [&](const QStringList& d, bool c) { added = d; cancelled = c; };
    QList<qint32> validated;
    grid.ValidateField = [&](qint32 n, const QString&, QVariant&, bool&, bool&) { validated << n; };
    ASSERT_TRUE(grid.AddRecord());
    EXPECT_EQ(counter(), "New Record");
    EXPECT_FALSE(grid.AddRecord());  // the panel is open
    type(grid, 0, "9");
    type(grid, 2, "90");
    ASSERT_TRUE(grid.SaveUpdate());
    EXPECT_EQ(validated, (QList<qint32>{1, 3}));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(added, (QStringList{"9", "", "90"}));
    EXPECT_EQ(db.psql("SELECT coalesce(name, 'NULL') || '|' || qty FROM items WHERE id = 9"), "NULL|90");
    ASSERT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.RowKey(5), "N5");
    EXPECT_EQ(grid.NextRow(), 6);
    EXPECT_EQ(grid.CurrentRow(), 2);
    EXPECT_EQ(currentId(), 2);

    // the new row waits for a reload before it may change
    grid.lvData_ItemClick(grid.list()->topLevelItem(4));
    EXPECT_EQ(currentId(), 9);
    grid.EditRecord();
    grid.DeleteRecord();
    EXPECT_EQ(answers.prompts(), (QStringList{"This record cannot be edited until the recordset has been refreshed.",
                                              "This record cannot be deleted until the recordset has been refreshed."}));
    EXPECT_EQ(grid.EditMode(), 0);
}

TEST_F(GridFixture, SaveStopsOnBadInputAndOnTheHostsWord) {
    open();
    grid.setRecordset(rs);
    // a text that does not suit the field is refused before anything is sent
    ASSERT_TRUE(grid.EditRecord());
    type(grid, 2, "lots");
    grid.SaveUpdate();
    EXPECT_EQ(counter(), "Invalid Data!");
    EXPECT_EQ(grid.EditMode(), 1);
    EXPECT_EQ(grid.fieldBoxes().at(2)->textCursor().selectedText(), "lots");
    EXPECT_EQ(db.psql("SELECT qty FROM items WHERE id = 1"), "10");

    // the host cancels the whole update: the panel stays with the texts typed
    bool stop = true;
    grid.ValidateField = [&](qint32, const QString&, QVariant&, bool&, bool& cancelUpdate) { cancelUpdate = stop; };
    type(grid, 2, "11");
    grid.SaveUpdate();
    EXPECT_EQ(grid.EditMode(), 1);
    EXPECT_EQ(grid.fieldBoxes().at(2)->toPlainText(), "11");
    EXPECT_EQ(db.psql("SELECT qty FROM items WHERE id = 1"), "10");

    // a field the host cancels is not written, the row still shows the text
    grid.ValidateField = [&](qint32 n, const QString&, QVariant&, bool& cancelField, bool&) { cancelField = n == 2; };
    type(grid, 1, "uno");
    grid.SaveUpdate();
    EXPECT_EQ(grid.EditMode(), 0);
    EXPECT_EQ(db.psql("SELECT name || '|' || qty FROM items WHERE id = 1"), "one|11");
    EXPECT_EQ(cell(1, 1), "uno");
    EXPECT_EQ(grid.RowKey(1), "U1");

    // the server's refusal is shown, and the panel stays open
    grid.ValidateField = nullptr;
    grid.lvData_ItemClick(grid.list()->topLevelItem(1));
    ASSERT_TRUE(grid.EditRecord());
    type(grid, 0, "3");  // a duplicate key
    grid.SaveUpdate();
    ASSERT_FALSE(answers.messages.empty());
    EXPECT_TRUE(answers.messages.back().prompt.startsWith("Error -2147467259 has occured:\r\n"));
    EXPECT_EQ(answers.messages.back().title, "Error");
    EXPECT_EQ(grid.EditMode(), 1);
    EXPECT_EQ(grid.fieldBoxes().at(0)->toPlainText(), "2");
}

TEST_F(GridFixture, CancelAndUnchangedSaveTellTheHostCancelled) {
    open();
    grid.setRecordset(rs);
    bool cancelled = false;
    QStringList orig;
    grid.AfterEdit = [&](const QStringList& n, const QStringList& o, bool c) { cancelled = c; orig = o; EXPECT_EQ(n, (QStringList{"", "", ""})); };
    ASSERT_TRUE(grid.EditRecord());
    ASSERT_TRUE(grid.SaveUpdate());  // nothing changed
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(orig, (QStringList{"1", "one", "10"}));
    EXPECT_FALSE(grid.SaveUpdate());
    EXPECT_FALSE(grid.CancelUpdate());

    bool before = false;
    grid.BeforeAdd = [&](bool& cancel) { before = true; cancel = true; };
    ASSERT_TRUE(grid.AddRecord());
    EXPECT_TRUE(before);
    EXPECT_EQ(grid.EditMode(), 0);
    EXPECT_FALSE(grid.editPanel()->isVisible());
}

TEST_F(GridFixture, OidCaptionMakesAReadOnlyBox) {
    open("SELECT id AS oid, name, qty AS \"OID\" FROM items ORDER BY id");
    grid.setRecordset(rs);
    ASSERT_TRUE(grid.EditRecord());
    EXPECT_TRUE(grid.fieldBoxes().at(0)->isReadOnly());
    EXPECT_FALSE(grid.fieldBoxes().at(2)->isReadOnly());
    ASSERT_TRUE(grid.CancelUpdate());
    EXPECT_EQ(grid.fieldBoxes().size(), 1);
}

TEST_F(GridFixture, TallEditPanelScrollsToTheFocusedBox) {
    db.psql("CREATE TABLE wide (c1 int PRIMARY KEY, c2 text, c3 text, c4 text, c5 text, c6 text, c7 text, c8 text, c9 text, c10 text);"
            "INSERT INTO wide (c1) VALUES (1)");
    rs.Open("SELECT * FROM wide", c, ado::adOpenKeyset, ado::adLockOptimistic);
    grid.setRecordset(rs);
    ASSERT_TRUE(grid.EditRecord());
    ASSERT_EQ(grid.fieldBoxes().size(), 10);
    const int max = grid.scrollBar()->maximum();
    ASSERT_GT(max, 0) << "the boxes do not fit";
    EXPECT_EQ(grid.scrollBar()->singleStep(), 10);
    EXPECT_EQ(grid.scrollBar()->pageStep(), 100);
    // the last box lies below the visible part: the panel scrolls to its end
    grid.fieldBoxes().last()->setFocus();
    QApplication::sendPostedEvents();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(grid.fieldBoxes().last(), &in);
    EXPECT_EQ(grid.scrollBar()->value(), std::min(max, grid.fieldLabels().last()->y()));
    ASSERT_TRUE(grid.CancelUpdate());
}
