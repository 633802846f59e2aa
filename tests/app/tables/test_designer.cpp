// The table designer and constraint builder on the real server: every column kind, a serial key
// on a mixed-case name, each constraint kind, a foreign key to a quoted name and two parents
// created as the preview says; a failing create leaving nothing behind; the lists' rules.
#include "TablesFixture.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmAddTable.h"
#include "frmTableConst.h"
#include "frmTables.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

// Drives the designer and its constraint builder through their widgets and click handlers, then
// compares the SQL they show and run with what the server's catalog holds. SetUp creates the
// tables to inherit from or refer to before it opens the designer, whose table list is expected to
// hold them. Tests add columns with column(), open the builder on those columns with builder(),
// and read the outcome with texts(), columnsOf() or constraintsOf(). The pointer d is shared by
// all of these and must not be used once the designer has closed, as it does after a successful
// create. Tests call flush() after a step that closes a window, before they look at the windows
// again.
struct Designer : TablesSession {
    frmAddTable* d = nullptr;
    void SetUp() override {
        TablesSession::SetUp();
        db->psql("CREATE TABLE p1 (a int); CREATE TABLE p2 (b text); CREATE TABLE \"ref \"\"q'x\" (k int PRIMARY KEY, other int)");
        d = forms::DefaultInstance<frmAddTable>();
    }
    // The order of the steps matters: picking a type resets the length boxes, so the lengths are
    // written after cboColumnType_Click(). A null length or precision keeps what the pick put
    // there, while the default and both check boxes are written on each call, so nothing carries
    // over from the column before.
    void column(const QString& name, const QString& type, const QString& length = {}, const QString& precision = {},
                const QString& def = {}, bool notNull = false, bool primary = false) {
        d->txtColumnName->setText(name);
        d->cboColumnType->setCurrentIndex(d->cboColumnType->findText(type));
        // A failed ASSERT leaves this helper only. The calling test goes on, without the column.
        ASSERT_GE(d->cboColumnType->currentIndex(), 0) << type.toStdString();
        d->cboColumnType_Click();
        if (!length.isNull()) d->txtLength->setText(length);
        if (!precision.isNull()) d->txtLength2->setText(precision);
        d->txtDefault->setText(def);
        d->chkColumnNull->setChecked(notNull);
        d->chkPrimaryKey->setChecked(primary);
        d->cmdAddColumn_Click();
    }
    // Returns null if no window of that name is open or it has another type. Tests ask for the
    // builder again for each constraint and do not keep the pointer from the last one.
    frmTableConst* builder() {
        d->cmdAddConstraint_Click();
        return qobject_cast<frmTableConst*>(forms::FindByName("frmTableConst"));
    }
    // Matches whole texts and skips names the list does not hold, so a misspelt name shows up only
    // in a later check. The order of names has no effect: the items are ticked where they stand in
    // the list.
    static void tick(QListWidget* l, const QStringList& names) {
        for (int i = 0; i < l->count(); ++i)
            if (names.contains(l->item(i)->text())) l->item(i)->setCheckState(Qt::Checked);
    }
    static QStringList texts(QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    QString columnsOf(const QString& regclass) const {
        // The LEFT JOIN keeps columns without a default, and coalesce turns their NULL into an
        // empty text; without it the whole entry would be NULL and string_agg would drop the
        // column. The name is pasted into a quoted literal, so a mixed-case table has to come with
        // its double quotes. System columns have negative numbers and are left out.
        return q("SELECT string_agg(attname || ' ' || format_type(atttypid, atttypmod) || CASE WHEN attnotnull THEN ' nn' ELSE '' END"
                 " || coalesce(' = ' || pg_get_expr(d.adbin, d.adrelid), ''), '; ' ORDER BY attnum) FROM pg_attribute a"
                 " LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum WHERE attrelid = '" + regclass +
                 "'::regclass AND attnum > 0");
    }
    QString constraintsOf(const QString& regclass) const {
        // pg_get_constraintdef gives the server's own wording, not the text that was sent: CHECK
        // (price >= 0) on a numeric column reads back as CHECK ((price >= (0)::numeric)). Sorting
        // by name makes the result independent of the order of creation.
        return q("SELECT string_agg(conname || ': ' || pg_get_constraintdef(oid), '; ' ORDER BY conname) FROM pg_constraint"
                 " WHERE conrelid = '" + regclass + "'::regclass");
    }
};

// Follows one table through three forms: the preview, the statements executed and the catalog. A
// difference between any two of them fails here.
TEST_F(Designer, CreatesWhatThePreviewSays) {
    // Opened before the table exists, so that finding the table in its tree at the end shows a
    // refresh.
    auto* browser = forms::DefaultInstance<frmTables>();
    EXPECT_EQ(d->windowTitle(), "Table Designer");
    EXPECT_EQ(d->kxsTables->ListCount(), 3) << "the user tables to inherit from";
    EXPECT_EQ(d->cboColumnType->findText("_int4"), -1);
    EXPECT_EQ(d->cboColumnType->findText("trigger"), -1) << "no pseudo-types";
    EXPECT_GE(d->cboColumnType->findText("serial"), 0);

    d->txtTable->setText("Mixed Case");
    // The serial column's text already contains a sequence name made from the table and column
    // names, here Mixed Case_pkey_id. The table name is locked from then on, so the two can't
    // drift apart, and serial leaves the type list, so there is no second one.
    column("id", "serial");
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, "Serial Column");
    EXPECT_FALSE(d->txtTable->isEnabled());
    EXPECT_EQ(d->cboColumnType->findText("serial"), -1);
    column("name", "varchar", "20", {}, {}, true);
    // For numeric the first box is the scale and the second the precision: "2" and "10" become
    // numeric(10,2).
    column("price", "numeric", "2", "10", "0");
    column("code", "int4");
    // The default is an SQL expression, so a text default brings its own quotes. That is also why
    // now() works as a call in the next column.
    column("note", "text", {}, {}, "'it''s'");
    column("stamp", "timestamp", {}, {}, "now()");
    column("flag", "bool", {}, {}, {}, true);
    column("grade", "bpchar", "3");

    frmTableConst* b = builder();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(texts(b->lstUniqueCols), QStringList({"id", "name", "price", "code", "note", "stamp", "flag", "grade"}));
    // Ticked as note, name, but the constraint reads UNIQUE ("name", "note"), in the order of the
    // list.
    tick(b->lstUniqueCols, {"note", "name"});
    b->kxsType->SelectItem(QStringLiteral("Unique"));
    b->cmdAddUnique_Click();
    flush();
    b = builder();
    b->kxsType->SelectItem(QStringLiteral("Check"));
    // Typed with one double quote, doubled in the constraint's SQL, and back to one in the
    // catalog.
    b->txtName->setText("pos\"itive");
    b->txtCheck->setPlainText("price >= 0");
    b->cmdAddCheck_Click();
    flush();
    b = builder();
    b->kxsType->SelectItem(QStringLiteral("Foreign Key"));
    EXPECT_TRUE(b->fraKinds->IsShown(b->fraForeignKey));
    tick(b->lstForeignKeyCols, {"code"});
    // Picking the table fills lstReferencedColumns, so it has to come before a referenced column
    // can be ticked.
    b->kxsTables->SelectItemText(QStringLiteral("ref \"q'x"));
    EXPECT_EQ(texts(b->lstReferencedColumns), QStringList({"k", "other"}));
    EXPECT_TRUE(testenv::executed().last().contains("c.relname = 'ref \"q''x'::pg_catalog.name")) << "the name as a literal";
    tick(b->lstReferencedColumns, {"k"});
    b->cmdAddForeignKey_Click();
    flush();
    EXPECT_EQ(texts(d->lstConstraints), QStringList({"UNIQUE (\"name\", \"note\")", "CONSTRAINT \"pos\"\"itive\" CHECK (price >= 0)",
                                                     "FOREIGN KEY (\"code\") REFERENCES \"ref \"\"q'x\" (\"k\")"}));
    // The order of the parents counts: the new table gets a from p1, then b from p2, and then its
    // own columns.
    for (const char* parent : {"p1", "p2"}) {
        d->kxsTables->SelectItemText(QString(parent));
        d->cmdAddInherit_Click();
    }
    EXPECT_EQ(texts(d->lstInherits), QStringList({"\"p1\"", "\"p2\""}));

    // The sequence has to come first, because the server resolves the name in the column default
    // when it creates the table. OWNED BY has to come last, because it names a column that must
    // exist by then.
    const QString preview = surface.sqlView;
    EXPECT_TRUE(preview.startsWith("CREATE SEQUENCE \"Mixed Case_pkey_id\";\r\nCREATE TABLE \"Mixed Case\" (\r\n    \"id\" int4 DEFAULT "
                                   "pg_catalog.nextval('\"Mixed Case_pkey_id\"') PRIMARY KEY, \r\n    \"name\" varchar(20) NOT NULL, "))
        << preview.toStdString();
    EXPECT_TRUE(preview.endsWith("  INHERITS (\r\n    \"p1\", \r\n    \"p2\");\r\n"
                                 "ALTER SEQUENCE \"Mixed Case_pkey_id\" OWNED BY \"Mixed Case\".\"id\";"))
        << preview.toStdString();
    basMisc::ClearLogView();   // the view keeps its last 32000 characters only
    d->cmdCreate_Click();
    flush();
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
    EXPECT_EQ(forms::FindByName("frmAddTable"), nullptr) << "the designer closes after creating";
    // The ALTER SEQUENCE statement does not contain "CREATE ", so two entries remain: the sequence
    // and the table. The size is asserted because both are indexed below.
    const QStringList creates = testenv::executed().filter("CREATE ");
    ASSERT_EQ(creates.size(), 2);
    EXPECT_EQ(creates[0], "CREATE SEQUENCE \"Mixed Case_pkey_id\"") << "the sequence first";
    EXPECT_TRUE(creates[1].startsWith("CREATE TABLE \"Mixed Case\" (\"id\" int4 DEFAULT pg_catalog.nextval('\"Mixed Case_pkey_id\"') PRIMARY KEY, "));

    // id is not null although it was added without that flag, since PRIMARY KEY implies it. The
    // server reports its own type names: int4 as integer, bpchar with length 3 as character(3).
    EXPECT_EQ(columnsOf("\"Mixed Case\""),
              "a integer; b text; id integer nn = nextval('\"Mixed Case_pkey_id\"'::regclass); name character varying(20) nn; "
              "price numeric(10,2) = 0; code integer; note text = 'it''s'::text; stamp timestamp without time zone = now(); flag boolean nn; "
              "grade character(3)");
    // The check keeps the name typed for it. The other constraints were given none, so the server
    // made theirs from the table and column names.
    EXPECT_EQ(constraintsOf("\"Mixed Case\""),
              "Mixed Case_code_fkey: FOREIGN KEY (code) REFERENCES \"ref \"\"q'x\"(k); Mixed Case_name_note_key: UNIQUE (name, note); "
              "Mixed Case_pkey: PRIMARY KEY (id); pos\"itive: CHECK ((price >= (0)::numeric))");
    EXPECT_EQ(q("SELECT string_agg(inhparent::regclass::text, ',' ORDER BY inhseqno) FROM pg_inherits WHERE inhrelid = '\"Mixed Case\"'::regclass"),
              "p1,p2");
    db->psql("INSERT INTO \"Mixed Case\" (name, flag) VALUES ('x', true)");
    EXPECT_EQ(q("SELECT id FROM \"Mixed Case\""), "1") << "the serial key draws from its sequence";
    EXPECT_EQ(q("SELECT pg_get_serial_sequence('\"Mixed Case\"', 'id')"), "public.\"Mixed Case_pkey_id\"")
        << "the sequence is owned by its column, and goes with the table";
    QTreeWidgetItem* root = browser->trvBrowser->topLevelItem(0);
    bool listed = false;
    for (int i = 0; i < root->childCount(); ++i) listed |= root->child(i)->text(0) == "Mixed Case";
    EXPECT_TRUE(listed) << "the browser was refreshed";
}

// The serial column is what makes this a real test: CREATE SEQUENCE succeeds before CREATE TABLE
// fails on the unknown column, so a count of 0 means the sequence was undone too.
TEST_F(Designer, FailedCreateLeavesNothingBehind) {
    d->txtTable->setText("Broken");
    column("id", "serial");
    column("n", "int4");
    // Puts the text straight into the list without the builder, so a constraint the server will
    // reject can get in.
    d->AddConstraint("CHECK (no_such_column > 0)");
    d->cmdCreate_Click();
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].contains("Function: frmAddTable, cmdCreate_Click"));
    EXPECT_EQ(q("SELECT count(*) FROM pg_class WHERE relname IN ('Broken', 'Broken_pkey_id')"), "0") << "no sequence left behind";
    EXPECT_EQ(forms::FindByName("frmAddTable"), d) << "the window stays open for another try";
    EXPECT_EQ(d->SerialColumn, "id");
    EXPECT_EQ(d->lstColumns->count(), 2);

    // Corrected, the same window creates both.
    delete d->lstConstraints->takeItem(0);
    d->cmdCreate_Click();
    flush();
    // The two are the table and its sequence. The primary key's index is named Broken_pkey and is
    // not in the list.
    EXPECT_EQ(q("SELECT count(*) FROM pg_class WHERE relname IN ('Broken', 'Broken_pkey_id')"), "2");
}

TEST_F(Designer, ListRulesAndRefusals) {
    surface.sqlView.clear();
    d->txtTable->setText("t");
    // The table name alone rebuilds the preview, with an empty indented line where the columns
    // would be.
    EXPECT_EQ(surface.sqlView, "CREATE TABLE \"t\" (\r\n    \r\n    )");
    d->cmdDeleteColumn_Click();
    d->cmdUp_Click();
    d->cmdDeleteConstraint_Click();
    d->cmdDeleteInherit_Click();
    d->cmdAddInherit_Click();
    // The name is checked before the type: an empty name gives the sixth prompt, and a name with
    // no type picked gives the seventh.
    d->txtColumnName->clear();
    d->cmdAddColumn_Click();
    d->txtColumnName->setText("x");
    d->cboColumnType->setCurrentIndex(-1);
    d->cmdAddColumn_Click();
    EXPECT_EQ(responder.prompts(), QStringList({"You must select a column to delete!", "You must select a column to move!",
                                                "You must select a constraint to delete!", "You must select a table to remove!",
                                                "You must select a table to inherit!", "You must enter a column name!",
                                                "You must select a data type!"}));
    responder.messages.clear();

    column("a", "int4", {}, {}, {}, false, true);
    EXPECT_FALSE(d->chkPrimaryKey->isEnabled()) << "one primary key column";
    EXPECT_FALSE(d->chkPrimaryKey->isChecked());
    column("b", "text");
    d->lstColumns->setCurrentRow(0);
    d->cmdUp_Click();
    d->lstColumns->setCurrentRow(1);
    d->cmdDown_Click();
    EXPECT_EQ(responder.prompts(), QStringList({"This column is already at the top!", "This column is already at the bottom!"}));
    // The refused moves leave row 1 selected, so this lifts b over a and the selection goes from 1
    // to 0.
    d->cmdUp_Click();
    EXPECT_EQ(texts(d->lstColumns), QStringList({"\"b\" \"text\"", "\"a\" \"int4\" PRIMARY KEY"}));
    EXPECT_EQ(d->lstColumns->currentRow(), 0) << "the selection follows the entry";
    d->lstColumns->setCurrentRow(1);
    d->cmdDeleteColumn_Click();
    EXPECT_TRUE(d->chkPrimaryKey->isEnabled()) << "deleting the primary key column frees the box";

    // A serial column, deleted again, gives its type and the table name back.
    const int serialAt = d->cboColumnType->findText("serial");
    column("id", "serial");
    EXPECT_EQ(d->cboColumnType->findText("serial"), -1);
    // After the delete above b is in row 0, so the serial column just added is in row 1.
    d->lstColumns->setCurrentRow(1);
    d->cmdDeleteColumn_Click();
    EXPECT_EQ(d->cboColumnType->findText("serial"), serialAt) << "back in its sorted place";
    EXPECT_TRUE(d->txtTable->isEnabled());
    EXPECT_TRUE(d->SerialColumn.isEmpty());
    EXPECT_EQ(d->statements(), QStringList({"CREATE TABLE \"t\" (\"b\" \"text\")"})) << "no sequence any more";
}

TEST_F(Designer, BuilderRefusalsAndAClosedDesigner) {
    frmTableConst* b = builder();   // a designer without columns
    EXPECT_EQ(b->windowTitle(), "Table Constraints");
    EXPECT_TRUE(b->fraKinds->IsShown(b->fraPrimaryKey)) << "Primary Key picked at load";
    EXPECT_EQ(b->lstPrimaryKeyCols->count(), 0);
    // The handlers are called whatever kind is picked. With nothing ticked, each of the three
    // refuses with the same prompt.
    b->cmdAddPrimaryKey_Click();
    b->cmdAddUnique_Click();
    b->cmdAddForeignKey_Click();
    EXPECT_EQ(responder.prompts(), QStringList(3, "You must select at least one column!"));
    forms::Unload(b);
    flush();

    d->txtTable->setText("t");
    column("q\"x", "int4");
    EXPECT_EQ(texts(d->lstColumns), QStringList({"\"q\"\"x\" \"int4\""}));
    b = builder();
    EXPECT_EQ(texts(b->lstForeignKeyCols), QStringList({"q\"x"})) << "listed with one quote";
    responder.messages.clear();
    tick(b->lstForeignKeyCols, {"q\"x"});
    b->cmdAddForeignKey_Click();
    EXPECT_EQ(responder.prompts(), QStringList({"You must select at least one referenced column!"}));

    // Ticked while the designer is still open, so that the later click gets past the check for a
    // column and reaches the one for a closed designer.
    tick(b->lstPrimaryKeyCols, {"q\"x"});
    // Becomes null when the builder is destroyed, which the raw pointer b can't show. From the
    // next line on, d is no longer usable either.
    QPointer<frmTableConst> alive(b);
    forms::Unload(d);
    flush();
    responder.messages.clear();
    b->cmdAddPrimaryKey_Click();
    flush();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].prompt, "The create table dialogue appears to have been closed!");
    EXPECT_EQ(responder.messages[0].title, "Fatal Error");
    EXPECT_EQ(responder.messages[0].icon(), ui::vbCritical);
    EXPECT_TRUE(alive.isNull()) << "the builder closes";
}

TEST_F(Designer, OlderServersMakeTheTableBeforeItsSequence) {
    d->txtTable->setText("t");
    column("id", "serial");
    // The profile is global, so it is put back at the end for the tests that follow. The check in
    // between is an EXPECT, which does not leave the function when it fails, so the restore is
    // still reached.
    const ServerProfile saved = basGlobal::gServerProfile;
    basGlobal::gServerProfile.major = 7;
    basGlobal::gServerProfile.minor = 1;
    // The column was added under the real server's profile, so its text has the newer form with
    // pg_catalog.nextval. It is replaced by the older form before the statements are built.
    d->lstColumns->item(0)->setText(tables::SerialFragment("id", "t", false));
    EXPECT_EQ(d->statements(), QStringList({"CREATE TABLE \"t\" (\"id\" int4 DEFAULT nextval('t_pkey_id') PRIMARY KEY)",
                                            "CREATE SEQUENCE \"t_pkey_id\""}));
    basGlobal::gServerProfile = saved;
}

// At the builder's least size each list shows three rows or more and no caption lies over an
// input; the builder grows with its frame; and a foreign key is made with the widgets alone:
// the kind picked in its box, the columns ticked with the keyboard, the table found by typing.
TEST_F(Designer, BuilderAtItsLeastSizeShowsItsListsAndMakesAForeignKeyByTheWidgets) {
    d->txtTable->setText("orders");
    column("part", "int4");
    column("qty", "int4");
    frmTableConst* b = builder();
    ASSERT_NE(b, nullptr);
    b->show();
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b));
    // Qt does not let a window shrink below its minimum, so asking for one pixel yields the least
    // size.
    b->resize(1, 1);
    QApplication::processEvents();
    const QSize least = b->size();
    EXPECT_EQ(least, least.expandedTo(b->minimumSizeHint()));
    b->resize(least + QSize(300, 200));
    QApplication::processEvents();
    EXPECT_EQ(b->size(), least + QSize(300, 200)) << "the builder can be made larger";
    b->resize(least);
    QApplication::processEvents();

    auto showsThreeRows = [](QListWidget* l) {
        // sizeHintForRow gives -1 for an empty list, which would make the comparison pass at any
        // height, so the font height stands in for a row.
        const int row = l->count() ? l->sizeHintForRow(0) : l->fontMetrics().height();
        return l->viewport()->height() >= 3 * row;
    };
    auto noOverlap = [](QWidget* page) {
        QStringList out;
        QList<QWidget*> parts;
        // Direct children share the page's coordinates, so their rectangles can be compared.
        // Hidden ones take no space for the user and are skipped. The result names the classes of
        // each overlapping pair, so a failure says which they are.
        for (QWidget* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisible()) parts << c;
        for (int i = 0; i < parts.size(); ++i)
            for (int j = i + 1; j < parts.size(); ++j)
                if (parts[i]->geometry().intersects(parts[j]->geometry()))
                    out << parts[i]->metaObject()->className() + QString("/") + parts[j]->metaObject()->className();
        return out;
    };
    // the kind picked with the keyboard in its list
    QComboBox* kind = b->kxsType->list();
    kind->setFocus();
    QTest::keyClicks(kind, "Foreign");
    ASSERT_TRUE(b->fraKinds->IsShown(b->fraForeignKey));
    EXPECT_TRUE(showsThreeRows(b->lstForeignKeyCols));
    EXPECT_EQ(noOverlap(b->lstForeignKeyCols->parentWidget()), QStringList());
    auto tickByKeyboard = [](QListWidget* l, const QString& name) {
        const auto found = l->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        const QRect r = l->visualItemRect(found[0]);
        // A click outside the viewport would miss the row, so the row has to be in sight without
        // scrolling.
        ASSERT_TRUE(l->viewport()->rect().contains(r)) << name.toStdString() << " within sight";
        // The click in the middle of the row makes it current, and Space then toggles its box. A
        // click that ticked the box itself would be undone by the Space.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
        QTest::keyClick(l, Qt::Key_Space);
        EXPECT_EQ(found[0]->checkState(), Qt::Checked) << name.toStdString();
    };
    tickByKeyboard(b->lstForeignKeyCols, "part");
    QTabBar* tabs = b->tabForeignKey->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(b->tabForeignKey->currentIndex(), 1);
    QApplication::processEvents();
    QComboBox* table = b->kxsTables->list();
    table->setFocus();
    QTest::keyClicks(table, "ref");
    ASSERT_EQ(b->kxsTables->Caption(), "ref \"q'x");
    EXPECT_TRUE(showsThreeRows(b->lstReferencedColumns));
    EXPECT_EQ(noOverlap(b->lstReferencedColumns->parentWidget()), QStringList());
    tickByKeyboard(b->lstReferencedColumns, "k");
    // Goes through the other two pages after the foreign key is filled in, so the constraint
    // checked at the end also shows that the ticks and the chosen table survive a change of kind.
    for (auto [name, list] : {std::pair{"Primary Key", b->lstPrimaryKeyCols}, std::pair{"Unique", b->lstUniqueCols}}) {
        b->kxsType->SelectItem(QString(name));
        QApplication::processEvents();
        EXPECT_TRUE(showsThreeRows(list)) << name;
    }
    b->kxsType->SelectItem(QStringLiteral("Foreign Key"));
    QApplication::processEvents();
    QTest::mouseClick(b->cmdAddForeignKey, Qt::LeftButton);
    flush();
    EXPECT_EQ(texts(d->lstConstraints), QStringList({"FOREIGN KEY (\"part\") REFERENCES \"ref \"\"q'x\" (\"k\")"}));
}
