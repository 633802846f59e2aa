// The table browser on the real server: every table listed once (partitioned, inherited, quoted
// and look-alike names included, shadowed names qualified), a table's children read for it alone
// at its first click or expansion, and every details frame matching the catalogue.
#include "TablesFixture.h"
#include "frmTables.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// The unnamed namespace keeps this function local to the file, so another test file can have one
// of the same name.
QString schemaSql() {
    QFile f(QStringLiteral(CORVANE_TABLES_SCHEMA));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}
} // namespace

struct Browser : TablesSession {
    frmTables* f = nullptr;
    void SetUp() override {
        // The base goes first because it makes the database and the connection. Schema and search
        // path follow, and the form comes last, since it reads its list when it is created.
        TablesSession::SetUp();
        db->psql(schemaSql());
        basGlobal::gConnection.Execute("SET search_path = public, other");
        f = forms::DefaultInstance<frmTables>();
    }
    // Gives the texts of a node's children in tree order, so comparisons check the order as well.
    // A missing node and a node without children both give an empty list.
    QStringList children(const QString& key) const {
        QStringList out;
        QTreeWidgetItem* n = f->trvBrowser->Find(key);
        for (int i = 0; n && i < n->childCount(); ++i) out << n->child(i)->text(0);
        return out;
    }
    // Resolved through psql, whose session does not have the search path set above. Names outside
    // public are therefore written with their schema.
    QString oid(const QString& regclass) const { return q("SELECT '" + regclass + "'::regclass::oid"); }
    QString tableKey(const QString& regclass) const { return "T:" + oid(regclass); }
    QTreeWidgetItem* click(const QString& key) {
        QTreeWidgetItem* n = f->trvBrowser->Find(key);
        // ASSERT can only be used in a function returning void, so the failure is recorded here
        // and null is returned by hand.
        EXPECT_NE(n, nullptr) << key.toStdString();
        if (!n) return nullptr;
        f->trvBrowser->setSelectedItem(n);
        f->trvBrowser_NodeClick(n);
        return n;
    }
    // The child of a table with that text.
    QString childKey(const QString& table, const QString& text) const {
        // Searches the children that are already loaded, so click or expand the table first.
        QTreeWidgetItem* n = f->trvBrowser->Find(table);
        for (int i = 0; n && i < n->childCount(); ++i)
            if (n->child(i)->text(0) == text) return KeyedTree::Key(n->child(i));
        // A wrong name is reported here with its table, since the empty key alone would only show
        // up later as a node not found.
        ADD_FAILURE() << "no child " << text.toStdString() << " under " << table.toStdString();
        return {};
    }
    static QString lines(QPlainTextEdit* e) { return e->toPlainText(); }
};

TEST_F(Browser, ListsEveryTableOnceWithShadowedNamesQualified) {
    EXPECT_EQ(f->windowTitle(), "Tables");
    EXPECT_TRUE(testenv::logTexts().contains("Loading Form: frmTables"));
    const QString root = "D:" + basGlobal::gDatasource;
    // Everything hangs under a single datasource node, which the checks below use as the root.
    ASSERT_EQ(f->trvBrowser->topLevelItemCount(), 1);
    EXPECT_EQ(f->trvBrowser->SelectedItem(), f->trvBrowser->Find(root));
    EXPECT_TRUE(f->trvBrowser->Find(root)->isExpanded());
    // the table the bare name reaches stays bare; a name holding a quote is written quoted
    EXPECT_EQ(children(root), QStringList({"child", "events", "events_2026", "\"odd \"\"q'uote\"", "orders", "other.parent_b",
                                           "parent_a", "parent_b", "pgbench_like"}));
    // Both parent_b tables have a node of their own because keys come from OIDs and not from
    // names.
    EXPECT_TRUE(f->trvBrowser->Contains(tableKey("other.parent_b")));
    EXPECT_TRUE(f->trvBrowser->Contains(tableKey("events")));
    EXPECT_EQ(f->fraDetails->Visible(), static_cast<QWidget*>(f->fraDatasource));
    EXPECT_EQ(f->txtUsername->text(), basGlobal::gUsername);
    EXPECT_EQ(f->txtTimeOut->text(), QString::number(basGlobal::gConnection.ConnectionTimeout()));
    EXPECT_TRUE(f->txtdbVer->toPlainText().startsWith("PostgreSQL 15"));
    EXPECT_FALSE(f->txtPlatform->text().isEmpty());
    EXPECT_FALSE(f->txtCompiler->toPlainText().isEmpty());
    for (const QString& t : {"orders", "parent_a", "events"}) {
        QTreeWidgetItem* n = f->trvBrowser->Find(tableKey(t));
        // With no children, the default policy would draw no expander, and a table could not be
        // opened before its first click.
        EXPECT_EQ(n->childCount(), 0) << "children wait for the table's first click";
        EXPECT_EQ(n->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator) << "yet the node offers to open";
        // Null means not read yet, which is different from read and found empty.
        EXPECT_EQ(f->childrenOf(oid(t).toUInt()), nullptr);
    }

    f->chkTables->click();   // system tables: the catalogue and the helper set as well
    EXPECT_TRUE(children(root).contains("pg_class"));
    EXPECT_TRUE(children(root).contains("corvane_desc"));
    EXPECT_FALSE(children(root).contains("not_on_path"));
    // The second click turns the option off again, and the system tables must leave the list.
    f->chkTables->click();
    EXPECT_FALSE(children(root).contains("pg_class"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
}

// A name is qualified wherever the bare name would reach another relation (here a view earlier
// on the path), and no two tables share a label.
TEST_F(Browser, LabelsNameExactlyTheTableTheStatementsReach) {
    // The table has three rows and the view of the same name gives one, so a row count tells which
    // of them a statement reached. The table public."s1.dup" looks like dup in s1 unless its label
    // is quoted.
    db->psql("CREATE SCHEMA s1; CREATE SCHEMA s2; CREATE TABLE s2.shadowed (a int); INSERT INTO s2.shadowed VALUES (1), (2), (3);"
             "CREATE VIEW public.shadowed AS SELECT 1 AS a; CREATE TABLE public.dup (a int); CREATE TABLE s1.dup (a int);"
             "CREATE TABLE public.\"s1.dup\" (a int)");
    basGlobal::gConnection.Execute("SET search_path = public, other, s1, s2");
    // The labels depend on the path, which is read at refresh, so the change shows only after this
    // call.
    f->cmdRefresh_Click();
    const QString root = "D:" + basGlobal::gDatasource;
    const QStringList labels = children(root);
    for (const char* label : {"s2.shadowed", "dup", "s1.dup", "\"s1.dup\""}) EXPECT_TRUE(labels.contains(label)) << label;
    EXPECT_FALSE(labels.contains("shadowed")) << "the view is not a table";
    // Looked up by OID, so each label is tied to its own table and not merely present somewhere in
    // the list.
    EXPECT_EQ(f->trvBrowser->Find(tableKey("s1.dup"))->text(0), "s1.dup");
    EXPECT_EQ(f->trvBrowser->Find(tableKey("public.\"s1.dup\""))->text(0), "\"s1.dup\"");

    // Empties the log so that entry 0 below is the first statement of this click.
    basMisc::ClearLogView();
    click(tableKey("s2.shadowed"));
    EXPECT_EQ(f->txtRows->text(), "3") << "the table's rows, not the view's";
    // The statement carries the schema even though s2 is on the path, because the bare name would
    // find the view in public first.
    EXPECT_EQ(testenv::executed().value(0), "SELECT pg_catalog.count(*) As records FROM \"s2\".\"shadowed\"");

    // The path read at each refresh: the session's temporary schema comes first once it
    // exists, and a path changed since the last refresh is the one labelled.
    basGlobal::gConnection.Execute("CREATE TEMP TABLE dup (a int)");
    // PostgreSQL searches the temporary schema before the listed ones. The bare label "dup"
    // therefore moves to the temporary table and the one in public becomes "public.dup".
    f->cmdRefresh_Click();
    const QStringList withTemp = children(root);
    for (const char* label : {"dup", "public.dup", "s1.dup"}) EXPECT_TRUE(withTemp.contains(label)) << label;
    ado::Recordset temp;   // the session's own table, which no other session sees
    // Must run on the program's connection: psql is another session, where pg_temp does not hold
    // this table.
    temp.Open("SELECT 'pg_temp.dup'::regclass::oid", basGlobal::gConnection, ado::adOpenForwardOnly, ado::adLockReadOnly);
    QTreeWidgetItem* tempNode = f->trvBrowser->Find("T:" + temp.Fields(0).Text());
    ASSERT_NE(tempNode, nullptr);
    EXPECT_EQ(tempNode->text(0), "dup");
    temp.Close();
    // Removes the temporary table and puts s1 before public, so the two labels swap: s1's table
    // becomes "dup" and public's is qualified.
    basGlobal::gConnection.Execute("DROP TABLE pg_temp.dup; SET search_path = s1, public");
    f->cmdRefresh_Click();
    EXPECT_EQ(f->trvBrowser->Find(tableKey("s1.dup"))->text(0), "dup");
    EXPECT_EQ(f->trvBrowser->Find(tableKey("public.dup"))->text(0), "public.dup");
    EXPECT_EQ(f->trvBrowser->Find(tableKey("s2.shadowed")), nullptr) << "off the path";
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
}

TEST_F(Browser, FirstClickOrExpansionReadsThatTableAlone) {
    const QString orders = tableKey("orders");
    // Clears what loading the form logged, so the list read below holds this click's statements
    // alone.
    basMisc::ClearLogView();
    click(orders);
    EXPECT_EQ(f->fraDetails->Visible(), static_cast<QWidget*>(f->fraTable));
    EXPECT_TRUE(f->trvBrowser->Find(orders)->isExpanded());
    EXPECT_EQ(children(orders), QStringList({"id", "a_id", "b_code", "b_region", "orders_id_check", "fk_b", "orders_a_id_fkey",
                                             "orders_b_code_b_region_key"}));
    // The row count, then the five kinds in the order their nodes stand, each for this table.
    const QStringList first = testenv::executed();
    // One row count and five reads of children make six. Fatal, because the loop below indexes up
    // to entry 5.
    ASSERT_EQ(first.size(), 6) << first.join("\n").toStdString();
    EXPECT_TRUE(first[0].contains("count(*)"));
    // For OID 16400 this is "= 16400::pg_catalog.oid". A read that fetched children of all tables
    // would not hold it.
    const QString constant = "= " + oid("orders") + "::pg_catalog.oid";
    // In tree order: columns, checks, foreign keys, primary key, unique indexes. The fourth text
    // is also part of the fifth, so it is the longer one that tells the two index reads apart.
    const char* kinds[] = {"AS column_name", "AS check_name", "AS tgconstrname", "x.indisprimary", "NOT x.indisprimary"};
    for (int i = 0; i < 5; ++i) {
        // Shifted by one because entry 0 is the row count.
        EXPECT_TRUE(first[i + 1].contains(kinds[i])) << first[i + 1].toStdString();
        EXPECT_TRUE(first[i + 1].contains(constant)) << first[i + 1].toStdString();
    }
    EXPECT_TRUE(children(tableKey("parent_a")).isEmpty()) << "other tables wait for their own first click";
    // Once read, a table shows an expander only if it has children.
    EXPECT_EQ(f->trvBrowser->Find(orders)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);

    // Opening a node with its button reads its children and leaves the details as they were.
    const QString parentA = tableKey("parent_a");
    // Expands the node without calling the click handler, so the children arrive through the
    // expansion alone.
    f->trvBrowser->Find(parentA)->setExpanded(true);
    EXPECT_EQ(children(parentA), QStringList({"id", "name", "price", "positive", "parent_a_pkey", "parent_a_name_key"}));
    // The details still show orders, whose node is also still the selected one.
    EXPECT_EQ(f->txtOID->text(), oid("orders"));
    EXPECT_EQ(f->trvBrowser->SelectedItem(), f->trvBrowser->Find(orders));
    // Closing and opening again repeats the expansion; children added twice would make 12 where 6
    // are expected.
    f->trvBrowser->Find(parentA)->setExpanded(false);
    f->trvBrowser->Find(parentA)->setExpanded(true);
    EXPECT_EQ(children(parentA).size(), 6) << "a second opening adds nothing";

    // The child inherits the columns and the check "positive" of its parent but not the primary
    // and unique keys, as PostgreSQL does not pass those on. The table in other has a single
    // column and nothing else.
    for (const auto& [table, kids] : {std::pair{"child", QStringList({"id", "name", "price", "extra", "positive"})},
                                      std::pair{"public.parent_b", QStringList({"code", "region", "parent_b_pkey"})},
                                      std::pair{"other.parent_b", QStringList({"z"})}, std::pair{"events", QStringList({"at", "v"})}}) {
        f->trvBrowser->Find(tableKey(table))->setExpanded(true);
        EXPECT_EQ(children(tableKey(table)), kids) << table;
    }

    // A later click runs the row count alone.
    basMisc::ClearLogView();
    // Its children were already read by the expansion, so a first click after that counts as a
    // later one.
    click(tableKey("parent_a"));
    const QStringList later = testenv::executed();
    EXPECT_EQ(later, QStringList({"SELECT pg_catalog.count(*) As records FROM \"parent_a\""}));
    // The count is taken anew at each click, which is why this one statement still runs.
    EXPECT_EQ(f->txtRows->text(), "2");
    EXPECT_EQ(f->txtOID->text(), oid("parent_a"));
    EXPECT_EQ(f->txtOwner->text(), basGlobal::gUsername);
    EXPECT_EQ(f->txtIndexes->text(), "Yes");
    EXPECT_EQ(f->txtPrimaryKey->text(), "Yes");
    EXPECT_EQ(f->txtTriggers->text(), "Yes") << "the foreign key from orders puts triggers on it";
    EXPECT_EQ(f->txtRules->text(), "No");
    EXPECT_EQ(f->txtShared->text(), "No");

    click(tableKey("\"odd \"\"q''uote\""));   // its first click: the count, then its children
    EXPECT_TRUE(testenv::executed().contains("SELECT pg_catalog.count(*) As records FROM \"odd \"\"q'uote\""));
    // Column texts are raw names: the quote in the first one is not doubled as it is in the
    // table's label.
    EXPECT_EQ(children(tableKey("\"odd \"\"q''uote\"")), QStringList({"col \"x' y", "b c"}));
    EXPECT_EQ(f->txtRows->text(), "0");
    click(tableKey("other.parent_b"));
    // This table was also read by expansion earlier, so the count is the last statement logged.
    EXPECT_EQ(testenv::executed().last(), "SELECT pg_catalog.count(*) As records FROM \"other\".\"parent_b\"");
    // a table whose checks, keys and indexes are none is not read again either
    for (const QString& t : {QStringLiteral("other.parent_b"), QStringLiteral("\"odd \"\"q''uote\""), QStringLiteral("orders")}) {
        // Cleared for each table, so the size checked below counts one click alone.
        basMisc::ClearLogView();
        click(tableKey(t));
        EXPECT_EQ(testenv::executed().size(), 1) << t.toStdString() << ": " << testenv::executed().join("\n").toStdString();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
}

TEST_F(Browser, DetailsOfEveryKindMatchTheCatalogue) {
    const QString parentA = tableKey("parent_a"), orders = tableKey("orders"), parentB = tableKey("public.parent_b");
    // The three clicks load the children of the tables used below; childKey() finds nothing under
    // a table that has not been read.
    click(orders);
    click(parentB);
    click(parentA);

    click(childKey(parentA, "price"));
    EXPECT_EQ(f->fraDetails->Visible(), static_cast<QWidget*>(f->fraColumn));
    EXPECT_EQ(f->txtType->text(), "numeric");
    // Precision and scale share one box for numeric; the varying-length column further down shows
    // a single number.
    EXPECT_EQ(f->txtLength->text(), "10,2");
    EXPECT_EQ(f->txtNumber->text(), "3");
    EXPECT_EQ(f->txtDefault->text(), "0");
    EXPECT_EQ(f->txtNotNull->text(), "No");
    // Columns get a number computed from the table's OID and their position, which is 3 for price.
    // With table OID 16400 it is 4294967296 + 33587200 + 19 = 4328554515.
    EXPECT_EQ(f->txtColOID->text(), QString::number(4294967296LL + oid("parent_a").toLongLong() * 2048 + 3 + 16));
    click(childKey(parentA, "name"));
    EXPECT_EQ(f->txtLength->text(), "20");
    EXPECT_EQ(f->txtNotNull->text(), "Yes");

    click(childKey(parentA, "positive"));
    EXPECT_EQ(f->fraDetails->Visible(), static_cast<QWidget*>(f->fraCheck));
    // Filtered by table as well, because the child table has inherited a constraint of the same
    // name and the query would otherwise give two rows.
    EXPECT_EQ(f->txtCheckOID->text(), q("SELECT oid FROM pg_constraint WHERE conname = 'positive' AND conrelid = 'parent_a'::regclass"));
    // The expected text comes from the server's own rendering of the expression, so the test does
    // not depend on how PostgreSQL places brackets and casts.
    EXPECT_EQ(lines(f->txtCheckDefinition), q("SELECT pg_get_expr(conbin, conrelid) FROM pg_constraint WHERE conname = 'positive' "
                                              "AND conrelid = 'parent_a'::regclass"));

    click(childKey(orders, "fk_b"));
    EXPECT_EQ(f->fraDetails->Visible(), static_cast<QWidget*>(f->fraForeign));
    EXPECT_EQ(f->txtForeignOID->text(), q("SELECT oid FROM pg_constraint WHERE conname = 'fk_b'"));
    EXPECT_EQ(f->txtForeignTable->text(), "parent_b");
    // The numbers pair the two lists: b_code refers to code and b_region to region. Each line ends
    // in a line break, the last one too.
    EXPECT_EQ(lines(f->txtLocalColumns), "1) b_code\n2) b_region\n");
    EXPECT_EQ(lines(f->txtForeignColumns), "1) code\n2) region\n");
    click(childKey(orders, "orders_a_id_fkey"));
    EXPECT_EQ(lines(f->txtLocalColumns), "1) a_id\n");
    EXPECT_EQ(lines(f->txtForeignColumns), "1) id\n");

    click(childKey(parentB, "parent_b_pkey"));
    EXPECT_EQ(f->fraDetails->Visible(), static_cast<QWidget*>(f->fraPrimary));
    // A key's regclass is its index, so the OID shown is that of the index and not of the
    // constraint, unlike for checks and foreign keys.
    EXPECT_EQ(f->txtPrimaryOID->text(), oid("parent_b_pkey"));
    // Listed in key order without numbers, as there is no second list to pair them with.
    EXPECT_EQ(lines(f->txtPrimaryColumns), "code\nregion\n");
    click(childKey(orders, "orders_b_code_b_region_key"));
    EXPECT_EQ(f->fraDetails->Visible(), static_cast<QWidget*>(f->fraUnique));
    EXPECT_EQ(f->txtUniqueOID->text(), oid("orders_b_code_b_region_key"));
    EXPECT_EQ(lines(f->txtUniqueColumns), "b_code\nb_region\n");

    // Going back to the root checks that its frame replaces that of the last child.
    click("D:" + basGlobal::gDatasource);
    EXPECT_EQ(f->fraDetails->Visible(), static_cast<QWidget*>(f->fraDatasource));
    EXPECT_EQ(f->txtTimeOut->text(), QString::number(basGlobal::gConnection.CommandTimeout()));
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
}

TEST_F(Browser, SystemColumnsComeFirstWhenAsked) {
    // The table gets two different comments, one in the server's catalogue and one in the helper
    // table, so the text shown tells which was read.
    db->psql("COMMENT ON TABLE pgbench_like IS 'server side'; "
             "INSERT INTO corvane_desc VALUES ('pgbench_like'::regclass::oid::int8, 'kept by us')");
    // Switched before the click because toggling refreshes the tree and drops children already
    // loaded.
    f->chkFields->click();
    const QString t = tableKey("pgbench_like");
    click(t);
    // The order is by column number: system columns are negative, from tableoid at -6 to ctid at
    // -1, and the table's own column starts at 1.
    EXPECT_EQ(children(t), QStringList({"tableoid", "cmax", "xmax", "cmin", "xmin", "ctid", "n"}));
    EXPECT_EQ(lines(f->txtComments), "kept by us") << "a user table's comment is the program's own";
    f->chkFields->click();
    EXPECT_TRUE(children(t).isEmpty()) << "the refresh drops the children";
    // The same key works after the refresh, and the children are read again with the new setting.
    click(t);
    EXPECT_EQ(children(t), QStringList({"n"}));
}

TEST_F(Browser, AReadThatFailedIsRetriedByTheNextClick) {
    const QString orders = tableKey("orders");
    // The children can't be read without the helper table, so moving it away makes the read fail
    // while orders itself stays intact.
    db->psql("ALTER TABLE corvane_desc RENAME TO corvane_desc_away");
    click(orders);
    ASSERT_EQ(errors().size(), 1);
    // The error is reported under the click handler, where the read was started.
    EXPECT_TRUE(errors()[0].contains("Function: frmTables, trvBrowser_NodeClick"));
    EXPECT_TRUE(children(orders).isEmpty());
    // Staying closed matters: an open node without children would look like a table that has none.
    EXPECT_FALSE(f->trvBrowser->Find(orders)->isExpanded());
    db->psql("ALTER TABLE corvane_desc_away RENAME TO corvane_desc");
    click(orders);
    // All eight children, so the failed read was not remembered as an empty result.
    EXPECT_EQ(children(orders).size(), 8);
    EXPECT_TRUE(f->trvBrowser->Find(orders)->isExpanded());
    // The error count has not grown, so the second click ran without a report.
    EXPECT_EQ(errors().size(), 1);
}

// The list is read on a worker thread while the old tree is cleared: its error still reaches
// the refresh's own report, the window is left with no stale nodes, and the next refresh fills it.
TEST_F(Browser, AFailedRefreshIsReportedAndTheNextOneFillsTheTree) {
    const QString root = "D:" + basGlobal::gDatasource;
    // Breaks the read of the list itself, in the same way as the helper table breaks the read of
    // children.
    db->psql("ALTER TABLE corvane_desc RENAME TO corvane_desc_away");
    f->cmdRefresh_Click();
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].contains("Function: frmTables, cmdRefresh_Click"));
    // Even the datasource node is gone, so nothing from before the failure can be clicked.
    EXPECT_EQ(f->trvBrowser->Count(), 0);
    // A widget left with updates disabled would not repaint, and the next refresh would fill a
    // tree that nobody can see.
    EXPECT_TRUE(f->trvBrowser->updatesEnabled());
    db->psql("ALTER TABLE corvane_desc_away RENAME TO corvane_desc");
    f->cmdRefresh_Click();
    EXPECT_TRUE(children(root).contains("orders"));
    // A click after the recovery shows that the new nodes work and not only that their labels are
    // back.
    click(tableKey("orders"));
    EXPECT_EQ(f->txtOID->text(), oid("orders"));
    // One error in all: the failed refresh was reported once, and neither the second refresh nor
    // the click added to it.
    EXPECT_EQ(errors().size(), 1);
}
