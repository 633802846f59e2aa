// The trigger browser and editor: the type bits in words (INSTEAD OF and TRUNCATE included) for
// triggers of every timing and event on the real server, the foreign-key triggers hidden, a
// trigger created through the table selector and dropped on its table.
#include "SchemaFixture.h"
#include "Commands.h"
#include "SqlText.h"
#include "TriggerType.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmAddTrigger.h"
#include "frmTriggers.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace schematest;

TEST(TriggerType, BitsInWords) {
    struct Case { int type; bool modern; const char *forEach, *executes, *event; };
    // The values add up from 1 row, 2 before, 4 insert, 8 delete, 16 update, 32 truncate and 64
    // instead of. So 26 is 2 + 8 + 16: no row bit gives Statement, then Before, then Delete
    // Update. With neither 2 nor 64 set the timing is After. Event words come in the fixed order
    // Insert, Delete, Update, Truncate, each with a trailing blank, and 65536 + 7 keeps just the
    // 7.
    const Case cases[] = {
        {5, true, "Row", "After", "Insert "},
        {26, true, "Statement", "Before", "Delete Update "},
        {0, true, "Statement", "After", ""},
        {1 | 64 | 4 | 16, true, "Row", "Instead Of", "Insert Update "},
        {32, true, "Statement", "After", "Truncate "},
        {1 | 2 | 4 | 8 | 16 | 32, true, "Row", "Before", "Insert Delete Update Truncate "},
        {64 | 32 | 4, false, "Statement", "After", "Insert "},          // 7.x knows neither bit
        {65536 + 7, true, "Row", "Before", "Insert "},                 // read as 16 bits
    };
    for (const Case& c : cases) {
        const schema::TriggerTypeText t = schema::DecodeTriggerType(c.type, c.modern);
        EXPECT_EQ(t.forEach, c.forEach) << c.type;
        EXPECT_EQ(t.executes, c.executes) << c.type;
        EXPECT_EQ(t.event, c.event) << c.type;
    }
}

namespace {
// The base SetUp must run first, since db is used right after it. The foreign key makes the server
// add triggers of its own, the view is there because INSTEAD OF triggers are allowed on views
// only, and plain() is a function that does not return trigger, which the editor must leave out.
struct Triggers : SchemaSession {
    void SetUp() override {
        SchemaSession::SetUp();
        db->psql("CREATE TABLE orders(id int PRIMARY KEY, n int);"
                 "CREATE TABLE \"Order Items\"(order_id int REFERENCES orders(id));"
                 "CREATE VIEW open_orders AS SELECT * FROM orders;"
                 "CREATE FUNCTION check_order() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END';"
                 "CREATE FUNCTION plain(int4, text) RETURNS int4 LANGUAGE sql AS 'SELECT 1';");
    }
};
} // namespace

TEST_F(Triggers, EachTimingAndEventDecodedAsTheCatalogueSays) {
    // The deferrable unique constraint adds one more internal trigger, which the list must hide
    // along with those of the foreign key.
    db->psql("CREATE TRIGGER t_before_row BEFORE INSERT ON orders FOR EACH ROW EXECUTE FUNCTION check_order();"
             "CREATE TRIGGER t_after_stmt AFTER UPDATE OR DELETE ON orders FOR EACH STATEMENT EXECUTE FUNCTION check_order();"
             "CREATE TRIGGER t_truncate AFTER TRUNCATE ON orders FOR EACH STATEMENT EXECUTE FUNCTION check_order();"
             "CREATE TRIGGER t_instead INSTEAD OF INSERT OR UPDATE ON open_orders FOR EACH ROW EXECUTE FUNCTION check_order();"
             "COMMENT ON TRIGGER t_truncate ON orders IS 'x';"
             "ALTER TABLE orders ADD CONSTRAINT late_n UNIQUE (n) DEFERRABLE");
    frmTriggers* w = forms::DefaultInstance<frmTriggers>();
    EXPECT_EQ(entries(w->list()), (QStringList{"t_after_stmt", "t_before_row", "t_instead", "t_truncate"}))
        << "the triggers the server makes for the foreign key and the deferred key are hidden";
    struct Expect { const char *name, *table, *forEach, *executes, *event; };
    // t_after_stmt was declared UPDATE OR DELETE but reads "Delete Update ", because the words
    // follow the order of the bits and not that of the statement.
    for (const Expect& e : {Expect{"t_before_row", "orders", "Row", "Before", "Insert "},
                            Expect{"t_after_stmt", "orders", "Statement", "After", "Delete Update "},
                            Expect{"t_truncate", "orders", "Statement", "After", "Truncate "},
                            Expect{"t_instead", "open_orders", "Row", "Instead Of", "Insert Update "}}) {
        pick(w->list(), e.name);
        // Looking up by name alone works because these names are used once; the server keeps
        // trigger names unique per table, not per database.
        EXPECT_EQ(w->boxText("txtOID"), q(QString("SELECT oid FROM pg_trigger WHERE tgname = '%1'").arg(e.name)));
        EXPECT_EQ(w->boxText("txtTable"), e.table) << e.name;
        EXPECT_EQ(w->boxText("txtFunction"), "check_order");
        EXPECT_EQ(w->boxText("txtForEach"), e.forEach) << e.name;
        EXPECT_EQ(w->boxText("txtExecutes"), e.executes) << e.name;
        EXPECT_EQ(w->boxText("txtEvent"), e.event) << e.name;
    }
    EXPECT_TRUE(testenv::logTexts().count("Loading Form: frmTriggers") >= 1);
    // Ticking the box refreshes the list. That is the second load line counted below; the picks in
    // between add none.
    w->systemBox()->click();
    const QStringList all = entries(w->list());
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const QString& n) { return n.startsWith("RI_ConstraintTrigger_"); }));
    // The count covers the whole catalogue without a filter, so a trigger still left out while the
    // box is ticked would show up here.
    EXPECT_EQ(QString::number(all.size()), q("SELECT count(*) FROM pg_trigger")) << "ticked, every one, the helper set's guard too";
    EXPECT_EQ(testenv::logTexts().count("Loading Form: frmTriggers"), 2) << "every refresh writes the load line";
}

TEST_F(Triggers, CreatedThroughTheSelectorAndDroppedOnItsTable) {
    frmTriggers* w = forms::DefaultInstance<frmTriggers>();
    w->cmdCreateTrig_Click();
    auto* e = qobject_cast<frmAddTrigger*>(forms::FindByName("frmAddTrigger"));
    ASSERT_NE(e, nullptr);
    // A new editor starts with BEFORE and FOR EACH ROW chosen, but with no event, table or
    // function.
    EXPECT_EQ(surface.sql, "CREATE TRIGGER \"\"\r\n  BEFORE\r\n  ON \"\"\r\n  FOR EACH ROW\r\n  EXECUTE PROCEDURE");
    QStringList functions;
    for (int i = 0; i < e->cboFunction->count(); ++i) functions << e->cboFunction->itemText(i);
    EXPECT_TRUE(functions.contains("check_order()"));
    EXPECT_FALSE(functions.contains("plain(int4, text)")) << "only functions that return trigger";
    for (const QString& f : functions)
        EXPECT_FALSE(f.startsWith("RI_FKey_") || f.startsWith("trigger_in(")) << "the server's own: " << f.toStdString();
    QStringList tables;
    for (int i = 0; i < e->kxsTable->list()->count(); ++i) tables << e->kxsTable->list()->itemText(i);
    // The view open_orders is not among the tables on offer, although the server would take an
    // INSTEAD OF trigger on it.
    EXPECT_EQ(tables, (QStringList{"Order Items", "orders"}));

    // Four clicks, each getting one check further: name, event, table, function. The order of the
    // messages below is therefore the order of the checks.
    e->cmdCreate_Click();
    e->txtName->setText("we\"ird");
    e->cmdCreate_Click();
    e->chkEvent[2]->setChecked(true);
    e->cmdCreate_Click();
    e->kxsTable->setText("Order Items");
    e->cmdCreate_Click();
    EXPECT_EQ(asked(), (QStringList{"You must enter a name for the trigger!", "You must select at least one trigger event!",
                                    "You must select a table to create the trigger on!",
                                    "You must select a function for the trigger to execute!"}));
    // Boxes 0 and 2 are INSERT and DELETE, as the preview shows; they appear in box order although
    // 2 was ticked first.
    e->chkEvent[0]->setChecked(true);
    e->cboFunction->setCurrentIndex(e->cboFunction->findText("check_order()"));
    EXPECT_EQ(surface.sql, "CREATE TRIGGER \"we\"\"ird\"\r\n  BEFORE INSERT OR DELETE\r\n  ON \"Order Items\"\r\n"
                           "  FOR EACH ROW\r\n  EXECUTE PROCEDURE \"public\".\"check_order\"()");
    e->cmdCreate->click();
    flush();
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_TRUE(testenv::executed().contains(
        "CREATE TRIGGER \"we\"\"ird\" BEFORE INSERT OR DELETE ON \"Order Items\" FOR EACH ROW EXECUTE PROCEDURE \"public\".\"check_order\"()"));
    // 15 is 1 row + 2 before + 4 insert + 8 delete, so the server stored what the editor showed.
    EXPECT_EQ(q("SELECT tgtype FROM pg_trigger WHERE tgname = 'we\"ird'"), "15");
    ASSERT_TRUE(entries(w->list()).contains("we\"ird"));

    pick(w->list(), "we\"ird");
    EXPECT_EQ(w->boxText("txtEvent"), "Insert Delete ");
    responder.answers = {ui::vbYes};
    w->cmdDropTrig_Click();
    EXPECT_EQ(asked(), QStringList{"Are you sure you wish to delete this Trigger?"});
    // DROP TRIGGER has to name the table as well, because the same trigger name may exist on
    // several tables.
    EXPECT_EQ(surface.sql, "DROP TRIGGER \"we\"\"ird\" ON \"Order Items\"");
    EXPECT_EQ(q("SELECT count(*) FROM pg_trigger WHERE tgname = 'we\"ird'"), "0");
    EXPECT_FALSE(entries(w->list()).contains("we\"ird"));
}

// A function's name is never read back from the entry's text: each of these names creates a
// trigger on exactly that function, and nothing else runs.
TEST_F(Triggers, FunctionNamesOfAnyTextRunExactlyThatFunction) {
    // Cutting the entry "a(b)()" at its first parenthesis would leave a, and the first name would
    // turn into a call followed by a DROP. The others try both kinds of quote, a semicolon, an
    // inner closing parenthesis and upper case with a blank.
    const QStringList names = {"pwn(); DROP TABLE victim; --", "a(b)", "semi;colon", "q\"uote", "it's", "x) OR (y", "Mixed Case"};
    // This table exists to be the target of the DROP in the first name; its survival is checked at
    // the end.
    db->psql("CREATE TABLE victim (id int)");
    for (const QString& n : names)
        db->psql("CREATE FUNCTION " + basMisc::QuoteIdent(n) + "() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END'");
    frmTriggers* w = forms::DefaultInstance<frmTriggers>();
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // Every pass opens the editor anew and makes one trigger, t0 to t6, on the same table, so
        // the trigger names must differ.
        w->cmdCreateTrig_Click();
        auto* e = qobject_cast<frmAddTrigger*>(forms::FindByName("frmAddTrigger"));
        ASSERT_NE(e, nullptr);
        e->txtName->setText(QString("t%1").arg(i));
        e->chkEvent[0]->setChecked(true);
        e->kxsTable->setText("orders");
        // The list shows the raw name without identifier quotes, followed by its empty argument
        // list. findText gives -1 when nothing matches, hence the check before the index is used.
        const int at = e->cboFunction->findText(names[i] + "()");
        ASSERT_GE(at, 0);
        e->cboFunction->setCurrentIndex(at);
        e->cmdCreate->click();
        flush();
        EXPECT_TRUE(asked().isEmpty());
        // Comparing the function's oid proves which function the trigger calls, whatever the
        // quoting of its name looked like. A true boolean comes back as t.
        EXPECT_EQ(q(QString("SELECT t.tgfoid = p.oid FROM pg_trigger t, pg_proc p WHERE t.tgname = 't%1' AND p.proname = %2")
                        .arg(i)
                        .arg(basMisc::QuoteLiteral(names[i]))),
                  "t");
    }
    // The server's own foreign-key triggers on orders begin with RI_, so the pattern counts just
    // the seven made here.
    EXPECT_EQ(q("SELECT count(*) FROM pg_trigger WHERE tgrelid = 'orders'::regclass AND tgname LIKE 't%'"),
              QString::number(names.size()));
    // to_regclass gives null for a missing table instead of raising an error, so a dropped table
    // would show as a failed comparison.
    EXPECT_EQ(q("SELECT to_regclass('victim') IS NOT NULL"), "t") << "no second statement ran";
}

TEST(TriggerCommands, MenuAndPopupItemsBound) {
    // This checks that the item names have a command bound to them; none of the commands is run.
    for (const char* item : {"mnuSchemaTriggers", "mnuCTXTriggers_Create", "mnuCTXTriggers_Drop", "mnuCTXTriggers_Comment",
                             "mnuCTXTriggers_Refresh"})
        EXPECT_TRUE(commands::IsBound(item)) << item;
}
