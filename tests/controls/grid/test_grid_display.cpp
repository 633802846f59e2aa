// The grid shows a recordset as rows, follows the clicked row with the recordset, and reloads on the recordset's changes.
#include "GridFixture.h"
#include "controls/grid/GridText.h"
#include "controls/selector/PropertyBag.h"
#include <QHeaderView>
#include <QPushButton>

TEST(GridText, HeaderAndWidthEntries) {
    // An empty text means no entries at all, not one empty entry, while an empty place between two
    // separators counts as an entry.
    EXPECT_EQ(tabrix::splitEntries(""), QStringList());
    EXPECT_EQ(tabrix::splitEntries("A;;C"), (QStringList{"A", "", "C"}));
    // The result has exactly as many entries as there are columns: gaps and missing ones are
    // filled with 1440, surplus ones are cut off.
    EXPECT_EQ(tabrix::widthEntries("100;;300", 3), (QStringList{"100", "1440", "300"}));
    EXPECT_EQ(tabrix::widthEntries("", 2), (QStringList{"1440", "1440"}));
    EXPECT_EQ(tabrix::widthEntries("1;2;3;4", 2), (QStringList{"1", "2"}));
    // Reading stops at the first character that does not fit a number, so 300px gives 300, and a
    // text without leading digits gives 0 instead of an error.
    EXPECT_EQ(tabrix::leadingNumber("abc"), 0.0);
    EXPECT_EQ(tabrix::leadingNumber("1500.5;"), 1500.5);
    EXPECT_EQ(tabrix::leadingNumber("300px"), 300.0);
}

TEST_F(GridFixture, LoadShowsFieldsWithCaptionsWidthsAndKeys) {
    open();
    // Four captions meet three fields, so D is dropped. The empty second caption stays blank and
    // is not replaced by the field name.
    grid.setHeaderText("A;;C;D");
    grid.setColumnWidths("1500;;x");
    grid.setRecordset(rs);
    QTreeWidget* lv = grid.list();
    ASSERT_EQ(lv->columnCount(), 3);
    EXPECT_EQ(lv->headerItem()->text(0), "A");
    EXPECT_EQ(lv->headerItem()->text(1), "");
    EXPECT_EQ(lv->headerItem()->text(2), "C");
    // Widths are given in twips, 15 to a pixel: 1500 becomes 100, the empty entry takes 1440 and
    // becomes 96, and x counts as 0, which hides the column.
    EXPECT_EQ(lv->columnWidth(0), 100);
    EXPECT_EQ(lv->columnWidth(1), 96);
    EXPECT_EQ(lv->columnWidth(2), 0);
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.RowKey(1), "R1");
    EXPECT_EQ(grid.RowKey(4), "R4");
    EXPECT_EQ(grid.NextRow(), 5);
    EXPECT_EQ(cell(4, 2), "");  // NULL
    EXPECT_EQ(grid.CurrentRow(), 1);
    EXPECT_EQ(counter(), "Record 1 of 4");
    EXPECT_EQ(currentId(), 1);
    EXPECT_TRUE(grid.button("cmdAdd")->isEnabled());
    EXPECT_TRUE(grid.button("cmdDelete")->isEnabled());
    EXPECT_TRUE(grid.button("cmdRefresh")->isEnabled());

    // the hidden first field: captions and widths apply to the shown ones
    grid.setHideFirstColumn(true);
    // With no header text at all the field names serve as captions. The recordset is set again so
    // that the list is rebuilt with both changes.
    grid.setHeaderText("");
    grid.setRecordset(rs);
    ASSERT_EQ(lv->columnCount(), 2);
    EXPECT_EQ(lv->headerItem()->text(0), "name");
    EXPECT_EQ(lv->columnWidth(0), 100);
}

TEST_F(GridFixture, RowClickMovesTheRecordsetAndTellsTheHost) {
    open();
    grid.setRecordset(rs);
    qint32 row = 0;
    QStringList data;
    grid.RowClick = [&](qint32 r, const QStringList& d) {
        row = r;
        data = d;
        EXPECT_EQ(currentId(), 3);  // already moved when the host hears of it
    };
    // List items count from 0 but the host's rows count from 1, so item 2 is reported as row 3.
    // The header click below shifts its column in the same way.
    grid.lvData_ItemClick(grid.list()->topLevelItem(2));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(data, (QStringList{"3", "three", "30"}));
    EXPECT_EQ(counter(), "Record 3 of 4");
    EXPECT_EQ(currentId(), 3);

    bool headerClicked = false;
    grid.HeaderClick = [&](qint32 col, const QString& caption) {
        headerClicked = true;
        EXPECT_EQ(col, 2);
        EXPECT_EQ(caption, "name");
    };
    grid.lvData_ColumnClick(1);
    EXPECT_TRUE(headerClicked);
}

TEST_F(GridFixture, EmptyRecordsetShowsNoRowsAndClicksDoNothing) {
    // The condition yields no records but keeps the fields, so this is an open recordset without a
    // current record. Adding must stay possible, while edit and delete have nothing to act on.
    open("SELECT id, name, qty FROM items WHERE false");
    grid.setRecordset(rs);
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(counter(), "Record 0 of 0");
    EXPECT_FALSE(grid.button("cmdEdit")->isEnabled());
    EXPECT_FALSE(grid.button("cmdDelete")->isEnabled());
    EXPECT_TRUE(grid.button("cmdAdd")->isEnabled());
}

TEST_F(GridFixture, RequeryReloadsAndKeepsTheSelectedRowCurrent) {
    open();
    grid.setRecordset(rs);
    grid.lvData_ItemClick(grid.list()->topLevelItem(2));
    // The change is made past the recordset, so the grid can only learn of it through the Requery.
    db.psql("UPDATE items SET name = 'THREE' WHERE id = 3");
    rs.Requery();  // the list is reloaded before Requery returns
    EXPECT_EQ(cell(3, 1), "THREE");
    EXPECT_EQ(grid.CurrentRow(), 3);
    EXPECT_EQ(currentId(), 3);  // the host reads the record of the row it sees

    // fewer records than the selected position: the first row stays selected
    db.psql("DELETE FROM items WHERE id > 1");
    // Row 3 was selected but one record is left, so the old position cannot be restored and both
    // the list and the recordset go to row 1.
    rs.Requery();
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.CurrentRow(), 1);
    EXPECT_EQ(currentId(), 1);

    // Closing the recordset clears the rows and the columns without any call on the grid.
    rs.Close();
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.list()->columnCount(), 0);
}

TEST_F(GridFixture, RefreshKeepsWidthsAndLockDataKeepsEditingOff) {
    open();
    grid.setRecordset(rs);
    // The refresh has to read the widths back from the list before it rebuilds it. 50 pixels
    // become 750 twips, and the untouched columns report 1440.
    grid.list()->setColumnWidth(0, 50);
    grid.cmdRefresh_Click();
    EXPECT_EQ(grid.ColumnWidths(), "750;1440;1440;");
    EXPECT_EQ(grid.list()->columnWidth(0), 50);

    PropertyBag bag;
    // The names are written here in lower case and still found, so property names are matched
    // without regard to case.
    bag.WriteProperty("lockdata", true);
    bag.WriteProperty("viewtools", false);
    grid.ReadProperties(bag);
    grid.setRecordset(rs);
    // The recordset itself is updatable; LockData alone keeps adding and editing off, and a newly
    // set recordset does not switch them on again. Refresh changes no data and stays enabled.
    EXPECT_FALSE(grid.button("cmdAdd")->isEnabled());
    EXPECT_FALSE(grid.button("cmdEdit")->isEnabled());
    EXPECT_TRUE(grid.button("cmdRefresh")->isEnabled());
    PropertyBag out;
    grid.WriteProperties(out);
    EXPECT_EQ(out.names(), (QStringList{"ViewTools", "LockData"}));
}

TEST_F(GridFixture, NeverSmallerThanItsDesignSize) {
    grid.resize(200, 66);  // 3000 x 1000 twips
    // Both dimensions are below the minimum, so each is raised: 336 by 120 pixels is 5040 by 1800
    // twips.
    EXPECT_EQ(grid.size(), QSize(336, 120));
}
