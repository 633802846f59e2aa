// Changes through updatable recordsets touch exactly the row shown, or nothing.
#include "platform/ado/Ado.h"
#include "TestEnv.h"
#include <gtest/gtest.h>

namespace {
// Every test gets a fresh fixture, so the tables start from the same rows each time. The database
// is declared before the connection because members are destroyed in reverse order: the connection
// goes first, then the database it was using.
struct Changes : ::testing::Test {
    testenv::TestDatabase db{"changes"};
    ado::Connection c;
    void SetUp() override {
        // One table has a primary key, the other has none and holds two identical rows, so a row
        // there can only be told apart by its column values.
        db.psql("CREATE TABLE keyed (id int PRIMARY KEY, name text, note text);"
                "INSERT INTO keyed VALUES (1, 'one', NULL), (2, 'two', 'x'), (3, 'three', 'x');"
                "CREATE TABLE dup (a int, b text);"
                "INSERT INTO dup VALUES (1, 'same'), (1, 'same'), (2, 'it''s \\ odd'), (3, NULL);");
        c.Open(db.connectString());
    }
};
}

TEST_F(Changes, KeyedTableAddChangeDelete) {
    ado::Recordset rs;
    std::vector<int> events;
    // Moves are filtered out, so the list compared at the end holds only the notifications that
    // come from changes.
    rs.addListener([&](int reason, ado::Recordset&) { if (reason != ado::adRsnMove) events.push_back(reason); });
    rs.Open("SELECT id, name, note FROM keyed ORDER BY id", c, ado::adOpenDynamic, ado::adLockPessimistic);
    ASSERT_TRUE(rs.Supports(ado::adUpdate));
    // Move counts from the current row: one step from id 1 lands on id 2.
    rs.Move(1);
    rs.Fields("name").setValue(QString("it's \\ two"));
    rs.Update();
    EXPECT_EQ(db.psql("SELECT name FROM keyed WHERE id = 2"), "it's \\ two");
    EXPECT_EQ(db.psql("SELECT string_agg(name, ',' ORDER BY id) FROM keyed WHERE id <> 2"), "one,three");
    EXPECT_EQ(rs.Fields("name").Value().toString(), "it's \\ two");
    rs.AddNew();
    rs.Fields("id").setValue(4);
    rs.Fields("name").setValue(QString("four"));
    rs.Update();
    // The note field was never set on the new row, so it must be stored as NULL.
    EXPECT_EQ(db.psql("SELECT name || '|' || coalesce(note, 'NULL') FROM keyed WHERE id = 4"), "four|NULL");
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.MoveFirst();
    rs.Delete();
    EXPECT_EQ(db.psql("SELECT string_agg(id::text, ',' ORDER BY id) FROM keyed"), "2,3,4");
    EXPECT_EQ(rs.RecordCount(), 3);
    // After the delete the recordset already stands on the next row, id 2, without a move by the
    // caller.
    EXPECT_EQ(rs.Fields("id").Value().toInt(), 2);
    // An added row reports twice, once for AddNew and once for the Update that stores it.
    EXPECT_EQ(events, (std::vector<int>{ado::adRsnUpdate, ado::adRsnAddNew, ado::adRsnUpdate, ado::adRsnDelete}));
}

TEST_F(Changes, DuplicateRowsAreNeverChangedTogether) {
    ado::Recordset rs;
    rs.Open("SELECT a, b FROM dup ORDER BY a, b", c, ado::adOpenKeyset, ado::adLockOptimistic);
    // The base table is known, quoted and with its schema, even without a key, so the refusals
    // below come from the ambiguous row and not from an unknown table.
    ASSERT_EQ(rs.BaseTable(), "\"public\".\"dup\"");
    // Row 1 has an identical twin: neither delete nor update may touch both.
    EXPECT_THROW(rs.Delete(), platform::Error);
    rs.Fields("b").setValue(QString("changed"));
    try {
        rs.Update();
        ADD_FAILURE();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Number, platform::err::RowNotFound);
    }
    // The refused edit is still pending and is dropped before the cursor moves to another row.
    rs.CancelUpdate();
    EXPECT_EQ(db.psql("SELECT count(*) FROM dup WHERE a = 1 AND b = 'same'"), "2");
    // A unique row, found by all its columns including an apostrophe, a backslash and NULL.
    rs.Move(2);
    EXPECT_EQ(rs.Fields("b").Value().toString(), "it's \\ odd");
    // The stored row still has a = 2 while the field already reads 20, so the search has to use
    // the old value.
    rs.Fields("a").setValue(20);
    rs.Update();
    rs.MoveNext();
    EXPECT_TRUE(rs.Fields("b").IsNull());
    // In SQL, b = NULL is never true, so finding this row needs a NULL test and not a plain
    // comparison.
    rs.Delete();
    EXPECT_EQ(db.psql("SELECT string_agg(a::text || ':' || coalesce(b, 'NULL'), ',' ORDER BY a) FROM dup"),
              "1:same,1:same,20:it's \\ odd");
}

TEST_F(Changes, ARowGoneMeanwhileChangesNothing) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM keyed ORDER BY id", c, ado::adOpenKeyset, ado::adLockOptimistic);
    // The row is removed behind the recordset's back; the open result still shows id 1 as its
    // current row.
    db.psql("DELETE FROM keyed WHERE id = 1");
    rs.Fields("name").setValue(QString("ghost"));
    // An update that matches no row must be an error, or the caller would believe the edit was
    // stored.
    EXPECT_THROW(rs.Update(), platform::Error);
    EXPECT_EQ(db.psql("SELECT count(*) FROM keyed WHERE name = 'ghost'"), "0");
    // the connection is back in autocommit: a plain change sticks
    c.Execute("UPDATE keyed SET note = 'after' WHERE id = 2");
    EXPECT_EQ(db.psql("SELECT note FROM keyed WHERE id = 2"), "after");
}

TEST_F(Changes, ReadOnlyAndJoinedResultsRefuseChanges) {
    ado::Recordset ro;
    // No cursor or lock type is passed, and the defaults give a result that can't be changed.
    ro.Open("SELECT * FROM keyed", c);
    EXPECT_FALSE(ro.Supports(ado::adUpdate));
    EXPECT_THROW(ro.AddNew(), platform::Error);
    ado::Recordset joined;
    // The lock type asks for updates here, so it is the join that rules them out. The join yields
    // four rows, so Delete has a current row to refuse.
    joined.Open("SELECT k.id, d.b FROM keyed k JOIN dup d ON d.a = k.id", c, ado::adOpenKeyset, ado::adLockOptimistic);
    EXPECT_FALSE(joined.Supports(ado::adUpdate));
    EXPECT_THROW(joined.Delete(), platform::Error);
}
