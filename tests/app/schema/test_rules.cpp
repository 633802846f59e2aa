// The schema windows as the user sees them after each step: the status text each browser leaves
// at refresh and selection, the objects a browser lists by the search path, the index browser's
// Yes/No boxes against the catalogue, the trigger editor's events in their fixed order whatever
// the order of the ticks, and the database editor's caret after a change.
#include "SchemaFixture.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmAddDatabase.h"
#include "frmAddTrigger.h"
#include "frmDatabases.h"
#include "frmFunctions.h"
#include "frmIndexes.h"
#include "frmLanguages.h"
#include "frmSequences.h"
#include "frmTriggers.h"
#include "frmViews.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace schematest;

namespace {
// Holds one object of each kind in public, plus a sequence and an indexed table in each of two
// further schemas. Only onpath is on the search path at the start, so what a browser lists from
// offpath would show that it ignores the path.
struct SchemaRules : SchemaSession {
    QString databaseName() const override { return QStringLiteral("rules"); }
    // The base SetUp comes first because the objects are created through its db. Windows are
    // opened by the tests afterwards, so their first load already finds everything.
    void SetUp() override {
        SchemaSession::SetUp();
        db->psql("CREATE TABLE orders (id int PRIMARY KEY, code text UNIQUE, n int);"
                 "CREATE INDEX orders_n ON orders (n);"
                 "CREATE VIEW v_one AS SELECT id FROM orders;"
                 "CREATE FUNCTION f_one() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END';"
                 "CREATE TRIGGER t_one BEFORE INSERT ON orders FOR EACH ROW EXECUTE FUNCTION f_one();"
                 "CREATE SEQUENCE s_one;"
                 "CREATE SCHEMA onpath; CREATE SCHEMA offpath;"
                 "CREATE SEQUENCE onpath.s_two; CREATE SEQUENCE offpath.s_three;"
                 "CREATE TABLE onpath.t2 (a int); CREATE INDEX i_two ON onpath.t2 (a);"
                 "CREATE TABLE offpath.t3 (a int); CREATE INDEX i_three ON offpath.t3 (a);");
        // SET holds just for the session that runs it, so it goes over gConnection, the connection
        // the browsers read through.
        basGlobal::gConnection.Execute("SET search_path = public, onpath");
    }
    // Labels of the nodes directly under the tree's root, in tree order; an empty tree gives an
    // empty list instead of a crash.
    QStringList indexNames(frmIndexes* f) const {
        QStringList out;
        QTreeWidgetItem* root = f->trvBrowser->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i) out << root->child(i)->text(0);
        return out;
    }
};

// Returns the base pointer whatever the window type, so that all the browsers fit one column of a
// case table.
template <class W> schema::ObjectBrowser* open() { return forms::DefaultInstance<W>(); }
} // namespace

// ---- status texts

TEST_F(SchemaRules, EachBrowserLeavesItsStatusAtRefreshAndSelection) {
    // An empty entry means that the selection step is skipped, as for languages, where the fixture
    // creates none to select.
    const struct {
        const char* window;
        std::function<schema::ObjectBrowser*()> open;
        QString entry, refreshed, selected;
    } cases[] = {
        {"frmDatabases", open<frmDatabases>, db->name, "Retrieving database names...", "Retrieving database info..."},
        {"frmViews", open<frmViews>, "v_one", "Retrieving View Names...", "Retrieving View Info..."},
        {"frmFunctions", open<frmFunctions>, "f_one", "Retrieving Function Names...", "Retrieving Function Info..."},
        {"frmSequences", open<frmSequences>, "s_one", "Retrieving Sequence Names...", "Retrieving Sequence Info..."},
        {"frmTriggers", open<frmTriggers>, "t_one", "Retrieving Trigger Names...", "Retrieving trigger info..."},
        {"frmLanguages", open<frmLanguages>, {}, "Retrieving Language Names...", {}},
    };
    for (const auto& c : cases) {
        // The panels are cleared before each step, so a text left by the step before cannot pass
        // for a new one. Panel 1 should then hold the progress text and its ending, for example
        // "Retrieving View Names... Done."
        surface.panels.clear();
        schema::ObjectBrowser* w = c.open();
        EXPECT_EQ(surface.panels.value(1), c.refreshed + " Done.") << c.window << " at load";
        surface.panels.clear();
        w->cmdRefresh_Click();
        EXPECT_EQ(surface.panels.value(1), c.refreshed + " Done.") << c.window << " at refresh";
        if (c.entry.isEmpty()) continue;
        surface.panels.clear();
        QListWidget* l = w->list();
        const auto found = l->findItems(c.entry, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << c.window << " lists " << c.entry.toStdString();
        // Making the item current is enough to load its details; no click handler is called here.
        l->setCurrentItem(found[0]);
        EXPECT_EQ(surface.panels.value(1), c.selected + " Done.") << c.window << " at selection";
    }

    // The index browser is a tree with its own texts for refresh, index and column, so it is
    // checked apart from the list windows.
    auto* f = forms::DefaultInstance<frmIndexes>();
    surface.panels.clear();
    f->cmdRefresh_Click();
    EXPECT_EQ(surface.panels.value(1), "Retrieving Index Definitions... Done.");
    QTreeWidgetItem* index = f->trvBrowser->Find("I:" + q("SELECT 'orders_n'::regclass::oid"));
    ASSERT_NE(index, nullptr);
    // Selects the node and then calls the click handler by hand. A failed ASSERT_NE leaves only
    // this lambda, and the test goes on with the next click.
    auto click = [&](QTreeWidgetItem* n, const QString& status) {
        ASSERT_NE(n, nullptr) << status.toStdString();
        surface.panels.clear();
        f->trvBrowser->setSelectedItem(n);
        f->trvBrowser_NodeClick(n);
        EXPECT_EQ(surface.panels.value(1), status + " Done.");
    };
    click(index, "Retrieving Index Info...");
    // The column nodes are added by the click on an index, so child(0) exists only because the
    // line above ran first.
    click(index->child(0), "Retrieving Index Column Definitions...");
    EXPECT_TRUE(asked().isEmpty());
}

// ---- which rows a list shows

TEST_F(SchemaRules, BrowsersListOnlyWhatTheSearchPathReaches) {
    auto* s = forms::DefaultInstance<frmSequences>();
    EXPECT_EQ(entries(s->list()), (QStringList{"s_one", "s_two"})) << "offpath.s_three is outside the path";
    auto* f = forms::DefaultInstance<frmIndexes>();
    const QStringList listed = indexNames(f);
    EXPECT_TRUE(listed.contains("i_two") && listed.contains("orders_n")) << listed.join(",").toStdString();
    EXPECT_FALSE(listed.contains("i_three")) << listed.join(",").toStdString();

    // The windows stay open while offpath takes the place of onpath. The refresh alone has to swap
    // s_two for s_three and i_two for i_three, which shows that the path is read anew each time
    // and not kept from the load.
    basGlobal::gConnection.Execute("SET search_path = public, offpath");
    s->cmdRefresh_Click();
    f->cmdRefresh_Click();
    EXPECT_EQ(entries(s->list()), (QStringList{"s_one", "s_three"}));
    EXPECT_TRUE(indexNames(f).contains("i_three"));
    EXPECT_FALSE(indexNames(f).contains("i_two"));
}

// ---- Yes/No boxes

TEST_F(SchemaRules, IndexBoxesSayWhatTheCatalogueHolds) {
    // Walks over each index in the tree and compares its boxes with pg_index, read by the same
    // OID.
    auto* f = forms::DefaultInstance<frmIndexes>();
    QTreeWidgetItem* root = f->trvBrowser->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    QStringList uniques, primaries;
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* n = root->child(i);
        // A node's key is "I:" followed by the index's OID, so dropping two characters turns
        // "I:16400" into "16400".
        const QString oid = KeyedTree::Key(n).mid(2);
        f->trvBrowser->setSelectedItem(n);
        f->trvBrowser_NodeClick(n);
        // One string carries both answers: orders_pkey gives "Yes Yes", the index behind the
        // UNIQUE column "Yes No", orders_n "No No". The size check that follows guards truth[1]
        // against a query that returned nothing.
        const QStringList truth = q("SELECT CASE WHEN indisunique THEN 'Yes' ELSE 'No' END || ' ' || CASE WHEN indisprimary THEN 'Yes' "
                                    "ELSE 'No' END FROM pg_index WHERE indexrelid = " + oid).split(' ');
        ASSERT_EQ(truth.size(), 2) << n->text(0).toStdString();
        EXPECT_EQ(f->txtUnique->text(), truth[0]) << n->text(0).toStdString();
        EXPECT_EQ(f->txtPrimary->text(), truth[1]) << n->text(0).toStdString();
        EXPECT_EQ(f->txtLossy->text(), "No") << n->text(0).toStdString();
        uniques << f->txtUnique->text();
        primaries << f->txtPrimary->text();
    }
    // Guards the loop above against proving nothing: both boxes must have shown both values, so a
    // box stuck on one answer, or an empty tree, fails here.
    for (const QStringList* l : {&uniques, &primaries}) EXPECT_TRUE(l->contains("Yes") && l->contains("No")) << l->join(",").toStdString();
}

// ---- order inside a statement

TEST_F(SchemaRules, TriggerEventsKeepTheirOrderWhateverTheTickOrder) {
    // Each non-empty set of events is ticked in each possible order, and each time a trigger is
    // really created, so preview, sent statement and catalogue can be compared for that order.
    forms::DefaultInstance<frmTriggers>()->cmdCreateTrig_Click();
    auto* e = qobject_cast<frmAddTrigger*>(forms::FindByName("frmAddTrigger"));
    ASSERT_NE(e, nullptr);
    e->kxsTable->setText("orders");
    e->cboFunction->setCurrentIndex(e->cboFunction->findText("f_one()"));
    const char* words[] = {"INSERT", "UPDATE", "DELETE"};
    // pg_trigger's type bits for insert, update and delete
    const int bits[] = {4, 16, 8};
    int made = 0;
    // Bit i of subset stands for words[i]: 5 is binary 101 and gives ticks {0, 2}, INSERT and
    // DELETE. Starting at 1 leaves out the empty set.
    for (int subset = 1; subset < 8; ++subset) {
        std::vector<int> ticks;
        for (int i = 0; i < 3; ++i)
            if (subset & (1 << i)) ticks.push_back(i);
        QStringList expected;
        // The expected tgtype starts at 3 and gains one bit per event: INSERT and DELETE give 3 +
        // 4 + 8 = 15, all three events 31.
        int type = 1 | 2;   // row, before
        // The expected words are taken while ticks is still ascending, before the permutations
        // begin. The same ascending start is what lets next_permutation reach each order before it
        // returns false.
        for (int i : ticks) {
            expected << words[i];
            type |= bits[i];
        }
        do {
            // All boxes are cleared first, so the clicks below set them in exactly the order under
            // test.
            for (QCheckBox* b : e->chkEvent) b->setChecked(false);
            QStringList order;
            for (int i : ticks) {
                e->chkEvent[i]->click();
                order << words[i];
            }
            const std::string label = order.join(" then ").toStdString();
            // The running number keeps the names apart, since triggers on one table may not share
            // a name, and lets the catalogue query find this one.
            const QString name = QStringLiteral("trg_%1").arg(++made);
            e->txtName->setText(name);
            const QStringList lines = surface.sql.split("\r\n");
            ASSERT_GE(lines.size(), 2) << label;
            EXPECT_EQ(lines[1], "  BEFORE " + expected.join(" OR ")) << label;
            e->cmdCreate_Click();
            flush();
            EXPECT_TRUE(asked().isEmpty()) << label;
            EXPECT_TRUE(testenv::executed().contains("CREATE TRIGGER \"" + name + "\" BEFORE " + expected.join(" OR ") +
                                                     " ON \"orders\" FOR EACH ROW EXECUTE PROCEDURE \"public\".\"f_one\"()"))
                << label;
            EXPECT_EQ(q("SELECT tgtype FROM pg_trigger WHERE tgname = '" + name + "'"), QString::number(type)) << label;
            // The editor is opened and looked up again after each create instead of relying on the
            // old pointer, and table and function are chosen anew for the next order.
            forms::DefaultInstance<frmTriggers>()->cmdCreateTrig_Click();
            e = qobject_cast<frmAddTrigger*>(forms::FindByName("frmAddTrigger"));
            ASSERT_NE(e, nullptr);
            e->kxsTable->setText("orders");
            e->cboFunction->setCurrentIndex(e->cboFunction->findText("f_one()"));
        } while (std::next_permutation(ticks.begin(), ticks.end()));
    }
    // Three single events in one order, three pairs in two and one triple in six: 3 + 6 + 6 = 15.
    EXPECT_EQ(made, 15) << "every subset in every tick order";
}

// ---- what follows an action

TEST_F(SchemaRules, DatabaseNameIsLoweredWithTheCaretAtItsEnd) {
    forms::DefaultInstance<frmDatabases>()->cmdCreatedb_Click();
    auto* e = qobject_cast<frmAddDatabase*>(forms::FindByName("frmAddDatabase"));
    ASSERT_NE(e, nullptr);
    // The steps build on each other's text: X typed at position 1 of "sales" gives "sxales", then
    // Q at 0 gives "qsxales", and z at 3 gives "qsxzales".
    const struct {
        int caretBefore;   // -1: at the end
        const char* typed;
        const char* after;
    } steps[] = {{-1, "Sales", "sales"}, {1, "X", "sxales"}, {0, "Q", "qsxales"}, {3, "z", "qsxzales"}, {-1, "DB", "qsxzalesdb"}};
    for (const auto& s : steps) {
        // With -1 the caret is left alone, so the last step also shows that the step before it
        // really left the caret at the end: "DB" is appended.
        if (s.caretBefore >= 0) e->txtDatabase->setCursorPosition(s.caretBefore);
        QTest::keyClicks(e->txtDatabase, s.typed);
        EXPECT_EQ(e->txtDatabase->text(), s.after);
        // The caret goes to the end even after typing in the middle. qstrlen counts bytes, which
        // equals characters here because the texts are ASCII.
        EXPECT_EQ(e->txtDatabase->cursorPosition(), int(qstrlen(s.after))) << s.typed << " typed at " << s.caretBefore;
        EXPECT_EQ(surface.sql, QString("CREATE DATABASE \"") + s.after + "\"");
    }
}

// The objects created here lie beside the user's own and differ only in how their names begin, so
// their being hidden shows that a name prefix is enough to count as system. They are made before
// the windows open, so the first load sees them.
TEST_F(SchemaRules, ShowSystemDecidesWhichRowsEachBrowserLists) {
    db->psql("CREATE VIEW pg_like_view AS SELECT 1 AS a; CREATE VIEW corvane_like_view AS SELECT 1 AS a;"
             "CREATE FUNCTION pg_like_fn() RETURNS int LANGUAGE sql AS 'SELECT 1';"
             "CREATE FUNCTION corvane_like_fn() RETURNS int LANGUAGE sql AS 'SELECT 1';"
             "CREATE SEQUENCE pg_like_seq; CREATE SEQUENCE corvane_like_seq;");
    // an entry shows the object's name, a function's with its arguments after it
    auto lists = [](const QListWidget* l, const QString& name) {
        // The opening bracket ends the name: "f_one" matches "f_one()", but "lower" does not match
        // a longer function name that merely begins with it.
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == name || l->item(i)->text().startsWith(name + "(")) return true;
        return false;
    };
    const struct {
        const char* window;
        std::function<schema::ObjectBrowser*()> open;
        const char* box;
        QString user;
        QStringList hidden;   // listed only with Show System ticked
    } cases[] = {
        {"frmViews", open<frmViews>, "chkSystem", "v_one", {"pg_like_view", "corvane_like_view", "pg_tables", "corvane_views"}},
        {"frmFunctions", open<frmFunctions>, "chkFunctions", "f_one", {"pg_like_fn", "corvane_like_fn", "lower", "corvane_get_desc"}},
        {"frmSequences", open<frmSequences>, "chkSystem", "s_one", {"pg_like_seq", "corvane_like_seq"}},
    };
    for (const auto& c : cases) {
        schema::ObjectBrowser* w = c.open();
        auto* box = w->findChild<QCheckBox*>(c.box);
        ASSERT_NE(box, nullptr) << c.window;
        // click() toggles the box, so the three checks below mean hidden, listed and hidden again
        // only if it starts cleared.
        ASSERT_FALSE(box->isChecked()) << c.window;
        EXPECT_TRUE(lists(w->list(), c.user)) << c.window << " " << c.user.toStdString();
        for (const QString& h : c.hidden) EXPECT_FALSE(lists(w->list(), h)) << c.window << " without system: " << h.toStdString();
        box->click();
        EXPECT_TRUE(lists(w->list(), c.user)) << c.window << " " << c.user.toStdString();
        for (const QString& h : c.hidden) EXPECT_TRUE(lists(w->list(), h)) << c.window << " with system: " << h.toStdString();
        box->click();
        for (const QString& h : c.hidden) EXPECT_FALSE(lists(w->list(), h)) << c.window << " cleared again: " << h.toStdString();
    }
}
