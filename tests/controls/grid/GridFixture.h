#pragma once
// A grid over an updatable recordset of a small table on the test's own database.
#include "controls/grid/DataGrid.h"
#include "ScriptedResponder.h"
#include "TestEnv.h"
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

struct GridFixture : ::testing::Test {
    testenv::TestDatabase db{"grid"};
    ado::Connection c;
    ado::Recordset rs;
    testenv::ScriptedResponder answers;
    DataGrid grid;

    void SetUp() override {
        db.psql("CREATE TABLE items (id int PRIMARY KEY, name text, qty int);"
                "INSERT INTO items VALUES (1, 'one', 10), (2, 'two', 20), (3, 'three', 30), (4, 'four', NULL);");
        c.Open(db.connectString());
    }
    void open(const QString& sql = "SELECT id, name, qty FROM items ORDER BY id") {
        rs.Open(sql, c, ado::adOpenKeyset, ado::adLockOptimistic);
    }
    // The id of the recordset's current record, or -1 at either end.
    int currentId() const { return rs.BOF() || rs.EOF_() ? -1 : rs.Fields("id").Value().toInt(); }
    QString cell(int row, int col) const { return grid.list()->topLevelItem(row - 1)->text(col); }
    QString counter() const { return grid.info()->text(); }
};
