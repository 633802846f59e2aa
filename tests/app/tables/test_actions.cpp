// The table browser's commands on the real server: drop and rename act on exactly the named
// object and name it when they ask, refusals for the wrong kind of node and for system tables,
// a failed drop leaving the tree as it was, View Data's warning, the comment hand-over and the
// add-column dialog bound to the table it was opened on.
#include "TablesFixture.h"
#include "Commands.h"
#include "frmAddColumn.h"
#include "frmComments.h"
#include "frmSQLOutput.h"
#include "frmTables.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {
// The path is a macro set at build time. A file that can't be opened gives a non-fatal failure and
// an empty string, so the lookups of tables that follow fail too.
QString schemaSql() {
    QFile f(QStringLiteral(CORVANE_TABLES_SCHEMA));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}
} // namespace

struct Actions : TablesSession {
    // Not owned here: the form belongs to the forms registry, and the base TearDown unloads it.
    frmTables* f = nullptr;
    void SetUp() override {
        TablesSession::SetUp();
        db->psql(schemaSql());
        // SET lasts for the session it runs in, so it goes through the program's own connection.
        // It must precede the form, whose list of tables and labels depends on the path in force
        // when it is read.
        basGlobal::gConnection.Execute("SET search_path = public, other");
        f = forms::DefaultInstance<frmTables>();
    }
    // Tree keys for tables are "T:" plus the OID, so OID 16400 gives "T:16400". The name lands
    // inside a single-quoted literal, so a caller must double any single quote in it. The cast
    // fails for a table that does not exist, so take the key before dropping the table.
    QString key(const QString& regclass) const { return "T:" + q("SELECT '" + regclass + "'::regclass::oid"); }
    // Selects the node and then calls the click handler directly, as a user's click would do both.
    // A missing key ends this helper only; the test that called it goes on.
    void select(const QString& k) {
        QTreeWidgetItem* n = f->trvBrowser->Find(k);
        ASSERT_NE(n, nullptr) << k.toStdString();
        f->trvBrowser->setSelectedItem(n);
        f->trvBrowser_NodeClick(n);
    }
    // Looks only at children already in the tree, so the table must have been selected or expanded
    // first. An unknown table or text gives an empty key, which tests use to check that a child is
    // absent.
    QString childKey(const QString& table, const QString& text) const {
        QTreeWidgetItem* n = f->trvBrowser->Find(table);
        for (int i = 0; n && i < n->childCount(); ++i)
            if (n->child(i)->text(0) == text) return KeyedTree::Key(n->child(i));
        return {};
    }
    // Lists ordinary and partitioned tables of the two test schemas, without the helper tables, as
    // a snapshot to compare before and after a command.
    QString tables() const { return q("SELECT string_agg(c.oid::regclass::text, ',' ORDER BY 1) FROM pg_class c WHERE relkind IN ('r','p') "
                                      "AND relnamespace IN ('public'::regnamespace, 'other'::regnamespace) AND relname NOT LIKE 'corvane%'"); }
};

TEST_F(Actions, CommandsRefuseTheWrongNode) {
    // The datasource node is the root, keyed "D:" plus the datasource name.
    select("D:" + basGlobal::gDatasource);
    f->cmdDropTable_Click();
    f->cmdRenTable_Click();
    f->cmdAddColumn_Click();
    f->cmdData_Click();
    f->cmdRenColumn_Click();
    f->cmdComment_Click();   // the datasource frame: opens nothing
    // Five boxes for six commands: the comment command stays silent here, and the column rename
    // has wording of its own.
    EXPECT_EQ(responder.prompts(), QStringList({"That object is not a table!", "That object is not a table!", "That object is not a table!",
                                                "That object is not a table!", "That object is not a column!"}));
    for (const auto& m : responder.messages) {
        EXPECT_EQ(m.title, "Error");
        EXPECT_EQ(m.icon(), ui::vbExclamation);
    }
    EXPECT_EQ(forms::FindByName("frmComments"), nullptr);

    // Emptied between the groups so that each comparison sees only the prompts of its own group.
    responder.messages.clear();
    // Selecting the table first reads its children; without that the constraint below has no key
    // yet.
    select(key("orders"));
    select(childKey(key("orders"), "fk_b"));   // a constraint node is not a table
    f->cmdDropTable_Click();
    f->cmdAddColumn_Click();
    f->cmdRenColumn_Click();
    EXPECT_EQ(responder.prompts(), QStringList({"That object is not a table!", "That object is not a table!", "That object is not a column!"}));
    EXPECT_EQ(forms::FindByName("frmAddColumn"), nullptr);

    responder.messages.clear();
    // Shows the system tables, which are not in the tree by default, so that their keys can be
    // found.
    f->chkTables->click();
    select(key("pg_catalog.pg_class"));
    f->cmdDropTable_Click();
    f->cmdRenTable_Click();
    f->cmdAddColumn_Click();
    // The helper table is an ordinary relation in the test's database, yet it is refused in the
    // same way as pg_class.
    select(key("corvane_desc"));
    select(childKey(key("corvane_desc"), "objoid"));
    f->cmdRenColumn_Click();
    EXPECT_EQ(responder.prompts(), QStringList({"That is a system table!", "That is a system table!", "That is a system table!",
                                                "That is a system table!"}));
    // Refusals are plain message boxes; this checks that none of them came from the error
    // reporter.
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
}

TEST_F(Actions, DropActsOnExactlyTheNamedTable) {
    const QString before = tables();
    select(key("orders"));   // reads its children
    // Taken now because the regclass cast can't resolve the name once the table is gone. The key
    // is needed afterwards to show that the node went too.
    const QString otherKey = key("other.parent_b");
    select(otherKey);
    responder.answers = {ui::vbNo};
    f->cmdDropTable_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].prompt, "Are you sure you wish to delete other.parent_b?");
    EXPECT_EQ(responder.messages[0].title, "Confirm Table Delete");
    EXPECT_EQ(responder.messages[0].buttons(), ui::vbYesNo);
    EXPECT_EQ(responder.messages[0].icon(), ui::vbQuestion);
    EXPECT_EQ(tables(), before) << "No runs nothing";

    responder.answers = {ui::vbYes};
    f->cmdDropTable_Click();
    EXPECT_EQ(surface.sqlView, "DROP TABLE \"other\".\"parent_b\"");
    // Two tables share this name, in public and in other. One left means the qualified statement
    // dropped just the one that was selected.
    EXPECT_EQ(q("SELECT count(*) FROM pg_tables WHERE tablename = 'parent_b'"), "1");
    // to_regclass gives null for a missing relation where a regclass cast would raise an error.
    EXPECT_EQ(q("SELECT to_regclass('other.parent_b') IS NULL"), "t");
    EXPECT_FALSE(f->trvBrowser->Contains(otherKey));
    EXPECT_TRUE(f->trvBrowser->Contains(key("public.parent_b")));
    EXPECT_FALSE(childKey(key("orders"), "fk_b").isEmpty()) << "other tables keep their loaded children";
    // the details follow the node that took the dropped one's place, and so does Edit Comment
    EXPECT_EQ(f->trvBrowser->SelectedItem(), f->trvBrowser->Find(key("parent_a")));
    // The cast gives both sides the same pointer type for the comparison.
    EXPECT_EQ(f->fraDetails->Visible(), static_cast<QWidget*>(f->fraTable));
    EXPECT_EQ(f->txtOID->text(), q("SELECT 'parent_a'::regclass::oid"));
    f->cmdComment_Click();
    EXPECT_EQ(basGlobal::gCommentOID, q("SELECT 'parent_a'::regclass::oid").toLongLong());
    // Closes the editor so that it is not open over the next drop.
    if (QWidget* editor = forms::FindByName("frmComments")) forms::Unload(editor);

    // A quoted name, dropped by the statement that names it exactly.
    const QString odd = key("\"odd \"\"q''uote\"");
    // The name passes through two layers of quoting. In the key, '"odd ""q''uote"' is a literal
    // holding the identifier "odd ""q'uote", which names the table odd "q'uote. The prompt and the
    // statement below show the middle form, with only the double quotes doubled.
    select(odd);
    responder.answers = {ui::vbYes};
    f->cmdDropTable_Click();
    EXPECT_EQ(responder.messages.back().prompt, "Are you sure you wish to delete \"odd \"\"q'uote\"?");
    EXPECT_EQ(surface.sqlView, "DROP TABLE \"odd \"\"q'uote\"");
    EXPECT_FALSE(f->trvBrowser->Contains(odd));
    EXPECT_EQ(q("SELECT count(*) FROM pg_class WHERE relname = 'odd \"q''uote'"), "0");
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
}

TEST_F(Actions, FailedDropLeavesTheTreeAsItWas) {
    select(key("parent_a"));
    // Counted after the selection, because selecting the table adds its children to the tree.
    const int nodes = f->trvBrowser->Count();
    responder.answers = {ui::vbYes};
    f->cmdDropTable_Click();   // child inherits from it: the server refuses
    // Fatal, because the next check indexes the first error.
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].contains("Function: frmTables, cmdDropTable_Click"));
    EXPECT_EQ(f->trvBrowser->Count(), nodes);
    // The selection must be the same node as well: a refresh after the failure would have moved it
    // to the datasource.
    EXPECT_EQ(f->trvBrowser->SelectedItem(), f->trvBrowser->Find(key("parent_a")));
    EXPECT_EQ(q("SELECT to_regclass('parent_a') IS NOT NULL"), "t");
    // value(1) gives a default when that panel was never written, so a missing status message
    // fails here and does not crash.
    EXPECT_TRUE(surface.panels.value(1).endsWith("Done.")) << "the status message ended";
}

TEST_F(Actions, RenameTableAndColumn) {
    select(key("pgbench_like"));
    // An optional without a value stands for Cancel, which differs from OK on an empty box. The
    // last answer is the current name.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("pgbench_like")}) {
        responder.inputs = {answer};
        f->cmdRenTable_Click();
    }
    // Every answer must have led to a request of its own, so none of the three was skipped.
    ASSERT_EQ(responder.inputRequests.size(), 3u);
    EXPECT_EQ(responder.inputRequests[0].prompt, "Enter a new table name: ");
    EXPECT_EQ(responder.inputRequests[0].title, "Rename Table");
    EXPECT_EQ(responder.inputRequests[0].defaultText, "pgbench_like");
    // Searches all statements logged so far, so it must stand before the rename that succeeds.
    EXPECT_FALSE(testenv::executed().join("\n").contains("RENAME")) << "cancel, empty and unchanged run nothing";

    responder.inputs = {QString("bench \"renamed\"")};
    f->cmdRenTable_Click();
    // Each double quote inside the new name is doubled and the whole is wrapped: bench "renamed"
    // becomes "bench ""renamed""".
    EXPECT_EQ(surface.sqlView, "ALTER TABLE \"pgbench_like\" RENAME TO \"bench \"\"renamed\"\"\"");
    EXPECT_EQ(q("SELECT count(*) FROM pg_class WHERE relname = 'bench \"renamed\"'"), "1");
    EXPECT_EQ(f->trvBrowser->SelectedItem(), f->trvBrowser->topLevelItem(0)) << "the refresh selects the datasource";
    // The OID survives a rename, but the key is asked for by the new name, which also proves that
    // the server knows it.
    const QString renamed = key("\"bench \"\"renamed\"\"\"");
    EXPECT_EQ(f->trvBrowser->Find(renamed)->text(0), "\"bench \"\"renamed\"\"\"");

    const QString odd = key("\"odd \"\"q''uote\"");
    select(odd);
    // Column nodes carry the raw name, unlike table nodes, whose text is quoted where needed.
    // Hence the single unescaped quote in this lookup.
    select(childKey(odd, "col \"x' y"));
    responder.inputs = {QString("plain")};
    f->cmdRenColumn_Click();
    EXPECT_EQ(responder.inputRequests.back().prompt, "Enter a new column name: ");
    EXPECT_EQ(responder.inputRequests.back().defaultText, "col \"x' y");
    EXPECT_EQ(surface.sqlView, "ALTER TABLE \"odd \"\"q'uote\" RENAME COLUMN \"col \"\"x' y\" TO \"plain\"");
    // attnum > 0 leaves out the system columns. Sorting by attnum shows that the renamed column
    // kept its place before "b c".
    EXPECT_EQ(q("SELECT string_agg(attname, ',' ORDER BY attnum) FROM pg_attribute WHERE attrelid = '\"odd \"\"q''uote\"'::regclass AND attnum > 0"),
              "plain,b c");
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
}

TEST_F(Actions, ViewDataWarnsAboveAThousandRows) {
    // The two tables sit on either side of the limit: 1000 rows must open without a question and
    // 1001 must ask.
    db->psql("CREATE TABLE thousand AS SELECT g AS n FROM generate_series(1, 1000) g; "
             "CREATE TABLE more AS SELECT g AS n FROM generate_series(1, 1001) g");
    // The tables were made through psql, behind the form's back, so the tree needs a refresh
    // before their keys can be found.
    f->cmdRefresh_Click();
    // Counts the open result windows. The comparison binds tighter than +=, so each form adds 1
    // when the cast succeeds and 0 when it does not.
    auto viewers = [] {
        int n = 0;
        for (QWidget* w : forms::Forms()) n += qobject_cast<frmSQLOutput*>(w) != nullptr;
        return n;
    };
    select(key("thousand"));
    f->cmdData_Click();
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(viewers(), 1);

    select(key("more"));
    // Answers are queued before the command, since the box is answered while the command runs.
    responder.answers = {ui::vbNo};
    f->cmdData_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].prompt, "That table (more) contains 1001 rows which may take some time to load! Do you wish to continue?");
    EXPECT_EQ(responder.messages[0].title, "Warning");
    EXPECT_EQ(viewers(), 1) << "No opens nothing";
    responder.answers = {ui::vbYes};
    f->cmdData_Click();
    EXPECT_EQ(viewers(), 2);

    select(key("\"odd \"\"q''uote\""));
    f->cmdData_Click();   // empty: a viewer with no rows
    EXPECT_EQ(viewers(), 3);
    // The viewer's query uses the quoted form of the name; the plain one would not parse.
    EXPECT_TRUE(testenv::executed().contains("SELECT * FROM \"odd \"\"q'uote\""));
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
}

TEST_F(Actions, EditCommentHandsTheVisibleObjectOver) {
    select(key("orders"));
    f->cmdComment_Click();
    EXPECT_EQ(basGlobal::gCommentOID, q("SELECT 'orders'::regclass::oid").toLongLong());
    EXPECT_EQ(basGlobal::gCommentForm, "frmTables");
    // Looked up by name and then cast, so a form of another class under that name gives null and
    // stops the test at the assertion.
    auto* editor = qobject_cast<frmComments*>(forms::FindByName("frmComments"));
    ASSERT_NE(editor, nullptr);
    editor->txtComments->setPlainText("orders placed");
    editor->cmdSave_Click();
    // Runs any deferred delete of the editor, so its pointer must not be used after this.
    flush();
    EXPECT_EQ(q("SELECT description FROM corvane_desc WHERE objoid = 'orders'::regclass::oid"), "orders placed");
    EXPECT_EQ(f->trvBrowser->SelectedItem(), f->trvBrowser->topLevelItem(0)) << "the editor refreshed the browser";
    // The refresh rebuilt the nodes, but keys are made from OIDs, so the same key finds the new
    // node.
    select(key("orders"));
    EXPECT_EQ(f->txtComments->toPlainText(), "orders placed");

    select(childKey(key("orders"), "b_code"));
    f->cmdComment_Click();
    // A column has no OID of its own, so its number is computed from the table's OID and the
    // column's position, here 3. For table OID 16400 that is 4294967296 + 16400 * 2048 + 3 + 16 =
    // 4328554515. OIDs are 32-bit, so the result lies above all of them and can't collide with a
    // table's.
    EXPECT_EQ(basGlobal::gCommentOID, 4294967296LL + q("SELECT 'orders'::regclass::oid").toLongLong() * 2048 + 3 + 16);
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
}

TEST_F(Actions, AddColumnGoesToTheTableItWasOpenedOn) {
    select(key("orders"));
    f->cmdAddColumn_Click();
    auto* dlg = qobject_cast<frmAddColumn*>(forms::FindByName("frmAddColumn"));
    ASSERT_NE(dlg, nullptr);
    // The user wanders off in the tree, to another table's column, before pressing Add.
    select(key("parent_a"));
    select(childKey(key("parent_a"), "price"));
    dlg->txtName->setText("note");
    dlg->cboColumnType->setCurrentText("text");
    // Calls the dialog's handler for a picked type directly, as the helper does for tree nodes.
    dlg->cboColumnType_Click();
    // The preview names orders although a column of parent_a is now selected: the target was fixed
    // when the dialog opened.
    EXPECT_EQ(surface.sqlView, "ALTER TABLE \"orders\"\r\n  ADD COLUMN \"note\" \"text\"");
    dlg->cmdAddColumn_Click();
    flush();
    // Both tables are checked, so a column added to the selected table as well would also be
    // caught.
    EXPECT_EQ(q("SELECT count(*) FROM pg_attribute WHERE attname = 'note' AND attrelid = 'orders'::regclass"), "1");
    EXPECT_EQ(q("SELECT count(*) FROM pg_attribute WHERE attname = 'note' AND attrelid = 'parent_a'::regclass"), "0");
    EXPECT_EQ(forms::FindByName("frmAddColumn"), nullptr) << "the dialog closes after adding";
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
}

TEST_F(Actions, MenuAndPopupItemsAreBound) {
    for (const char* item : {"mnuSchemaTables", "mnuCTXTables_Create", "mnuCTXTables_Rename", "mnuCTXTables_Drop", "mnuCTXTables_RenameColumn",
                             "mnuCTXTables_AddColumn", "mnuCTXTables_Comment", "mnuCTXTables_Data", "mnuCTXTables_Refresh"})
        EXPECT_TRUE(commands::IsBound(item)) << item;
    EXPECT_TRUE(commands::Run("mnuCTXTables_Refresh"));
    // The same pointer as before, so the command reached the existing form and did not make a
    // second one.
    EXPECT_EQ(forms::FindByName("frmTables"), f) << "the one browser";

    // The frame's popup comes up on a right click over the tree, which keeps its selection.
    QMenu popup;
    popup.addAction("Refresh");
    // The lambda holds a reference to the local menu, so the source is cleared at the end of the
    // test, before the menu is destroyed. The checks in between are non-fatal, so a failed one
    // still reaches that line.
    commands::setPopupSource([&](const QString& name) { return name == "mnuCTXTables" ? &popup : nullptr; });
    // The tree must be on screen to have item rectangles and to take a mouse event.
    f->show();
    select(key("orders"));
    QTreeWidgetItem* other = f->trvBrowser->Find(key("parent_a"));
    // Mouse events of a scroll area go to its viewport, and visualItemRect() uses viewport
    // coordinates too.
    QTest::mouseClick(f->trvBrowser->viewport(), Qt::RightButton, {}, f->trvBrowser->visualItemRect(other).center());
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(f->trvBrowser->SelectedItem(), f->trvBrowser->Find(key("orders")));
    popup.hide();
    commands::setPopupSource({});
}
