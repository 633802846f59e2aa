// The index browser and editor: indexes of every method, unique, multi-column, partial and
// expression indexes shown from the real server; column nodes in index order; drop and comment
// by key; the editor's checks and statement; the length decode and the statement as tables.
#include "Commands.h"
#include "IndexStatement.h"
#include "SchemaFixture.h"
#include "frmAddIndex.h"
#include "frmComments.h"
#include "frmIndexes.h"
#include "platform/forms/Layout.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace schematest;
using schema::IndexDefinition;

// Works on plain values without server or window: IndexRefusal returns the first broken rule as a
// message or an empty string, and CreateIndexStatement turns a definition into SQL.
TEST(IndexStatement, ChecksInOrderThenBuildsQuotedStatement) {
    const auto def = [](const char* name, const char* table, QStringList columns, bool unique, const char* method) {
        return IndexDefinition{QString::fromUtf8(name), QString::fromUtf8(table), std::move(columns), unique, QString::fromLatin1(method)};
    };
    // Rows that break several rules fix the order of the checks. The first lacks name, table and
    // columns and is asked for the name; two columns in a unique hash index are refused for the
    // columns, not for the uniqueness. The method is compared with case, so a unique "BTREE" is
    // refused.
    const struct { IndexDefinition d; const char* refusal; } checks[] = {
        {def("", "", {}, true, "hash"), "You must enter a name for the index!"},
        {def("i", "", {"a"}, false, "btree"), "You must select a table to index!"},
        {def("i", "t", {}, false, "btree"), "You must select at least one column to index!"},
        {def("i", "t", {"a", "b"}, true, "hash"), "You can include only one column in a hash index!"},
        {def("i", "t", {"a", "b"}, false, "rtree"), "You can include only one column in a rtree index!"},
        {def("i", "t", {"a"}, true, "hash"), "Only btree indexes may be unique!"},
        {def("i", "t", {"a"}, true, "gist"), "Only btree indexes may be unique!"},
        {def("i", "t", {"a"}, true, "BTREE"), "Only btree indexes may be unique!"},
        {def("i", "t", {"a"}, false, "hash"), ""},
        {def("i", "t", {"a"}, false, "rtree"), ""},
        {def("i", "t", {"a", "b"}, false, "gist"), ""},   // gist takes several columns
        {def("i", "t", {"a", "b", "c"}, true, "btree"), ""},
    };
    for (const auto& c : checks) EXPECT_EQ(schema::IndexRefusal(c.d), c.refusal) << c.d.name.toStdString() << c.d.method.toStdString();

    // Builds the statement sent on one line and the preview on three. A double quote inside a name
    // is doubled, so the rest of the name stays within the identifier. The builder does no
    // checking: the last row, without table or columns, still yields text, which the editor shows
    // when it opens.
    const struct { IndexDefinition d; const char* sent; const char* preview; } statements[] = {
        {def("t_idx", "t", {"a"}, false, "btree"), "CREATE INDEX \"t_idx\" ON \"t\" USING btree (\"a\")",
         "CREATE INDEX \"t_idx\"\r\n  ON \"t\"\r\n  USING btree (\"a\")"},
        {def("u", "Order \"Lines\"", {"a", "b c"}, true, "btree"), "CREATE UNIQUE INDEX \"u\" ON \"Order \"\"Lines\"\"\" USING btree (\"a\", \"b c\")",
         "CREATE UNIQUE INDEX \"u\"\r\n  ON \"Order \"\"Lines\"\"\"\r\n  USING btree (\"a\", \"b c\")"},
        {def("x\"; DROP TABLE t; --", "t", {"a\")"}, false, "hash"), "CREATE INDEX \"x\"\"; DROP TABLE t; --\" ON \"t\" USING hash (\"a\"\")\")",
         nullptr},
        {def("_idx", "", {}, false, "btree"), "CREATE INDEX \"_idx\" ON \"\" USING btree ()", "CREATE INDEX \"_idx\"\r\n  ON \"\"\r\n  USING btree ()"},
    };
    for (const auto& s : statements) {
        EXPECT_EQ(schema::CreateIndexStatement(s.d), s.sent);
        // A null preview marks a row that is checked only in its sent form.
        if (s.preview) {
            EXPECT_EQ(schema::CreateIndexStatement(s.d, true), s.preview);
        }
    }
    // The flag changes only the third method, gist or rtree. The editor test below finds the list
    // with gist.
    EXPECT_EQ(schema::IndexMethods(true), (QStringList{"btree", "hash", "gist"}));
    EXPECT_EQ(schema::IndexMethods(false), (QStringList{"btree", "hash", "rtree"}));
}

namespace {
// One table carries an index of each method. The extension comes first because a gist index over
// an integer column, created later by the editor test, needs its operator classes. The scale below
// zero in numeric(5,-2) needs PostgreSQL 15, and the quoted name tests the doubling of quotes.
const char* Fixture = R"(
CREATE EXTENSION IF NOT EXISTS btree_gist;
CREATE TABLE shapes (id integer PRIMARY KEY, code varchar(20), price numeric(10,2), rough numeric(5,-2), b integer, a integer,
                     area box, body text, tags integer[], at timestamp, spot point);
CREATE INDEX shapes_code ON shapes USING btree (code);
CREATE UNIQUE INDEX shapes_ba ON shapes (b, a);
CREATE INDEX shapes_hash ON shapes USING hash (price);
CREATE INDEX shapes_gist ON shapes USING gist (area);
CREATE INDEX shapes_gin ON shapes USING gin (tags);
CREATE INDEX shapes_brin ON shapes USING brin (at);
CREATE INDEX shapes_spgist ON shapes USING spgist (spot);
CREATE INDEX shapes_partial ON shapes (a) WHERE a > 0;
CREATE INDEX shapes_expr ON shapes (lower(body));
CREATE INDEX shapes_rough ON shapes (rough);
CREATE TABLE other (code varchar(8));
CREATE INDEX other_code ON other (code);
CREATE INDEX pgdata_idx ON other (code);
CREATE INDEX "Odd ""Name""" ON other (code);
)";
} // namespace

// Opens the index browser over the objects above and gives the tests short ways to reach its
// nodes. A node is found by key, "D:" and the datasource for the root or "I:" and the OID for an
// index, so equal labels cause no mix-up.
struct Indexes : SchemaSession {
    frmIndexes* f = nullptr;
    QString databaseName() const override { return QStringLiteral("indexes"); }
    void SetUp() override {
        SchemaSession::SetUp();
        db->psql(Fixture);
        // The window is opened after the objects exist, so its first load lists them without a
        // refresh.
        f = forms::DefaultInstance<frmIndexes>();
    }
    QString root() const { return "D:" + basGlobal::gDatasource; }
    // Asks the server for the OID at each call. The text is read as an SQL identifier, so a name
    // with capitals or quotes must arrive already quoted. Once an index is dropped the cast fails,
    // so a key needed after that has to be taken before.
    QString key(const QString& index) const { return "I:" + q("SELECT '" + index + "'::regclass::oid"); }
    // A missing node and a node without children both give an empty list, so an empty result alone
    // does not prove that the node exists.
    QStringList children(const QString& k) const {
        QStringList out;
        QTreeWidgetItem* n = f->trvBrowser->Find(k);
        for (int i = 0; n && i < n->childCount(); ++i) out << n->child(i)->text(0);
        return out;
    }
    QTreeWidgetItem* click(QTreeWidgetItem* n) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a pointer. The null check below then ends the call.
        EXPECT_NE(n, nullptr);
        if (!n) return nullptr;
        f->trvBrowser->setSelectedItem(n);
        f->trvBrowser_NodeClick(n);
        return n;
    }
    QTreeWidgetItem* click(const QString& k) { return click(f->trvBrowser->Find(k)); }
    // The column node of an index with that text.
    QTreeWidgetItem* column(const QString& index, const QString& text) {
        // Column nodes exist only after an index has been clicked since the last refresh; without
        // that click this reports a failure and returns null.
        QTreeWidgetItem* n = f->trvBrowser->Find(key(index));
        for (int i = 0; n && i < n->childCount(); ++i)
            if (n->child(i)->text(0) == text) return n->child(i);
        ADD_FAILURE() << "no column " << text.toStdString() << " under " << index.toStdString();
        return nullptr;
    }
    // The frame of fraDetails now in front, which tells whether datasource, index or column
    // details are shown.
    QWidget* shown() const { return f->fraDetails->Visible(); }
};

// Follows one window from load through index, column and root clicks, a refresh, the system box
// and a resize. The order matters: the early checks need a tree in which nothing has been clicked,
// and the later ones compare with values kept from the load.
TEST_F(Indexes, EveryMethodAndKindShownWithColumnsInIndexOrder) {
    EXPECT_EQ(f->windowTitle(), "Indexes");
    EXPECT_TRUE(testenv::logTexts().contains("Loading Form: frmIndexes"));
    EXPECT_EQ(children(root()), (QStringList{"Odd \"Name\"", "other_code", "pgdata_idx", "shapes_ba", "shapes_brin", "shapes_code",
                                             "shapes_expr", "shapes_gin", "shapes_gist", "shapes_hash", "shapes_partial", "shapes_pkey",
                                             "shapes_rough", "shapes_spgist"}));
    EXPECT_TRUE(f->trvBrowser->Find(root())->isExpanded());
    EXPECT_EQ(shown(), static_cast<QWidget*>(f->fraDatasource));
    EXPECT_EQ(f->txtUsername->text(), basGlobal::gUsername);
    // After the load this box holds the command timeout; after a click on the root, further down,
    // it holds the connection timeout.
    EXPECT_EQ(f->txtTimeOut->text(), QString::number(basGlobal::gConnection.CommandTimeout()));
    EXPECT_TRUE(f->txtdbVer->toPlainText().startsWith("PostgreSQL 15")) << f->txtdbVer->toPlainText().toStdString();
    // Kept for comparison with the text after a click on the root, which is one blank longer.
    const QString afterRefresh = f->txtdbVer->toPlainText();
    EXPECT_FALSE(afterRefresh.endsWith(" "));
    EXPECT_FALSE(f->txtPlatform->text().isEmpty());
    EXPECT_FALSE(f->txtCompiler->toPlainText().isEmpty());
    EXPECT_FALSE(f->rsIndexColumns.IsOpen()) << "columns wait for the first index click";
    EXPECT_TRUE(children(key("shapes_ba")).isEmpty());

    // This first click opens the column recordset and fills in the column nodes of all listed
    // indexes.
    click(key("shapes_ba"));
    EXPECT_EQ(shown(), static_cast<QWidget*>(f->fraIndex));
    EXPECT_EQ(f->txtOID->text(), key("shapes_ba").mid(2));
    EXPECT_EQ(f->txtTable->text(), "shapes");
    EXPECT_EQ(f->txtUnique->text(), "Yes");
    EXPECT_EQ(f->txtPrimary->text(), "No");
    EXPECT_EQ(f->txtLossy->text(), "No");
    EXPECT_EQ(f->txtComments->toPlainText(), "");
    EXPECT_TRUE(f->trvBrowser->Find(key("shapes_ba"))->isExpanded());
    EXPECT_EQ(children(key("shapes_ba")), (QStringList{"b", "a"})) << "index order, not table order";
    // the first click gave every listed index its columns at once, expanding only the clicked one
    const struct { const char* index; QStringList columns; } all[] = {
        {"shapes_code", {"code"}}, {"shapes_hash", {"price"}}, {"shapes_gist", {"area"}},   {"shapes_gin", {"tags"}},
        {"shapes_brin", {"at"}},   {"shapes_spgist", {"spot"}}, {"shapes_partial", {"a"}}, {"shapes_expr", {"lower"}},
        {"shapes_pkey", {"id"}},   {"Odd \"Name\"", {"code"}},  {"other_code", {"code"}},  {"pgdata_idx", {"code"}},
    };
    for (const auto& i : all) {
        // Wraps the name as an SQL identifier with its quotes doubled, so key can resolve a name
        // such as Odd "Name" as well as the plain ones.
        const QString k = key(QStringLiteral("\"") + QString::fromUtf8(i.index).replace("\"", "\"\"") + "\"");
        EXPECT_EQ(children(k), i.columns) << i.index;
        EXPECT_FALSE(f->trvBrowser->Find(k)->isExpanded()) << i.index;
    }
    // Find returns null for an index that the tree does not list, so loading the columns has not
    // brought in nodes for hidden system indexes.
    EXPECT_EQ(f->trvBrowser->Find(key("pg_class_oid_index")), nullptr) << "system index columns add no nodes";

    click(key("shapes_pkey"));
    EXPECT_EQ(f->txtPrimary->text(), "Yes");
    EXPECT_EQ(f->txtUnique->text(), "Yes");

    click(column("shapes_hash", "price"));
    EXPECT_EQ(shown(), static_cast<QWidget*>(f->fraColumn));
    EXPECT_EQ(f->txtType->text(), "numeric");
    EXPECT_EQ(f->txtLength->text(), "10,2");
    EXPECT_EQ(f->txtNumber->text(), "1");
    // The key of a column is computed from its index's OID: for OID 16400 it is 4294967296 + 16400
    // * 2048 + 17 = 4328554513. The first term lies above any 32-bit OID, so it cannot equal an
    // index's own OID, and the cast to int8 gives the product room beyond 32 bits.
    const QString priceKey = q("SELECT 4294967296 + 'shapes_hash'::regclass::oid::int8 * 2048 + 17");
    EXPECT_EQ(f->txtColOID->text(), priceKey);
    click(column("shapes_rough", "rough"));
    // The scale is shown with its sign, so the length decode has to cope with a negative value.
    EXPECT_EQ(f->txtLength->text(), "5,-2");
    click(column("shapes_ba", "a"));
    // The number is the column's place in the index: a comes second in shapes_ba although it is
    // the sixth column of the table.
    EXPECT_EQ(f->txtNumber->text(), "2");
    EXPECT_EQ(f->txtType->text(), "int4");
    EXPECT_EQ(f->txtLength->text(), "4");
    // An expression has no table column behind it. The server names the index column after the
    // function, and its type is what lower returns.
    click(column("shapes_expr", "lower"));
    EXPECT_EQ(f->txtType->text(), "text");
    // three indexes on columns named code: each shows its own
    click(column("other_code", "code"));
    EXPECT_EQ(f->txtLength->text(), "8");
    // Both index and column would be ambiguous by label alone. The key differs because it is built
    // from this index's OID, so a lookup by name would show up here.
    EXPECT_EQ(f->txtColOID->text(), q("SELECT 4294967296 + 'other_code'::regclass::oid::int8 * 2048 + 17"));
    click(column("shapes_code", "code"));
    EXPECT_EQ(f->txtLength->text(), "20");
    EXPECT_EQ(f->txtColOID->text(), q("SELECT 4294967296 + 'shapes_code'::regclass::oid::int8 * 2048 + 17"));

    click(root());
    EXPECT_EQ(shown(), static_cast<QWidget*>(f->fraDatasource));
    EXPECT_EQ(f->txtTimeOut->text(), QString::number(basGlobal::gConnection.ConnectionTimeout()));
    EXPECT_TRUE(f->txtdbVer->toPlainText().startsWith("PostgreSQL 15"));
    EXPECT_EQ(f->txtdbVer->toPlainText(), afterRefresh + " ") << "a click keeps the blank that begins \" on \"";

    // a refresh hides the index and column frames without emptying them, and drops the column nodes
    f->cmdRefresh_Click();
    EXPECT_EQ(shown(), static_cast<QWidget*>(f->fraDatasource));
    EXPECT_EQ(f->txtColOID->text(), q("SELECT 4294967296 + 'shapes_code'::regclass::oid::int8 * 2048 + 17"));
    // The column nodes are gone and the recordset is closed, so the next index click has to read
    // the columns again.
    EXPECT_TRUE(children(key("shapes_ba")).isEmpty());
    EXPECT_FALSE(f->rsIndexColumns.IsOpen());

    // With the box ticked the system indexes join the tree, and a click gives them column nodes
    // like the user's own. The second click on the box takes them out again.
    f->chkIndexes->click();
    EXPECT_TRUE(children(root()).contains("pg_class_oid_index"));
    click(key("pg_class_oid_index"));
    EXPECT_EQ(children(key("pg_class_oid_index")), QStringList{"oid"});
    f->chkIndexes->click();
    EXPECT_FALSE(children(root()).contains("pg_class_oid_index"));
    EXPECT_TRUE(asked().isEmpty());

    // the tree takes what the window gains in width, the comment boxes what it gains in height
    f->show();
    f->resize(forms::TwipsToPixels(8325), forms::TwipsToPixels(4455));
    // The layout runs only when events are processed, so sizes read before this would be stale.
    QCoreApplication::processEvents();
    click(key("shapes_ba"));
    const QSize tree = f->trvBrowser->size();
    const int comments = f->txtComments->height();
    f->resize(f->width() + 300, f->height() + 200);
    QCoreApplication::processEvents();
    // The tree takes the whole gain of 300 by 200 pixels. The comment box is held only to more
    // than 150 of the 200.
    EXPECT_EQ(f->trvBrowser->width(), tree.width() + 300);
    EXPECT_EQ(f->trvBrowser->height(), tree.height() + 200);
    EXPECT_GT(f->txtComments->height(), comments + 150);
    // A size below the minimum is asked for, and the window must stop at the size it was given
    // above.
    f->resize(100, 100);
    EXPECT_GE(f->width(), forms::TwipsToPixels(8325));
    EXPECT_GE(f->height(), forms::TwipsToPixels(4455));
}

// Drops by the key of the selected node and takes out that node alone. The refusals, the answer
// No, a success and a refusal by the server follow in turn, each checked in both tree and
// catalogue.
TEST_F(Indexes, DropRemovesOnlyThatBranchByKey) {
    click(key("shapes_ba"));
    // Expanded as a marker: a reload would build new, collapsed nodes, so finding it still
    // expanded after the drop shows that the tree was changed in place.
    f->trvBrowser->Find(key("other_code"))->setExpanded(true);

    // Both nodes are looked up before the loop starts. The column is found only because the click
    // above loaded the column nodes.
    for (QTreeWidgetItem* n : {f->trvBrowser->Find(root()), column("shapes_ba", "b")}) {
        click(n);
        f->cmdDropIndex_Click();
    }
    EXPECT_EQ(asked(), (QStringList{"That object is not an index!", "That object is not an index!"}));
    // with no node selected there is nothing to read: the failure is reported, nothing is sent
    f->trvBrowser->setSelectedItem(nullptr);
    // The log is emptied so that the check below sees nothing but what this click sends.
    basMisc::ClearLogView();
    f->cmdDropIndex_Click();
    const QStringList reported = asked();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains("Function: frmIndexes, cmdDropIndex_Click")) << reported[0].toStdString();
    EXPECT_TRUE(testenv::executed().isEmpty());

    click(key("\"Odd \"\"Name\"\"\""));
    // Taken before the drop, because the server can no longer resolve the name afterwards.
    const QString oddKey = key("\"Odd \"\"Name\"\"\"");
    // With No the question is still asked, but the node and the index both stay.
    responder.answers = {ui::vbNo};
    f->cmdDropIndex_Click();
    EXPECT_EQ(asked(), QStringList{"Are you sure you wish to delete Odd \"Name\"?"});
    EXPECT_TRUE(f->trvBrowser->Contains(oddKey));
    EXPECT_EQ(q("SELECT count(*) FROM pg_class WHERE relname = 'Odd \"Name\"'"), "1");

    responder.answers = {ui::vbYes};
    f->cmdDropIndex_Click();
    EXPECT_EQ(asked(), QStringList{"Are you sure you wish to delete Odd \"Name\"?"});
    EXPECT_EQ(surface.sql, " DROP INDEX \"Odd \"\"Name\"\"\"") << "the SQL view shows it after a blank";
    // The statement sent has no leading blank, unlike the one in the SQL view.
    EXPECT_TRUE(testenv::executed().contains("DROP INDEX \"Odd \"\"Name\"\"\""));
    EXPECT_EQ(q("SELECT count(*) FROM pg_class WHERE relname = 'Odd \"Name\"'"), "0");
    EXPECT_FALSE(f->trvBrowser->Contains(oddKey));
    // the details follow the node that took the dropped one's place: Edit Comment reads no dead index
    QTreeWidgetItem* now = f->trvBrowser->SelectedItem();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->text(0), "other_code");
    EXPECT_EQ(shown(), static_cast<QWidget*>(f->fraIndex));
    EXPECT_EQ(f->txtOID->text(), q("SELECT 'other_code'::regclass::oid"));
    f->cmdComment_Click();
    // The comment editor is handed an OID through gCommentOID, so this shows which index the
    // browser holds as current.
    EXPECT_EQ(basGlobal::gCommentOID, q("SELECT 'other_code'::regclass::oid").toLongLong());
    // The editor was opened only for that OID and is closed without saving.
    if (QWidget* editor = forms::FindByName("frmComments")) forms::Unload(editor);
    EXPECT_EQ(children(key("shapes_ba")), (QStringList{"b", "a"}));
    EXPECT_TRUE(f->trvBrowser->Find(key("other_code"))->isExpanded()) << "the tree is not reloaded";

    // the server refuses the index behind a primary key: reported, and the node stays
    click(key("shapes_pkey"));
    responder.answers = {ui::vbYes};
    f->cmdDropIndex_Click();
    const QStringList refused = asked();
    ASSERT_EQ(refused.size(), 2);
    EXPECT_TRUE(refused[1].contains("frmIndexes, cmdDropIndex_Click")) << refused[1].toStdString();
    EXPECT_TRUE(f->trvBrowser->Contains(key("shapes_pkey")));

    // A reload from the server must agree with the tree that the drop changed in place.
    f->cmdRefresh_Click();
    EXPECT_FALSE(children(root()).contains("Odd \"Name\""));
    EXPECT_TRUE(children(root()).contains("shapes_pkey"));
}

// An index comment and a column comment are each written through the editor and read back in the
// browser. The column case also follows how long the browser remembers the column last shown: past
// a click on the root, but not past the drop of its index.
TEST_F(Indexes, CommentsOfIndexAndColumnByKeyThenTreeRebuilt) {
    // Nothing has been clicked since the load, so there is neither an index nor a column to hand
    // over.
    f->cmdComment_Click();
    EXPECT_EQ(asked(), QStringList{"You must select a column to edit the comment for."});

    click(key("shapes_code"));
    f->cmdComment_Click();
    auto* c = qobject_cast<frmComments*>(forms::FindByName("frmComments"));
    ASSERT_NE(c, nullptr);
    c->txtComments->setPlainText("Looks codes up");
    c->cmdSave_Click();
    flush();
    EXPECT_EQ(shown(), static_cast<QWidget*>(f->fraDatasource)) << "the editor's call-back rebuilt the tree";
    click(key("shapes_code"));
    EXPECT_EQ(f->txtComments->toPlainText(), "Looks codes up");

    click(column("shapes_code", "code"));
    // Kept as text, since the call-back after the save rebuilds the tree and the column has to be
    // found in the catalogue by this key.
    const QString columnKey = f->txtColOID->text();
    click(root());
    f->cmdComment_Click();   // the column last shown, though the datasource frame is up
    c = qobject_cast<frmComments*>(forms::FindByName("frmComments"));
    ASSERT_NE(c, nullptr);
    c->txtComments->setPlainText("The code's column");
    c->cmdSave_Click();
    flush();
    // The comment is stored under the key that the browser showed. The query after it works the
    // key out again from the index's OID, so a key that was wrong in both places would not pass.
    EXPECT_EQ(q("SELECT description FROM corvane_desc WHERE objoid = " + columnKey), "The code's column");
    EXPECT_EQ(q("SELECT objoid = 4294967296 + 'shapes_code'::regclass::oid::int8 * 2048 + 17 FROM corvane_desc "
                "WHERE description = 'The code''s column'"),
              "t");
    // The rebuilt tree has no column nodes yet, so the index has to be clicked before its column
    // can be found.
    click(key("shapes_code"));
    click(column("shapes_code", "code"));
    EXPECT_EQ(f->txtColComments->toPlainText(), "The code's column");
    EXPECT_TRUE(asked().isEmpty());

    // once its index is dropped, the column last shown is no longer handed over
    click(key("shapes_code"));
    responder.answers = {ui::vbYes};
    f->cmdDropIndex_Click();
    // Takes away the drop's question, so the last check sees only the message from Edit Comment.
    asked();
    click(root());
    f->cmdComment_Click();
    EXPECT_EQ(asked(), QStringList{"You must select a column to edit the comment for."});
}

// Takes the editor from its empty state through the refusals to a create, then repeats a create
// with the browser closed. The preview in surface.sql is compared after changes to table, columns,
// method and name.
TEST_F(Indexes, EditorChecksPreviewsAndCreates) {
    // Statements already logged are counted before the editor opens, so the later search for a
    // CREATE looks only at what came after.
    const qsizetype before = testenv::executed().size();
    f->cmdAddIndex_Click();
    auto* e = qobject_cast<frmAddIndex*>(forms::FindByName("frmAddIndex"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Create Index");
    EXPECT_EQ(e->txtIndexName->text(), "_idx");
    EXPECT_EQ(e->cboTables->currentIndex(), -1);
    EXPECT_EQ(surface.sql, "CREATE INDEX \"_idx\"\r\n  ON \"\"\r\n  USING btree ()");
    QStringList tables;
    for (int i = 0; i < e->cboTables->count(); ++i) tables << e->cboTables->itemText(i);
    EXPECT_EQ(tables, (QStringList{"other", "shapes"})) << "user tables only";
    QStringList methods;
    for (int i = 0; i < e->cboType->count(); ++i) methods << e->cboType->itemText(i);
    EXPECT_EQ(methods, (QStringList{"btree", "hash", "gist"}));
    // The preset "_idx" counts as a name, so the first check that can fail is the one for the
    // table.
    e->cmdCreate_Click();
    EXPECT_EQ(asked(), QStringList{"You must select a table to index!"});

    // Both helpers capture e by reference, so once e is pointed at a second editor they act on
    // that one without being defined again.
    const auto pick = [&](const QString& table) {
        e->cboTables->setCurrentIndex(e->cboTables->findText(table));
        e->cboTables_Click();
    };
    const auto tick = [&](const QString& column) {
        const auto items = e->lstColumns->findItems(column, Qt::MatchExactly);
        // A failure here leaves only the lambda, so a column that is not found stays unticked and
        // the test goes on.
        ASSERT_EQ(items.size(), 1) << column.toStdString();
        items.first()->setCheckState(Qt::Checked);
    };
    pick("other");
    e->txtIndexName->setText("typed");
    pick("shapes");
    EXPECT_EQ(e->txtIndexName->text(), "shapes_idx") << "a new table replaces the typed name";
    QStringList columns;
    for (int i = 0; i < e->lstColumns->count(); ++i) columns << e->lstColumns->item(i)->text();
    EXPECT_EQ(columns, (QStringList{"a", "area", "at", "b", "body", "code", "id", "price", "rough", "spot", "tags"}));
    // A table is chosen but no column is ticked, which gives the first of the three messages
    // checked below.
    e->cmdCreate_Click();
    // Ticked b before a, yet the statement lists a first: the columns follow the order of the
    // list, not that of the ticks.
    tick("b");
    tick("a");
    EXPECT_EQ(surface.sql, "CREATE INDEX \"shapes_idx\"\r\n  ON \"shapes\"\r\n  USING btree (\"a\", \"b\")");
    // Two columns and Unique break both rules for hash, and the column rule is reported first.
    // gist accepts two columns, so the same input then reaches the rule on uniqueness.
    e->cboType->setCurrentText("hash");
    e->chkUnique->setChecked(true);
    e->cmdCreate_Click();
    e->cboType->setCurrentText("gist");
    e->cmdCreate_Click();
    EXPECT_EQ(asked(), (QStringList{"You must select at least one column to index!", "You can include only one column in a hash index!",
                                    "Only btree indexes may be unique!"}));
    // None of the refused attempts may have sent a CREATE statement.
    for (const QString& s : testenv::executed().mid(before)) EXPECT_FALSE(s.startsWith("CREATE")) << s.toStdString();

    e->cboType->setCurrentText("btree");
    e->txtIndexName->setText("Pair \"ab\"");
    EXPECT_EQ(surface.sql, "CREATE UNIQUE INDEX \"Pair \"\"ab\"\"\"\r\n  ON \"shapes\"\r\n  USING btree (\"a\", \"b\")");
    e->cmdCreate->click();
    flush();
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_TRUE(testenv::executed().contains("CREATE UNIQUE INDEX \"Pair \"\"ab\"\"\" ON \"shapes\" USING btree (\"a\", \"b\")"));
    // The server's own definition confirms that name, uniqueness and column order arrived as
    // meant.
    EXPECT_EQ(q("SELECT pg_get_indexdef('\"Pair \"\"ab\"\"\"'::regclass)"),
              "CREATE UNIQUE INDEX \"Pair \"\"ab\"\"\" ON public.shapes USING btree (a, b)");
    EXPECT_EQ(forms::FindByName("frmAddIndex"), nullptr) << "the editor closes after a create";
    EXPECT_TRUE(children(root()).contains("Pair \"ab\""));

    // with the browser closed, a create opens it again; a refused statement keeps the editor
    f->cmdAddIndex_Click();
    e = qobject_cast<frmAddIndex*>(forms::FindByName("frmAddIndex"));
    ASSERT_NE(e, nullptr);
    // From here f no longer stands for an open browser, so what follows uses key, which asks only
    // the server, and finds windows by name.
    forms::Unload(f);
    flush();
    pick("shapes");
    // A gist index over a box and an integer works only with the operator classes from the
    // fixture's extension.
    tick("area");
    tick("id");
    e->cboType->setCurrentText("gist");
    e->txtIndexName->setText("shapes_code");   // taken
    e->cmdCreate_Click();
    ASSERT_EQ(asked().size(), 1);
    // It is the same editor with its input kept, so a new name alone makes the next attempt
    // succeed.
    EXPECT_EQ(forms::FindByName("frmAddIndex"), e);
    e->txtIndexName->setText("shapes_area_id");
    e->cmdCreate_Click();
    flush();
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_EQ(q("SELECT amname FROM pg_class c JOIN pg_am a ON a.oid = c.relam WHERE relname = 'shapes_area_id'"), "gist");
    // The create opened a new browser, whose tree already holds the new index.
    auto* reopened = qobject_cast<frmIndexes*>(forms::FindByName("frmIndexes"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened->trvBrowser->Find(key("shapes_area_id")), nullptr);
}

// Reaches the browser's actions by their command names instead of its methods, then checks the
// right click over the tree with a popup of the test's own.
TEST_F(Indexes, MenuPopupItemsAndRightClickCallTheOneBrowser) {
    EXPECT_TRUE(commands::Run("mnuSchemaIndexes"));
    // The same pointer shows that the menu brings up the open browser and makes no second one.
    EXPECT_EQ(forms::FindByName("frmIndexes"), f) << "the one browser";
    for (const char* item : {"mnuCTXIndexes_Create", "mnuCTXIndexes_Drop", "mnuCTXIndexes_Comment", "mnuCTXIndexes_Refresh"})
        EXPECT_TRUE(commands::IsBound(item)) << item;

    click(key("shapes_code"));
    EXPECT_TRUE(commands::Run("mnuCTXIndexes_Refresh"));
    EXPECT_EQ(shown(), static_cast<QWidget*>(f->fraDatasource));
    EXPECT_TRUE(commands::Run("mnuCTXIndexes_Drop"));
    // Run still returned true above: it tells that the command was carried out, while the failure
    // itself comes as a message.
    ASSERT_EQ(asked().size(), 1) << "the refresh selects no node: the drop's failure is reported";
    EXPECT_TRUE(commands::Run("mnuCTXIndexes_Comment"));
    EXPECT_EQ(asked(), (QStringList{"You must select a column to edit the comment for."}));
    EXPECT_TRUE(commands::Run("mnuCTXIndexes_Create"));
    EXPECT_NE(forms::FindByName("frmAddIndex"), nullptr);

    // the frame's popup comes up on a right click over the tree, which keeps its selection
    QMenu popup;
    popup.addAction("Refresh");
    // Answers only to the name of the index popup, so the popup becomes visible only if the tree
    // asks for exactly that one.
    commands::setPopupSource([&](const QString& name) { return name == "mnuCTXIndexes" ? &popup : nullptr; });
    f->show();
    QTreeWidgetItem* picked = f->trvBrowser->Find(key("shapes_code"));
    click(picked);
    QTreeWidgetItem* other = f->trvBrowser->Find(key("shapes_ba"));
    // The click lands on another node than the selected one; otherwise a selection that moved with
    // it would go unnoticed.
    QTest::mouseClick(f->trvBrowser->viewport(), Qt::RightButton, {}, f->trvBrowser->visualItemRect(other).center());
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(f->trvBrowser->SelectedItem(), picked);
    popup.hide();
    // The source refers to the local popup and must be removed before that goes out of scope.
    commands::setPopupSource({});
    // a left click on a node shows its details
    QTest::mouseClick(f->trvBrowser->viewport(), Qt::LeftButton, {}, f->trvBrowser->visualItemRect(other).center());
    EXPECT_EQ(f->txtOID->text(), key("shapes_ba").mid(2));
    EXPECT_TRUE(asked().isEmpty());
}

// With public searched before pg_catalog, functions planted there under the catalogue's names
// never run: the browser's reads name pg_catalog's own.
TEST_F(Indexes, PlantedCatalogueFunctionsNeverRun) {
    // Each planted function has the name and argument types of a built-in one and writes a row
    // when it runs, so the table records any call that reached it.
    db->psql("CREATE TABLE planted_calls (fn text);"
             "CREATE FUNCTION public.pg_table_is_visible(oid) RETURNS boolean LANGUAGE sql AS "
             "$$ INSERT INTO planted_calls VALUES ('pg_table_is_visible') RETURNING true $$;"
             "CREATE FUNCTION public.obj_description(oid, name) RETURNS text LANGUAGE sql AS "
             "$$ INSERT INTO planted_calls VALUES ('obj_description') RETURNING 'planted'::text $$;"
             "CREATE FUNCTION public.version() RETURNS text LANGUAGE sql AS "
             "$$ INSERT INTO planted_calls VALUES ('version') RETURNING 'planted'::text $$;");
    // The server searches pg_catalog first unless the path names it. Naming it after public is
    // what puts the planted functions ahead for calls without a schema.
    basGlobal::gConnection.Execute("SET search_path = public, pg_catalog");
    f->chkIndexes->click();   // the built-in indexes too, whose comments the server keeps
    // The four clicks visit a system index, a user index, a column and the datasource, so the
    // reads behind each kind of details are covered.
    click(key("pg_class_oid_index"));
    click(key("shapes_ba"));
    click(column("shapes_ba", "b"));
    click(root());
    EXPECT_TRUE(f->txtdbVer->toPlainText().startsWith("PostgreSQL 15"));
    EXPECT_EQ(q("SELECT count(*) FROM planted_calls"), "0");
    EXPECT_TRUE(asked().isEmpty());
    // the control: an unbound call on this connection does reach the plant
    basGlobal::gConnection.Execute("SELECT version()");
    // Without this the count of 0 above could also mean that the planted functions were out of
    // reach.
    EXPECT_EQ(q("SELECT fn FROM planted_calls"), "version");
}
