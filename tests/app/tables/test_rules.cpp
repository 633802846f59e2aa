// The table windows' state after each user step, as the user sees it: which length boxes and
// arrows each type enables and shows, the status text each kind of node leaves, and what
// follows each action (the browser's refresh, the designer's preview, the builder's emptied
// column list).
#include "TablesFixture.h"
#include "UpDown.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmAddColumn.h"
#include "frmAddTable.h"
#include "frmTableConst.h"
#include "frmTables.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Runs tables of cases against the windows: each test takes a step, such as picking a type,
// clicking a node or calling a handler, and compares the widgets with the expected state.
// schemaSql() supplies the tables that the TableRules fixture creates on the server before each
// test. pick() and lengthState() are templates, so the add-column dialog and the designer are held
// to the same list of types. Handlers are called directly after the widget is set, and traces such
// as panel texts or the preview are often cleared or overwritten first, so that what is found
// comes from the step under test.
QString schemaSql() {
    QFile f(QStringLiteral(CORVANE_TABLES_SCHEMA));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// What a length box pair shows after a type is picked.
struct LengthState {
    // Compared as a whole, so one EXPECT_EQ covers the enabled, shown and text rules together; the
    // stream operator makes a failure readable.
    bool lengthOn, arrowsOn, scaleShown, scaleArrowsShown;
    QString length;
    bool operator==(const LengthState&) const = default;
};
std::ostream& operator<<(std::ostream& os, const LengthState& s) {
    return os << "{length " << (s.lengthOn ? "on" : "off") << ", arrows " << (s.arrowsOn ? "on" : "off") << ", scale "
              << (s.scaleShown ? "shown" : "hidden") << ", scale arrows " << (s.scaleArrowsShown ? "shown" : "hidden") << ", text \""
              << s.length.toStdString() << "\"}";
}

template <class W> LengthState lengthState(const W* w) {
    // isHidden() and not isVisible(): the tests never show these windows, and a child of an
    // unshown window is not visible even if nothing hid it.
    return {w->txtLength->isEnabled(), w->udLength->isEnabled(), !w->txtLength2->isHidden(), !w->udLength2->isHidden(), w->txtLength->text()};
}

template <class W> void pick(W* w, const QString& type) {
    // An unknown type gives index -1, which the next line catches. That ASSERT leaves pick() only,
    // and the caller goes on.
    w->cboColumnType->setCurrentIndex(w->cboColumnType->findText(type));
    ASSERT_GE(w->cboColumnType->currentIndex(), 0) << type.toStdString();
    w->cboColumnType_Click();
}

// The values are in the order of the struct: length box, its arrows, scale box, its arrows, text.
// "1" is what a pick writes into a length box that is in use; a type without a length empties it.
const LengthState kCharacter{true, true, false, false, "1"};
const LengthState kNumeric{true, true, true, true, "1"};
const LengthState kNone{false, false, false, false, ""};

// Types in an order where each follows one of another mode, so a rule that leaves the last
// mode standing shows.
const QList<std::pair<QString, LengthState>> kTypeModes = {
    {"numeric", kNumeric}, {"varchar", kCharacter}, {"numeric", kNumeric}, {"int4", kNone},   {"bpchar", kCharacter},
    {"numeric", kNumeric}, {"char", kCharacter},    {"text", kNone},       {"numeric", kNumeric}, {"date", kNone},
};

} // namespace

struct TableRules : TablesSession {
    void SetUp() override {
        TablesSession::SetUp();
        db->psql(schemaSql());
        // SET lasts for the session that runs it, so it goes through the application's own
        // connection. Tables in both schemas can then be named without a prefix.
        basGlobal::gConnection.Execute("SET search_path = public, other");
    }
};

// ---- enable and visible rules

TEST_F(TableRules, AddColumnLengthBoxesAndArrowsFollowTheType) {
    auto* dlg = forms::DefaultInstance<frmAddColumn>();
    dlg->setTarget("\"parent_a\"", "parent_a");
    // Not the same as kNone: before the first pick the box is disabled but still holds "1", while
    // picking a type without a length empties it.
    EXPECT_EQ(lengthState(dlg), (LengthState{false, false, false, false, "1"})) << "at load";
    for (const auto& [type, want] : kTypeModes) {
        // A value that no pick produces, so a box that was not reset is noticed.
        dlg->txtLength->setText("7");
        dlg->txtLength2->setText("7");
        pick(dlg, type);
        EXPECT_EQ(lengthState(dlg), want) << type.toStdString();
        if (want.scaleShown) {
            EXPECT_TRUE(dlg->txtLength2->isEnabled() && dlg->udLength2->isEnabled()) << type.toStdString();
            EXPECT_EQ(dlg->txtLength2->text(), "1") << type.toStdString();
        }
    }
}

TEST_F(TableRules, DesignerInputsFollowTheType) {
    auto* d = forms::DefaultInstance<frmAddTable>();
    QList<std::pair<QString, LengthState>> modes = kTypeModes;
    // serial goes in after varchar and then after bpchar, with numeric next each time. The second
    // index counts the entry inserted first. Both times serial has to switch off a length box that
    // was on, and numeric has to bring everything back.
    modes.insert(2, {"serial", kNone});
    modes.insert(6, {"serial", kNone});
    for (const auto& [type, want] : modes) {
        pick(d, type);
        const bool serial = type == "serial";
        EXPECT_EQ(lengthState(d), want) << type.toStdString();
        EXPECT_EQ(d->txtLength2->isEnabled(), want.scaleShown) << type.toStdString();
        EXPECT_EQ(d->udLength2->isEnabled(), want.scaleShown) << type.toStdString();
        // A serial column carries its own default and primary key, so these inputs are off for it
        // and must come on again with the next type.
        for (QWidget* w : {static_cast<QWidget*>(d->txtDefault), static_cast<QWidget*>(d->chkColumnNull),
                           static_cast<QWidget*>(d->chkPrimaryKey)})
            EXPECT_EQ(w->isEnabled(), !serial) << type.toStdString() << " " << w->objectName().toStdString();
    }
}

// ---- status texts

TEST_F(TableRules, EachKindOfNodeLeavesItsStatusText) {
    auto* f = forms::DefaultInstance<frmTables>();
    const QString orders = q("SELECT 'orders'::regclass::oid");
    const QString parentA = q("SELECT 'parent_a'::regclass::oid");
    // Returns false for a key the tree does not hold. The panels are emptied just before the
    // handler runs, so a text found afterwards was written by this click.
    auto click = [&](const QString& key) {
        QTreeWidgetItem* n = f->trvBrowser->Find(key);
        if (!n) return false;
        f->trvBrowser->setSelectedItem(n);
        surface.panels.clear();
        f->trvBrowser_NodeClick(n);
        return true;
    };
    ASSERT_TRUE(click("T:" + orders));
    EXPECT_EQ(surface.panels.value(1), "Retrieving Table Info... Done.");
    // Together with the click on orders, this loads the children that childOf() searches below.
    ASSERT_TRUE(click("T:" + parentA));

    // Each child kind by its first letter, found under its table.
    auto childOf = [&](const QString& table, QChar kind) -> QString {
        QTreeWidgetItem* t = f->trvBrowser->Find("T:" + table);
        for (int i = 0; t && i < t->childCount(); ++i)
            if (KeyedTree::Key(t->child(i)).startsWith(QString(kind) + ':')) return KeyedTree::Key(t->child(i));
        // Also reached when the table itself is not in the tree; the ASSERT on the key in the loop
        // reports both cases.
        return {};
    };
    const QList<std::tuple<QString, QChar, QString>> kinds = {
        {parentA, 'F', "Retrieving Attribute Definition..."},
        {parentA, 'C', "Retrieving Check Definition..."},
        {orders, 'O', "Retrieving Foreign Key Definition..."},
        {parentA, 'P', "Retrieving Primary Key Definition..."},
        {parentA, 'U', "Retrieving Unique Constraint Definitions..."},
        {orders, 'T', "Retrieving Table Info..."},
    };
    for (const auto& [table, kind, status] : kinds) {
        // The kind T stands for the table node itself, so its key is built directly and not looked
        // up among the children.
        const QString key = kind == 'T' ? "T:" + table : childOf(table, kind);
        ASSERT_FALSE(key.isEmpty()) << QString(kind).toStdString();
        ASSERT_TRUE(click(key));
        EXPECT_EQ(surface.panels.value(1), status + " Done.") << key.toStdString();
        EXPECT_TRUE(testenv::logTexts().contains(status)) << status.toStdString();
    }
    ASSERT_TRUE(click("D:" + basGlobal::gDatasource));
    EXPECT_FALSE(surface.panels.value(1).contains("Retrieving")) << "the datasource node begins no status";
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
}

// ---- what follows an action

TEST_F(TableRules, RenamesRefreshTheBrowser) {
    auto* f = forms::DefaultInstance<frmTables>();
    const QString orders = "T:" + q("SELECT 'orders'::regclass::oid");
    // Drops the "T:" in front, leaving the bare oid that childrenOf() takes.
    const quint32 ordersOid = orders.mid(2).toUInt();
    auto select = [&](const QString& key) {
        QTreeWidgetItem* n = f->trvBrowser->Find(key);
        ASSERT_NE(n, nullptr) << key.toStdString();
        f->trvBrowser->setSelectedItem(n);
        f->trvBrowser_NodeClick(n);
    };
    auto firstColumn = [&]() -> QString {
        QTreeWidgetItem* t = f->trvBrowser->Find(orders);
        for (int i = 0; t && i < t->childCount(); ++i)
            if (KeyedTree::Key(t->child(i)).startsWith("F:")) return KeyedTree::Key(t->child(i));
        return {};
    };
    // The column is renamed before the table. The node keys hold oids and not names, so the key
    // for orders still finds the table after both renames.
    const struct {
        const char* action;
        bool column;
        QString newName;
        void (frmTables::*run)();
    } actions[] = {
        {"rename column", true, "renamed_col", &frmTables::cmdRenColumn_Click},
        {"rename table", false, "orders_renamed", &frmTables::cmdRenTable_Click},
    };
    for (const auto& a : actions) {
        // Clicking the table first loads its columns, without which firstColumn() would find none.
        select(orders);
        if (a.column) select(firstColumn());
        // Shows that the children are held before the rename, so the null after it means they were
        // dropped.
        ASSERT_NE(f->childrenOf(ordersOid), nullptr);
        responder.inputs = {a.newName};
        (f->*a.run)();
        EXPECT_TRUE(errors().isEmpty()) << a.action << errors().join("\n").toStdString();
        EXPECT_EQ(f->trvBrowser->SelectedItem(), f->trvBrowser->topLevelItem(0)) << a.action << ": the datasource is selected again";
        EXPECT_TRUE(f->fraDetails->IsShown(f->fraDatasource)) << a.action;
        EXPECT_EQ(f->childrenOf(ordersOid), nullptr) << a.action << ": the children are read again at the next click";
        select(orders);
        QStringList names;
        QTreeWidgetItem* t = f->trvBrowser->Find(orders);
        for (int i = 0; i < t->childCount(); ++i) names << t->child(i)->text(0);
        // The table's own text joins its children's, so one check serves both the column and the
        // table rename.
        names << t->text(0);
        EXPECT_TRUE(names.contains(a.newName)) << a.action << ": the tree shows the new name";
    }
}

namespace {
QStringList texts(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}
// The preview as the designer writes it, from its three lists.
QString designerPreview(const QString& table, const QStringList& cols, const QStringList& cons, const QStringList& parents) {
    const QString indent = "\r\n    ";
    QString s = "CREATE TABLE \"" + table + "\" (";
    // Each entry but the last is followed by a comma, and the line break belongs to the entry
    // after it. Columns x and y of table t give CREATE TABLE "t" ( and then x, and y on indented
    // lines of their own.
    for (int i = 0; i + 1 < cols.size(); ++i) s += indent + cols[i] + ", ";
    s += indent + (cols.isEmpty() ? QString() : cols.last());
    if (!cons.isEmpty()) {
        s += ", ";
        for (int i = 0; i + 1 < cons.size(); ++i) s += indent + cons[i] + ", ";
        s += indent + cons.last();
    }
    if (!parents.isEmpty()) {
        // This bracket closes the columns and constraints, so the one added at the end closes the
        // INHERITS list. Without parents that last bracket closes the columns.
        s += ")\r\n  INHERITS (";
        for (int i = 0; i + 1 < parents.size(); ++i) s += indent + parents[i] + ", ";
        s += indent + parents.last();
    }
    return s + ")";
}
} // namespace

TEST_F(TableRules, EveryListChangeRebuildsTheDesignerPreview) {
    auto* d = forms::DefaultInstance<frmAddTable>();
    d->txtTable->setText("t");
    auto addColumn = [&](const QString& name) {
        d->txtColumnName->setText(name);
        pick(d, "int4");
        d->cmdAddColumn_Click();
    };
    auto addParent = [&](const QString& name) {
        d->kxsTables->SelectItemText(name);
        d->cmdAddInherit_Click();
    };
    addColumn("a");
    addColumn("b");
    addColumn("c");
    d->AddConstraint("CHECK (a > 0)");
    d->AddConstraint("UNIQUE (b)");
    d->AddConstraint("CHECK (c > 1)");
    addParent("parent_a");
    addParent("pgbench_like");
    addParent("child");
    // No message means that no entry was refused, so each list holds three and the row numbers
    // below are valid.
    ASSERT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();

    // The rows follow on from each other. The columns a, b, c become b, a, c by the move down of
    // row 0, then b, c, a by the move up of row 2, and b, a once row 1 is deleted.
    const struct {
        const char* action;
        QListWidget* list;
        int row;
        void (frmAddTable::*run)();
    } actions[] = {
        {"column down", d->lstColumns, 0, &frmAddTable::cmdDown_Click},
        {"column up", d->lstColumns, 2, &frmAddTable::cmdUp_Click},
        {"column delete", d->lstColumns, 1, &frmAddTable::cmdDeleteColumn_Click},
        {"constraint down", d->lstConstraints, 0, &frmAddTable::cmdDownConstraint_Click},
        {"constraint up", d->lstConstraints, 2, &frmAddTable::cmdUpConstraint_Click},
        {"constraint delete", d->lstConstraints, 0, &frmAddTable::cmdDeleteConstraint_Click},
        {"parent down", d->lstInherits, 0, &frmAddTable::cmdDownInherit_Click},
        {"parent up", d->lstInherits, 2, &frmAddTable::cmdUpInherit_Click},
        {"parent delete", d->lstInherits, 1, &frmAddTable::cmdDeleteInherit_Click},
    };
    for (const auto& a : actions) {
        const QStringList before = texts(a.list);
        a.list->setCurrentRow(a.row);
        // Without this, a handler that never rebuilt the preview could be missed. The check that
        // the list changed rules out a handler that did nothing.
        surface.sqlView = "stale";
        (d->*a.run)();
        EXPECT_NE(texts(a.list), before) << a.action << ": the list changed";
        EXPECT_EQ(surface.sqlView, designerPreview("t", texts(d->lstColumns), texts(d->lstConstraints), texts(d->lstInherits))) << a.action;
    }
    EXPECT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();
}

TEST_F(TableRules, PickingAnotherReferencedTableReplacesItsColumns) {
    auto* d = forms::DefaultInstance<frmAddTable>();
    d->cmdAddConstraint_Click();
    auto* b = qobject_cast<frmTableConst*>(forms::FindByName("frmTableConst"));
    ASSERT_NE(b, nullptr);
    b->kxsType->SelectItem(QStringLiteral("Foreign Key"));
    // The lists are compared whole, so columns left over from the last pick would fail. The return
    // to parent_a goes from four columns to three and shows that the shorter list replaces the
    // longer one.
    const QList<std::pair<QString, QStringList>> picks = {
        {"parent_a", {"id", "name", "price"}},
        {"orders", {"id", "a_id", "b_code", "b_region"}},
        {"child", {"id", "name", "price", "extra"}},
        {"parent_a", {"id", "name", "price"}},
    };
    for (const auto& [table, columns] : picks) {
        ASSERT_GE(b->kxsTables->SelectItemText(table), 0) << table.toStdString();
        EXPECT_EQ(texts(b->lstReferencedColumns), columns) << table.toStdString();
        EXPECT_EQ(surface.panels.value(1), "Retrieving column names... Done.") << table.toStdString();
    }
}
