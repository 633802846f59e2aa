// The add-column dialog on the real server: the type list without arrays and pseudo-types, the
// length modes, the column and its default added together or not at all.
#include "TablesFixture.h"
#include "frmAddColumn.h"
#include "frmTables.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Opens the dialog without the browser. The target is given twice: the quoted identifier that goes
// into statements, and the plain name. For this table they are "Stock ""A""" and Stock "A".
struct AddColumn : TablesSession {
    frmAddColumn* dlg = nullptr;
    void SetUp() override {
        TablesSession::SetUp();
        db->psql("CREATE TABLE \"Stock \"\"A\"\"\" (id int)");
        dlg = forms::DefaultInstance<frmAddColumn>();
        dlg->setTarget("\"Stock \"\"A\"\"\"", "Stock \"A\"");
    }
    void pick(const QString& type) {
        // findText() gives -1 for an unknown type, which clears the selection and fails the check
        // below.
        dlg->cboColumnType->setCurrentIndex(dlg->cboColumnType->findText(type));
        ASSERT_GE(dlg->cboColumnType->currentIndex(), 0) << type.toStdString();
        dlg->cboColumnType_Click();
    }
    // Reads the column back from the catalogue as one string, for example "integer = 7". The left
    // join keeps a column without a default, which gives the type alone. A column that does not
    // exist gives an empty string.
    QString typeOf(const QString& column) const {
        return q("SELECT format_type(atttypid, atttypmod) || coalesce(' = ' || pg_get_expr(d.adbin, d.adrelid), '') FROM pg_attribute a "
                 "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum WHERE attrelid = '\"Stock \"\"A\"\"\"'::regclass "
                 "AND attname = '" + column + "'");
    }
};

TEST_F(AddColumn, TypeListAndLengthModes) {
    EXPECT_TRUE(testenv::logTexts().contains("Loading Form: frmAddColumn"));
    // One of each kind left out: an array type, which has a leading underscore, three pseudo-types
    // and the row type of a table.
    for (const char* absent : {"_int4", "trigger", "void", "record", "pg_class"}) EXPECT_EQ(dlg->cboColumnType->findText(absent), -1) << absent;
    for (const char* present : {"int4", "numeric", "varchar", "timestamp"}) EXPECT_GE(dlg->cboColumnType->findText(present), 0) << present;
    EXPECT_FALSE(dlg->txtLength->isEnabled());
    EXPECT_TRUE(dlg->txtLength2->isHidden());

    dlg->txtName->setText("qty");
    pick("numeric");
    EXPECT_FALSE(dlg->txtLength2->isHidden());
    // Each edit of a box rewrites the preview at once, so no handler needs calling between typing
    // and checking.
    dlg->txtLength->setText("10");
    dlg->txtLength2->setText("2");
    EXPECT_EQ(surface.sqlView, "ALTER TABLE \"Stock \"\"A\"\"\"\r\n ADD COLUMN \"qty\" numeric(10,2)");
    pick("varchar");
    EXPECT_TRUE(dlg->txtLength2->isHidden()) << "the scale box no longer counts";
    // Changing the type resets the length: the 10 typed for numeric is gone and varchar starts at
    // 1.
    EXPECT_EQ(dlg->txtLength->text(), "1");
    dlg->txtLength->setText("10");
    EXPECT_EQ(surface.sqlView, "ALTER TABLE \"Stock \"\"A\"\"\"\r\n  ADD COLUMN \"qty\" varchar(10)");
    pick("int4");
    EXPECT_FALSE(dlg->txtLength->isEnabled());
    EXPECT_TRUE(dlg->txtLength->text().isEmpty());
    dlg->txtDefault->setText("now()");
    // The default makes a second statement, and its text goes in as an expression without quotes,
    // so now() stays a call.
    EXPECT_TRUE(surface.sqlView.endsWith("\r\nALTER TABLE \"Stock \"\"A\"\"\" ALTER COLUMN \"qty\" SET DEFAULT now()"));
}

TEST_F(AddColumn, AddsColumnAndDefaultTogetherOrNotAtAll) {
    // Pressed with neither name nor type, then with a type only. Both give the same prompt, hence
    // the list of two.
    dlg->cmdAddColumn_Click();
    pick("int4");
    dlg->cmdAddColumn_Click();
    EXPECT_EQ(responder.prompts(), QStringList(2, "You must enter a column name!")) << "the name is checked first";
    responder.messages.clear();
    // Index -1 leaves the box without a selection, so the name is now present and the type is what
    // is missing.
    dlg->cboColumnType->setCurrentIndex(-1);
    dlg->txtName->setText("qty");
    dlg->cmdAddColumn_Click();
    EXPECT_EQ(responder.prompts(), QStringList({"You must select a data type!"}));
    responder.messages.clear();

    pick("int4");
    // A valid string literal that can't become an integer. The column statement itself is fine, so
    // only undoing both leaves the table unchanged.
    dlg->txtDefault->setText("'not a number'");
    dlg->cmdAddColumn_Click();
    ASSERT_EQ(errors().size(), 1) << "the default is refused";
    EXPECT_TRUE(errors()[0].contains("Function: frmAddColumn, cmdAddColumn_Click"));
    EXPECT_EQ(typeOf("qty"), "") << "and the column went with it";
    EXPECT_EQ(forms::FindByName("frmAddColumn"), dlg) << "the dialog stays open with its inputs";
    EXPECT_EQ(dlg->txtName->text(), "qty");

    auto* browser = forms::DefaultInstance<frmTables>();
    dlg->txtDefault->setText("7");
    // Kept so that the check after the add can show that the statements actually run did not
    // overwrite the view.
    const QString preview = surface.sqlView;
    dlg->cmdAddColumn_Click();
    // Completes the dialog's deferred delete; dlg is not used from here on.
    flush();
    EXPECT_EQ(typeOf("qty"), "integer = 7");
    EXPECT_EQ(surface.sqlView, preview) << "the SQL view keeps the preview";
    // The statement that ran is on one line, while the preview breaks it in two.
    EXPECT_TRUE(testenv::executed().contains("ALTER TABLE \"Stock \"\"A\"\"\" ADD COLUMN \"qty\" \"int4\""));
    EXPECT_EQ(forms::FindByName("frmAddColumn"), nullptr);
    bool listed = false;
    QTreeWidgetItem* root = browser->trvBrowser->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) listed |= root->child(i)->text(0) == "\"Stock \"\"A\"\"\"";   // quoted in the tree
    EXPECT_TRUE(listed);
    // Still the one error from the refused default; the second attempt added none.
    EXPECT_EQ(errors().size(), 1);
}

// Typed through with the keyboard alone: Tab goes from each input to the next one in the order
// they stand (never to the length boxes' arrows), and what was typed reaches the statement.
TEST_F(AddColumn, TypedThroughWithTabOnly) {
    // Asks for the focus widget at each call, so the keys go wherever the last Tab led and not to
    // a box named by the test.
    auto type = [&](const QString& text) { QTest::keyClicks(dlg->focusWidget(), text); };
    auto tab = [&] { QTest::keyClick(dlg->focusWidget(), Qt::Key_Tab); };
    dlg->show();
    dlg->activateWindow();
    // Without an active window the focus would not move on Tab.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    dlg->txtName->setFocus();
    type("price");
    tab();
    ASSERT_EQ(dlg->focusWidget(), dlg->cboColumnType);
    type("numeric");
    ASSERT_EQ(dlg->cboColumnType->currentText(), "numeric");
    // The order of this list is the expected Tab order. Numeric is chosen first because it brings
    // up the second length box, which is hidden for other types such as varchar.
    const std::pair<QWidget*, const char*> inputs[] = {{dlg->txtLength, "12"}, {dlg->txtLength2, "3"}, {dlg->txtDefault, "4.5"}};
    for (const auto& [box, text] : inputs) {
        tab();
        ASSERT_EQ(dlg->focusWidget(), box) << text;
        type(text);
    }
    tab();
    EXPECT_EQ(dlg->focusWidget(), static_cast<QWidget*>(dlg->cmdAddColumn));
    EXPECT_EQ(surface.sqlView, "ALTER TABLE \"Stock \"\"A\"\"\"\r\n ADD COLUMN \"price\" numeric(12,3)\r\n"
                               "ALTER TABLE \"Stock \"\"A\"\"\" ALTER COLUMN \"price\" SET DEFAULT 4.5");
    // Space presses the button that has the focus, so the mouse is not needed for the last step
    // either.
    QTest::keyClick(dlg->focusWidget(), Qt::Key_Space);
    flush();
    EXPECT_EQ(typeOf("price"), "numeric(12,3) = 4.5");
}
