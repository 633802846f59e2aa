// The query wizard driven through its handlers on a real database: page moves and their guards, each step's lists and input errors, and the finished SELECT reaching the SQL window that opened it.
#include "AssembleSelect.h"
#include "HelperObjects.h"
#include "ScriptedResponder.h"
#include "Status.h"
#include "AppSession.h"
#include "TestEnv.h"
#include "basGlobal.h"
#include "frmSQL.h"
#include "frmSQLWizard.h"
#include "platform/ado/Ado.h"
#include "platform/forms/Forms.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {


// These are item texts as the lists show them, already quoted. The bare name behind kOdd is it"s
// 'odd.
const QString kCustomers = "\"customers\"", kOrders = "\"orders\"", kOdd = "\"it\"\"s 'odd\"";
const QString kOddColumn = kOdd + ".\"we\"\"ird 'col\"";

// The suite shares one database and logon, while each test gets a freshly loaded wizard and its
// own scripted answers to message boxes. Tests call the click handlers directly and then compare
// list contents, widget states and prompts.
struct Wizard : ::testing::Test {
    static inline std::unique_ptr<testenv::TestDatabase> db;
    static void SetUpTestSuite() {
        db = std::make_unique<testenv::TestDatabase>("wizwin");
        // Results further down depend on these rows: the amounts 5, 7 and 9, the cities Oslo, Rome
        // and NULL, and x'y as the odd table's text where n is 1.
        db->psql("CREATE TABLE customers (id int, name text, city text);"
                 "INSERT INTO customers VALUES (1,'Ann','Oslo'),(2,'Bob','Rome'),(3,'Cy',NULL);"
                 "CREATE TABLE orders (id int, customer int, amount int);"
                 "INSERT INTO orders VALUES (10,1,5),(11,1,7),(12,2,9);"
                 "CREATE TABLE \"it\"\"s 'odd\" (\"we\"\"ird 'col\" text, n int);"
                 "INSERT INTO \"it\"\"s 'odd\" VALUES ('x''y', 1), ('z', 2);");
        testenv::logOn(*db);
        testenv::ScriptedResponder quiet;
        // Runs after the logon and before a wizard loads, because the wizard reads its column
        // names from corvane_tables. The local responder catches the message boxes of this step,
        // and there must be none.
        basSQL::Chk_HelperObjects();
        ASSERT_EQ(basGlobal::gAbort, 0);
        ASSERT_TRUE(quiet.messages.empty()) << quiet.prompts().join("\n").toStdString();
    }
    static void TearDownTestSuite() {
        // The session ends before the database object it was logged on to is destroyed.
        testenv::logOff();
        db.reset();
    }

    // As a member it exists before SetUp loads the wizard and outlives TearDown, so boxes raised
    // while loading or unloading reach it too.
    testenv::ScriptedResponder answers;
    // Turns null by itself when the form is deleted, which is how tests see that OK closed the
    // wizard.
    QPointer<frmSQLWizard> w;

    void SetUp() override {
        // Emptied before the load, so that log lines a test looks for come from its own wizard.
        basMisc::ClearLogView();
        w = new frmSQLWizard;
        forms::Load(w);
    }
    void TearDown() override {
        // w is already null here after a test in which OK closed the wizard.
        forms::Unload(w);
        flushDeletes();
    }
    // No event loop runs in these tests, so a form released with deleteLater stays alive until its
    // DeferredDelete event is sent by hand. Checks for a null w or a vanished form id need this
    // call first.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static QStringList items(const QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    static QStringList items(const QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    // Matches the whole text, case included. A missing text fails the test, but ASSERT leaves just
    // this helper and the calling test carries on, so later failures may be mere consequences of
    // the first.
    static void pick(QListWidget* l, const QString& text) {
        const auto found = l->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        l->setCurrentItem(found.first());
    }
    // Goes through setCurrentIndex, so the box signals the change as it would for a user's choice.
    // Picking the entry that is already current changes nothing and signals nothing.
    static void pick(QComboBox* c, const QString& text) {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
    }
    static QString selected(const QListWidget* l) {
        const auto s = l->selectedItems();
        return s.isEmpty() ? QString() : s.first()->text();
    }
    // Expects a table that is already quoted and a column name without quotes, since nothing is
    // doubled here. That is why kOddColumn is written out separately.
    static QString col(const QString& table, const QString& column) { return table + ".\"" + column + "\""; }
    // Adds through the step 1 handler in the order given. That order matters later, because the
    // join and column lists follow it.
    void include(std::initializer_list<QString> tables) {
        for (const QString& t : tables) {
            pick(w->lstAllTables, t);
            w->cmdAddTable_Click();
        }
    }
    // The last message box's prompt, and forget the rest.
    QString lastPrompt() {
        // Clearing the store lets a later check for no messages cover just what came after this
        // call. Earlier boxes are dropped unseen, so a test that cares how many appeared must look
        // at the size first.
        const QString p = answers.messages.empty() ? QString() : answers.messages.back().prompt;
        answers.messages.clear();
        return p;
    }
    // Checks the button state that belongs to a page. Next and OK exclude each other: OK belongs
    // to page 5, Next to the pages before it.
    void expectPage(int page, bool previous, bool next) {
        EXPECT_EQ(w->tabWizard->currentIndex(), page);
        EXPECT_EQ(w->cmdPrevious->isEnabled(), previous) << "page " << page;
        EXPECT_EQ(w->cmdNext->isEnabled(), next) << "page " << page;
        // isHidden is used because isVisible would be false for any button as long as the window
        // itself has not been shown.
        EXPECT_EQ(w->cmdNext->isHidden(), !next) << "page " << page;
        EXPECT_EQ(w->cmdOK->isHidden(), page != 5) << "page " << page;
        EXPECT_EQ(w->cmdOK->isEnabled(), page == 5) << "page " << page;
        // Both flags must be down again once a move has ended, also when it was refused or undone.
        EXPECT_FALSE(w->bTabNav);
        EXPECT_FALSE(w->bTabRevert);
    }
};

} // namespace

// Checks what a fresh wizard offers before anything is clicked, then how the system tables box
// refills the list.
TEST_F(Wizard, LoadsUserTablesSortedAndAllJoinTypes) {
    EXPECT_EQ(w->objectName(), "frmSQLWizard");
    EXPECT_EQ(w->windowTitle(), "SQL Wizard");
    expectPage(0, false, true);
    // Helper objects, catalogues and built-in objects stay out.
    EXPECT_EQ(items(w->lstAllTables), (QStringList{kCustomers, kOdd, kOrders}));
    for (QRadioButton* o : w->optJType) EXPECT_TRUE(o->isEnabled());
    EXPECT_TRUE(w->optJType[0]->isChecked());
    EXPECT_TRUE(w->OptJOperator[0]->isChecked());
    EXPECT_TRUE(basMisc::LogViewText().contains("Loading Form: frmSQLWizard"));
    EXPECT_TRUE(basMisc::LogViewText().contains("Executing: SELECT version() AS version"));
    EXPECT_TRUE(answers.messages.empty());

    // Showing system tables lists them too, and empties the included tables.
    include({kOrders});
    w->chkSystemTables->setChecked(true);
    EXPECT_TRUE(items(w->lstAllTables).contains("\"corvane_desc\""));
    EXPECT_TRUE(items(w->lstAllTables).contains("\"pg_class\""));
    EXPECT_TRUE(items(w->lstAllTables).contains(kOrders));
    EXPECT_EQ(w->lstIncTables->count(), 0);
    w->chkSystemTables->setChecked(false);
    // The refill also brings orders back to this list, although it had been moved to the included
    // tables.
    EXPECT_EQ(items(w->lstAllTables), (QStringList{kCustomers, kOdd, kOrders}));
}

// Page indexes run from 0 to 5 and are one less than the step numbers: tables, joins, columns,
// criteria, sorting, options.
TEST_F(Wizard, PagesMoveOnlyByNextAndPrevious) {
    // Next on step 1 without tables does nothing and says nothing; a header click is undone.
    w->cmdNext_Click();
    expectPage(0, false, true);
    // Setting the index directly stands for a click on a tab header. The wizard must put the old
    // page back itself.
    w->tabWizard->setCurrentIndex(3);
    expectPage(0, false, true);
    EXPECT_TRUE(answers.messages.empty());

    // One table goes straight to the columns and back.
    include({kCustomers});
    // A single table has nothing to join, so page 1 is passed over, and Previous passes over it in
    // the same way.
    w->cmdNext_Click();
    expectPage(2, true, true);
    EXPECT_EQ(items(w->lstAllColumns), (QStringList{col(kCustomers, "id"), col(kCustomers, "name"), col(kCustomers, "city")}));
    w->cmdNext_Click();   // no column chosen: refused silently
    expectPage(2, true, true);
    EXPECT_TRUE(answers.messages.empty());
    w->cmdPrevious_Click();
    expectPage(0, false, true);

    // Two tables pass through the joins, and every step to the options.
    include({kOrders});
    w->cmdNext_Click();
    expectPage(1, true, true);
    // Leaving the join page without a join is allowed and raises no message, even with two tables.
    w->cmdNext_Click();
    expectPage(2, true, true);
    // Step 3 cannot be left without a column, so one is chosen before going on.
    pick(w->lstAllColumns, col(kOrders, "amount"));
    w->cmdAddColumn_Click();
    w->cmdNext_Click();
    expectPage(3, true, true);
    w->cmdNext_Click();
    expectPage(4, true, true);
    w->cmdNext_Click();
    expectPage(5, true, false);
    w->tabWizard->setCurrentIndex(0);
    expectPage(5, true, false);

    w->cmdPrevious_Click();
    expectPage(4, true, true);
    w->cmdPrevious_Click();
    expectPage(3, true, true);
    w->cmdPrevious_Click();
    expectPage(2, true, true);
    EXPECT_EQ(items(w->lstIncColumns), QStringList{col(kOrders, "amount")});  // going back keeps the choices
    w->cmdPrevious_Click();
    expectPage(1, true, true);
    w->cmdPrevious_Click();
    expectPage(0, false, true);
    EXPECT_TRUE(answers.messages.empty());
}

// Covers the refusals when nothing is selected, where the selection goes after a move, and the
// order in which a table comes back.
TEST_F(Wizard, TablesMoveBetweenTheListsWithTheirSelection) {
    w->cmdAddTable_Click();
    EXPECT_EQ(lastPrompt(), "You must select a table to add!");
    EXPECT_EQ(answers.messages.size(), 0u);
    w->cmdRemoveTable_Click();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].title, "Error");
    EXPECT_EQ(answers.messages[0].icon(), ui::vbExclamation);
    EXPECT_EQ(lastPrompt(), "You must select a table to remove!");

    include({kOrders});  // the last row: the one before it is selected
    EXPECT_EQ(selected(w->lstAllTables), kOdd);
    include({kCustomers});  // the first row: the new first is selected
    EXPECT_EQ(selected(w->lstAllTables), kOdd);
    EXPECT_EQ(items(w->lstIncTables), (QStringList{kOrders, kCustomers}));
    // The tooltip shows the selected entry. Adding a table selects nothing in the included list,
    // so it stays empty until a removal below moves the selection to orders.
    EXPECT_EQ(w->lstIncTables->toolTip(), "");

    pick(w->lstIncTables, kCustomers);
    w->lstIncTables_DblClick();
    EXPECT_EQ(items(w->lstAllTables), (QStringList{kCustomers, kOdd}));  // back in its sorted place
    EXPECT_EQ(selected(w->lstIncTables), kOrders);
    EXPECT_EQ(w->lstIncTables->toolTip(), kOrders);
    EXPECT_TRUE(answers.messages.empty());
}

// The first join settles the primary table. From then on the first box offers columns of tables
// already in the chain and the second box those of the tables still outside it, so each new join
// brings in one more table.
TEST_F(Wizard, JoinsBuildAChainAndOfferTheRightColumns) {
    include({kCustomers, kOrders, kOdd});
    w->cmdNext_Click();
    ASSERT_EQ(w->tabWizard->currentIndex(), 1);
    const QStringList customers = {col(kCustomers, "id"), col(kCustomers, "name"), col(kCustomers, "city")};
    const QStringList orders = {col(kOrders, "id"), col(kOrders, "customer"), col(kOrders, "amount")};
    const QStringList odd = {kOddColumn, col(kOdd, "n")};
    // Before the first join both boxes hold the columns of the three tables, in the order the
    // tables were included and not in the sorted order of step 1.
    EXPECT_EQ(items(w->cboJColumn1), customers + orders + odd);
    EXPECT_EQ(items(w->cboJColumn2), customers + orders + odd);
    EXPECT_EQ(w->cboJColumn1->currentIndex(), -1);

    // The refusals come in a fixed order: first column missing, second column missing, then both
    // the same.
    w->cmdAddJoin_Click();
    EXPECT_EQ(lastPrompt(), "You must select the first join column!");
    pick(w->cboJColumn1, col(kCustomers, "id"));
    w->cmdAddJoin_Click();
    EXPECT_EQ(lastPrompt(), "You must select the second join column!");
    pick(w->cboJColumn2, col(kCustomers, "id"));
    w->cmdAddJoin_Click();
    EXPECT_EQ(lastPrompt(), "You cannot join a column to itself!");
    w->cmdRemoveJoin_Click();
    EXPECT_EQ(lastPrompt(), "You must select a join to remove!");

    pick(w->cboJColumn2, col(kOrders, "customer"));
    // Type 1 gives LEFT OUTER. The choice shows in the text of the join item, which the later
    // steps read back.
    w->optJType[1]->setChecked(true);
    w->cmdAddJoin_Click();
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(w->txtPrimaryTable->text(), kCustomers);
    const QString first = "LEFT OUTER JOIN \"orders\" ON \"customers\".\"id\" = \"orders\".\"customer\"";
    EXPECT_EQ(items(w->lstJoins), QStringList{first});
    // customers and orders are in the chain now, which leaves 3 + 3 columns here and the two of
    // the odd table in the second box. The choice is cleared too, so the next join has to be
    // picked afresh.
    EXPECT_EQ(items(w->cboJColumn1), customers + orders);
    EXPECT_EQ(items(w->cboJColumn2), odd);
    EXPECT_EQ(w->cboJColumn1->currentIndex(), -1);

    // System columns come first, from the same tables.
    w->chkSystemColumns1->setChecked(true);
    // PostgreSQL gives a table six system columns, so two tables make 6 ordinary plus 12 system
    // columns. The second box follows the same check box and goes from 2 to 8.
    EXPECT_EQ(w->cboJColumn1->count(), 6 + 12);
    EXPECT_EQ(w->cboJColumn1->itemText(0), col(kCustomers, "tableoid"));
    EXPECT_EQ(w->cboJColumn2->count(), 2 + 6);
    w->chkSystemColumns1->setChecked(false);

    // A second join joins the odd table; its name holds both quote characters.
    pick(w->cboJColumn1, col(kOrders, "id"));
    pick(w->cboJColumn2, col(kOdd, "n"));
    w->optJType[0]->setChecked(true);
    // Operator 3 gives the >= in the expected text below.
    w->OptJOperator[3]->setChecked(true);
    w->cmdAddJoin_Click();
    const QString second = "INNER JOIN " + kOdd + " ON \"orders\".\"id\" >= " + col(kOdd, "n");
    EXPECT_EQ(items(w->lstJoins), (QStringList{first, second}));
    EXPECT_EQ(items(w->cboJColumn1), customers + orders + odd);
    // With the three tables joined, none is left to offer as the second column.
    EXPECT_TRUE(items(w->cboJColumn2).isEmpty());
    // The name passes through two kinds of quoting. The item's doubled " is undone to give the
    // real name, then its ' is doubled to fit the SQL literal. The test on column_position keeps
    // system columns out.
    EXPECT_TRUE(basMisc::LogViewText().contains(
        "Executing: SELECT column_name FROM corvane_tables WHERE table_name = 'it\"s ''odd' AND column_position > 0 ORDER BY column_position"));

    // Removing the first join keeps the primary table; removing the last empties it.
    w->lstJoins->setCurrentRow(0);
    w->cmdRemoveJoin_Click();
    EXPECT_EQ(items(w->lstJoins), QStringList{second});
    EXPECT_EQ(selected(w->lstJoins), second);
    EXPECT_EQ(w->txtPrimaryTable->text(), kCustomers);
    // The chain is made up of the primary table and the joined tables, not the columns in ON. The
    // remaining join still mentions orders, yet orders counts as outside the chain and moves to
    // the second box.
    EXPECT_EQ(items(w->cboJColumn1), customers + odd);
    EXPECT_EQ(items(w->cboJColumn2), orders);
    // Works without a new pick, since the previous removal selected the join that was left.
    w->cmdRemoveJoin_Click();
    EXPECT_TRUE(items(w->lstJoins).isEmpty());
    EXPECT_EQ(w->txtPrimaryTable->text(), "");
    EXPECT_EQ(items(w->cboJColumn2), customers + orders + odd);

    // Going back to step 1 and forward again discards the joins.
    pick(w->cboJColumn1, col(kCustomers, "id"));
    pick(w->cboJColumn2, col(kOrders, "customer"));
    w->cmdAddJoin_Click();
    w->cmdPrevious_Click();
    w->cmdNext_Click();
    EXPECT_TRUE(items(w->lstJoins).isEmpty());
    EXPECT_EQ(w->txtPrimaryTable->text(), "");

    // With one table left, Next skips the joins and leaves none behind.
    pick(w->cboJColumn1, col(kCustomers, "id"));
    pick(w->cboJColumn2, col(kOrders, "customer"));
    w->cmdAddJoin_Click();
    w->cmdPrevious_Click();
    // Two of the three included tables go, which leaves customers alone and makes the join page
    // pointless.
    for (const QString& t : {kOrders, kOdd}) {
        pick(w->lstIncTables, t);
        w->cmdRemoveTable_Click();
    }
    w->cmdNext_Click();
    EXPECT_EQ(w->tabWizard->currentIndex(), 2);
    EXPECT_TRUE(items(w->lstJoins).isEmpty());
    EXPECT_EQ(w->txtPrimaryTable->text(), "");
    EXPECT_TRUE(answers.messages.empty());
}

// One walk through steps 3 to 6 with the orders table. Each step builds on what the earlier ones
// left selected or filled in, down to the SELECT at the end, so the order of the blocks cannot be
// changed freely.
TEST_F(Wizard, ColumnsCriteriaSortAndOptions) {
    include({kOrders});
    w->cmdNext_Click();
    const QString id = col(kOrders, "id"), customer = col(kOrders, "customer"), amount = col(kOrders, "amount");

    // Step 3
    w->cmdAddColumn_Click();
    EXPECT_EQ(lastPrompt(), "You must select a column to add!");
    w->cmdRemoveColumn_Click();
    EXPECT_EQ(lastPrompt(), "You must select a column to remove!");
    pick(w->lstAllColumns, amount);
    // A double click adds like the button. amount was the last row, so the selection falls back to
    // the row before it, customer.
    w->lstAllColumns_DblClick();
    EXPECT_EQ(selected(w->lstAllColumns), customer);
    // An empty custom column is ignored without a message, unlike an add with no selection.
    w->cboCustomColumn->setEditText("");
    w->cmdAddCustomColumn_Click();
    EXPECT_TRUE(answers.messages.empty());
    w->cboCustomColumn->setEditText("count(*)");
    w->cmdAddCustomColumn_Click();
    EXPECT_EQ(items(w->lstIncColumns), (QStringList{amount, "count(*)"}));
    w->cmdColumnUp_Click();
    EXPECT_EQ(lastPrompt(), "You must select a column to move!");
    w->lstIncColumns->setCurrentRow(0);
    w->cmdColumnUp_Click();
    EXPECT_EQ(lastPrompt(), "This column is already at the top!");
    // The moved column stays selected, so clicking again carries it further. Here it is already
    // last and the second click is refused.
    w->cmdColumnDown_Click();
    EXPECT_EQ(items(w->lstIncColumns), (QStringList{"count(*)", amount}));
    EXPECT_EQ(selected(w->lstIncColumns), amount);
    w->cmdColumnDown_Click();
    EXPECT_EQ(lastPrompt(), "This column is already at the bottom!");
    w->lstIncColumns->setCurrentRow(0);
    w->cmdRemoveColumn_Click();
    // A removed column is put at the end of the available list, not back in its old place as
    // tables are in step 1. The custom text is kept there as well.
    EXPECT_EQ(items(w->lstAllColumns), (QStringList{id, customer, "count(*)"}));
    EXPECT_EQ(items(w->lstIncColumns), QStringList{amount});
    // id follows amount in the included list, and the SELECT lists its columns in that order.
    pick(w->lstAllColumns, id);
    w->cmdAddColumn_Click();

    // Step 4
    w->cmdNext_Click();
    ASSERT_EQ(w->tabWizard->currentIndex(), 3);
    // Criteria may use any column of the included tables, not just those chosen in step 3. The
    // custom count(*) is not offered.
    EXPECT_EQ(items(w->cboWhereCols), (QStringList{id, customer, amount}));
    // The first criterion takes no AND or OR, so the box stays disabled until one exists.
    EXPECT_FALSE(w->cboBoolean->isEnabled());
    w->cmdAddCriteria_Click();
    EXPECT_EQ(lastPrompt(), "You must select a column!");
    pick(w->cboWhereCols, amount);
    w->cmdAddCriteria_Click();
    EXPECT_EQ(lastPrompt(), "You must select an operator!");
    pick(w->cboOperator, ">");
    w->cmdAddCriteria_Click();
    EXPECT_EQ(lastPrompt(), "You must enter a value for the criteria!");
    w->txtValue->setText("6");
    w->cmdAddCriteria_Click();
    EXPECT_EQ(items(w->lstCriteria), QStringList{amount + " > 6"});
    EXPECT_TRUE(w->cboBoolean->isEnabled());
    EXPECT_TRUE(w->lblBoolean->isEnabled());
    // Column, operator and value keep their contents after an add, so this second click passes
    // those checks and stops at the missing AND or OR.
    w->cmdAddCriteria_Click();
    EXPECT_EQ(lastPrompt(), "You must select a boolean operator!");
    pick(w->cboBoolean, "OR");
    pick(w->cboWhereCols, customer);
    pick(w->cboOperator, "IS NULL");
    // IS NULL takes no value. The box is disabled but keeps its text, and the criterion added next
    // leaves the 6 out.
    EXPECT_FALSE(w->txtValue->isEnabled());
    EXPECT_EQ(w->txtValue->text(), "6");
    w->cmdAddCriteria_Click();
    pick(w->cboOperator, "=");
    EXPECT_TRUE(w->txtValue->isEnabled());
    w->txtValue->setText("'it''s'");
    w->cmdAddCriteria_Click();
    EXPECT_EQ(items(w->lstCriteria),
              (QStringList{amount + " > 6", "OR " + customer + " IS NULL", "OR " + customer + " = 'it''s'"}));
    EXPECT_TRUE(answers.messages.empty());
    w->lstCriteria->setCurrentRow(-1);
    w->cmdRemoveCriteria_Click();
    EXPECT_FALSE(lastPrompt().isEmpty());
    w->lstCriteria->setCurrentRow(0);
    w->cmdRemoveCriteria_Click();
    // The first criterion has no prefix. Were it removed before the others, the condition would
    // begin with OR.
    EXPECT_EQ(lastPrompt(), "You must remove all other criteria before you can remove the first!");
    w->lstCriteria->setCurrentRow(2);
    // After a removal the selection moves to the row above, so the two clicks that follow empty
    // the list without another pick. The first row may go once it stands alone.
    w->lstCriteria_DblClick();
    EXPECT_EQ(selected(w->lstCriteria), "OR " + customer + " IS NULL");
    w->cmdRemoveCriteria_Click();
    w->cmdRemoveCriteria_Click();
    EXPECT_TRUE(items(w->lstCriteria).isEmpty());
    EXPECT_FALSE(w->cboBoolean->isEnabled());
    w->cmdAddCriteria_Click();  // no prefix again, though OR is still chosen
    // The disabled state of the box decides about the prefix, not the entry still chosen in it.
    EXPECT_EQ(items(w->lstCriteria), QStringList{customer + " = 'it''s'"});
    // Back to step 3 and forward again: the criteria start afresh.
    w->cmdPrevious_Click();
    w->cmdNext_Click();
    EXPECT_TRUE(items(w->lstCriteria).isEmpty());
    EXPECT_FALSE(w->cboBoolean->isEnabled());
    pick(w->cboWhereCols, amount);
    pick(w->cboOperator, ">");
    w->txtValue->setText("6");
    w->cmdAddCriteria_Click();

    // Step 5
    w->cmdNext_Click();
    ASSERT_EQ(w->tabWizard->currentIndex(), 4);
    EXPECT_EQ(items(w->lstAllSortCols), (QStringList{id, customer, amount}));
    w->cmdAddDesc_Click();
    EXPECT_EQ(lastPrompt(), "You must select a column to add!");
    w->cmdRemoveSortCol_Click();
    EXPECT_EQ(lastPrompt(), "You must select column to remove!");
    pick(w->lstAllSortCols, customer);
    w->cmdAddDesc_Click();
    pick(w->lstAllSortCols, id);
    // A double click adds in ascending order; descending needs its own button.
    w->lstAllSortCols_DblClick();
    EXPECT_EQ(items(w->lstIncSortCols), (QStringList{customer + " DESC", id + " ASC"}));
    w->lstIncSortCols->setCurrentRow(0);
    w->cmdRemoveSortCol_Click();
    // The column comes back without its DESC and is placed at the end, after amount.
    EXPECT_EQ(items(w->lstAllSortCols), (QStringList{amount, customer}));
    pick(w->lstAllSortCols, amount);
    w->cmdAddDesc_Click();
    w->lstIncSortCols->setCurrentRow(-1);
    w->cmdSortColUp_Click();
    EXPECT_EQ(lastPrompt(), "You must select a column to move!");
    // The list now holds id ASC and amount DESC. Moving row 1 up makes amount the leading sort
    // key, which the final result depends on.
    w->lstIncSortCols->setCurrentRow(1);
    w->cmdSortColUp_Click();
    EXPECT_EQ(items(w->lstIncSortCols), (QStringList{amount + " DESC", id + " ASC"}));

    // Step 6
    w->cmdNext_Click();
    ASSERT_EQ(w->tabWizard->currentIndex(), 5);
    EXPECT_TRUE(w->chkOffset->isEnabled());
    EXPECT_FALSE(w->txtOffset->isEnabled());
    EXPECT_FALSE(w->txtLimit->isEnabled());
    w->chkOffset->setChecked(true);
    EXPECT_TRUE(w->txtOffset->isEnabled());
    w->chkLimit->setChecked(true);
    EXPECT_TRUE(w->txtLimit->isEnabled());
    // Taking the limit away also unticks and locks the offset. It stays unticked when the limit is
    // set again, so the SELECT below has a LIMIT and no OFFSET.
    w->chkLimit->setChecked(false);
    EXPECT_FALSE(w->chkOffset->isChecked());
    EXPECT_FALSE(w->chkOffset->isEnabled());
    EXPECT_FALSE(w->txtOffset->isEnabled());
    w->chkLimit->setChecked(true);
    w->txtLimit->setText("1");
    // PostgreSQL wants the sort columns of a SELECT DISTINCT in its select list. amount and id are
    // in both, so the query runs.
    w->chkDistinct->setChecked(true);

    const QString sql = w->BuildSelect();
    // Compared to the last character: lines end in CR LF, and the blanks at the end of the FROM,
    // WHERE, ORDER BY and LIMIT parts belong to the text.
    EXPECT_EQ(sql.toStdString(),
              "SELECT DISTINCT\r\n  \"orders\".\"amount\",\r\n  \"orders\".\"id\"\r\nFROM \r\n  \"orders\"\r\n"
              "WHERE \r\n  \"orders\".\"amount\" > 6 \r\nORDER BY \r\n  \"orders\".\"amount\" DESC,\r\n  \"orders\".\"id\" ASC\r\n"
              "LIMIT 1 \r\n");
    ado::Recordset rs;
    rs.Open(sql, basGlobal::gConnection);
    ASSERT_EQ(rs.RecordCount(), 1);
    // Of the amounts 5, 7 and 9, the criterion leaves 7 and 9. Descending order puts 9 first and
    // the limit of 1 keeps just that row.
    EXPECT_EQ(rs.Fields(0).Text(), "9");
    EXPECT_TRUE(answers.messages.empty());
}

// The wizard knows its caller by the form id kept as text in Tag. A plain widget supplies such an
// id and is then unloaded, so that OK looks for a form that no longer exists.
TEST_F(Wizard, OkAfterTheSqlWindowClosedWritesNothing) {
    auto* other = new QWidget;
    const qint64 id = forms::Load(other);
    w->Tag = QString::number(id);
    forms::Unload(other);
    flushDeletes();
    // Makes sure the id is really dead; otherwise the test would not reach the case it is about.
    ASSERT_EQ(forms::FindById(id), nullptr);

    include({kOdd});
    w->cmdNext_Click();
    w->lstAllColumns->setCurrentRow(0);
    w->cmdAddColumn_Click();
    // From page 2 three moves reach page 5. The fourth click shows that Next on the last page
    // stays there and raises no message.
    for (int i = 0; i < 4; ++i) w->cmdNext_Click();
    ASSERT_EQ(w->tabWizard->currentIndex(), 5);
    w->cmdOK_Click();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].prompt, "The SQL dialog that this wizard was initiated from appears to have been closed!");
    EXPECT_EQ(answers.messages[0].title, "Fatal Error");
    EXPECT_EQ(answers.messages[0].icon(), ui::vbCritical);
    // The wizard closes even though it could not deliver its text, and the deletion takes effect
    // with this flush.
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

// Two SQL windows are open so that the result has to go to the one named in Tag and not to
// whichever window is found first.
TEST_F(Wizard, ATableNamedWithBothQuotesGoesFromTheSqlWindowAndBack) {
    frmSQL* first = sqltools::NewSQLWindow();
    frmSQL* caller = sqltools::NewSQLWindow();
    caller->cmdSQLWizard_Click();
    // Has to be gone before the search through the open forms, which then finds just the wizard
    // opened by the SQL window. w points to that one from here on, so TearDown and the null checks
    // apply to it.
    forms::Unload(w);  // the fixture's own wizard; drive the one the SQL window opened
    flushDeletes();
    for (QWidget* f : forms::Forms())
        if (auto* x = qobject_cast<frmSQLWizard*>(f)) w = x;
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->Tag, QString::number(forms::IdOf(caller)));
    EXPECT_EQ(w->windowTitle(), "SQL Wizard (" + caller->windowTitle() + ")");

    // The odd table is included first and supplies the first join column, which makes it the
    // primary table.
    include({kOdd, kCustomers});
    w->cmdNext_Click();
    pick(w->cboJColumn1, col(kOdd, "n"));
    pick(w->cboJColumn2, col(kCustomers, "id"));
    w->cmdAddJoin_Click();
    EXPECT_EQ(w->txtPrimaryTable->text(), kOdd);
    w->cmdNext_Click();
    EXPECT_EQ(items(w->lstAllColumns), (QStringList{kOddColumn, col(kOdd, "n"), col(kCustomers, "id"), col(kCustomers, "name"),
                                                    col(kCustomers, "city")}));
    pick(w->lstAllColumns, kOddColumn);
    w->cmdAddColumn_Click();
    pick(w->lstAllColumns, col(kCustomers, "name"));
    w->cmdAddColumn_Click();
    w->cmdNext_Click();
    pick(w->cboWhereCols, kOddColumn);
    pick(w->cboOperator, "LIKE");
    // The typed literal 'x''%' matches texts that begin with x'. That is the row x'y with n = 1,
    // which the join pairs with customer 1, Ann, so exactly one row is expected.
    w->txtValue->setText("'x''%'");
    w->cmdAddCriteria_Click();
    w->cmdNext_Click();
    pick(w->lstAllSortCols, kOddColumn);
    w->cmdAddAsc_Click();
    w->cmdNext_Click();
    ASSERT_TRUE(answers.messages.empty()) << answers.prompts().join("\n").toStdString();
    // Taken before OK, because the wizard no longer exists afterwards.
    const QString expected = w->BuildSelect();
    w->cmdOK_Click();
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(answers.messages.empty()) << answers.prompts().join("\n").toStdString();

    // Written into the window that opened the wizard, which counts as edited; the other is untouched.
    EXPECT_EQ(caller->SQLText().toStdString(), expected.toStdString());
    EXPECT_TRUE(caller->bEdited);
    EXPECT_EQ(first->SQLText(), "");
    ado::Recordset rs;
    rs.Open(caller->SQLText(), basGlobal::gConnection);
    ASSERT_EQ(rs.RecordCount(), 1) << expected.toStdString();
    EXPECT_EQ(rs.Fields(0).Text(), "x'y");
    EXPECT_EQ(rs.Fields(1).Text(), "Ann");
    rs.Close();

    // Unloading the edited window asks whether to save, so the answer must be in place before the
    // call. One is enough, since the other window was left untouched.
    answers.answers = {ui::vbNo};  // do not save the edited query
    forms::Unload(caller);
    forms::Unload(first);
    flushDeletes();
}

// Each operator decides whether the criterion takes a value: the value box's state, the refusal
// of an empty value, and the criterion the server then reads.
TEST_F(Wizard, EachOperatorTakesOrRefusesAValue) {
    include({kCustomers});
    w->cmdNext_Click();
    pick(w->lstAllColumns, col(kCustomers, "id"));
    w->cmdAddColumn_Click();
    w->cmdNext_Click();
    ASSERT_EQ(w->tabWizard->currentIndex(), 3);
    const QString city = col(kCustomers, "city");
    pick(w->cboWhereCols, city);
    // The row counts follow SQL's handling of NULL: the customer without a city meets no
    // comparison, not even <> or NOT LIKE, and is counted by IS NULL alone. So <> 'Oslo' finds
    // just Rome, and >= 'Oslo' finds Oslo and Rome.
    const struct {
        const char* op;
        bool takesValue;
        const char* value;
        const char* item;    // after the column
        const char* rows;    // of Oslo, Rome and a city left empty
    } cases[] = {
        {"=", true, "'Oslo'", " = 'Oslo'", "1"},
        {"<>", true, "'Oslo'", " <> 'Oslo'", "1"},
        {">", true, "'Oslo'", " > 'Oslo'", "1"},
        {"<", true, "'Oslo'", " < 'Oslo'", "0"},
        {">=", true, "'Oslo'", " >= 'Oslo'", "2"},
        {"<=", true, "'Oslo'", " <= 'Oslo'", "1"},
        {"LIKE", true, "'O%'", " ~~ 'O%'", "1"},
        {"NOT LIKE", true, "'O%'", " !~~ 'O%'", "1"},
        {"IS NULL", false, "'Oslo'", " IS NULL", "1"},
        {"IS NOT NULL", false, "'Oslo'", " IS NOT NULL", "2"},
    };
    for (const auto& c : cases) {
        // Clearing the list directly goes around the remove handler, so the boolean box is reset
        // by hand. Left enabled by the previous case, it would make the next add ask for AND or
        // OR.
        w->lstCriteria->clear();
        w->cboBoolean->setCurrentIndex(-1);
        w->cboBoolean->setEnabled(false);
        w->lblBoolean->setEnabled(false);
        pick(w->cboOperator, c.op);
        EXPECT_EQ(w->txtValue->isEnabled(), c.takesValue) << c.op;
        EXPECT_EQ(w->lblValue->isEnabled(), c.takesValue) << c.op;
        w->txtValue->clear();
        // With the value empty this click is refused for operators that take one. For IS NULL and
        // IS NOT NULL it already adds the criterion, so those cases skip the block below.
        w->cmdAddCriteria_Click();
        if (c.takesValue) {
            EXPECT_EQ(lastPrompt(), "You must enter a value for the criteria!") << c.op;
            EXPECT_TRUE(items(w->lstCriteria).isEmpty()) << c.op;
            w->txtValue->setText(c.value);
            w->cmdAddCriteria_Click();
        }
        EXPECT_TRUE(answers.messages.empty()) << c.op << ": " << lastPrompt().toStdString();
        ASSERT_EQ(items(w->lstCriteria), QStringList{city + c.item}) << c.op;
        // Runs the item's text as a WHERE clause on the server, which shows that it is valid SQL
        // with the intended meaning and not just the expected string.
        EXPECT_EQ(db->psql("SELECT count(*) FROM customers WHERE " + items(w->lstCriteria)[0]).trimmed(), c.rows) << c.op;
        if (!c.takesValue) {
            // a value left in the box from before plays no part
            w->lstCriteria->clear();
            w->txtValue->setText(c.value);
            w->cboBoolean->setEnabled(false);
            w->cmdAddCriteria_Click();
            EXPECT_EQ(items(w->lstCriteria), QStringList{city + c.item}) << c.op;
        }
    }
}

// At the wizard's own size the closed Column box of the criteria step shows a qualified name of
// ordinary length whole, and the buttons below the pages lie inside the window, OK where Next is.
TEST_F(Wizard, ClosedColumnBoxShowsAQualifiedNameWholeAtTheWizardsSize) {
    // The layout gives the widgets their real sizes once the window is shown and its events are
    // handled, so measuring has to wait for both.
    w->show();
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("\"customers\".\"customer_name\"");
    // The test tables have no column of this name, so the entry is added to the box by hand.
    w->cboWhereCols->addItem(name);
    w->cboWhereCols->setCurrentIndex(w->cboWhereCols->count() - 1);
    w->tabWizard->setCurrentIndex(3);
    QCoreApplication::processEvents();
    QStyleOptionComboBox opt;
    opt.initFrom(w->cboWhereCols);
    opt.currentText = name;
    // Asks the style for the part of the box that holds the text, without frame and arrow.
    // Comparing the name with the full width of the box would pass even when the arrow covers its
    // end.
    const QRect field = w->cboWhereCols->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, w->cboWhereCols);
    EXPECT_GE(field.width(), w->cboWhereCols->fontMetrics().horizontalAdvance(name));
    for (QWidget* b : {static_cast<QWidget*>(w->cmdPrevious), static_cast<QWidget*>(w->cmdNext)})
        EXPECT_TRUE(w->rect().contains(b->geometry())) << b->objectName().toStdString();
    EXPECT_LT(w->tabWizard->geometry().bottom(), w->cmdNext->y());
    // Noted before Next is hidden. The swap below imitates the last page, and OK has to take over
    // exactly this rectangle after the layout has run again.
    const QRect next = w->cmdNext->geometry();
    w->cmdNext->hide();
    w->cmdOK->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->cmdOK->geometry(), next);
}
