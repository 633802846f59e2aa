// The row editor adds, changes and deletes exactly the rows shown and counted (several only when confirmed), or nothing and says so; values go escaped, dates ISO, binary as bytea.
#include "RowStatements.h"
#include "LongTextBox.h"
#include "ScriptedResponder.h"
#include "AppSession.h"
#include "Status.h"
#include "frmSQLOutput.h"
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>
#include <QCoreApplication>
#include <QApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

const char* kTable =
    "CREATE TABLE p (id int, name text, note text, stamp timestamp);"
    "INSERT INTO p VALUES (1, 'O''Brien', 'back\\slash', '2001-12-31 10:00:00'),"
    " (2, 'dup', NULL, NULL), (2, 'dup', NULL, NULL),"
    " (4, 'x', NULL, '2020-01-01 00:00:00.5'), (4, 'x', '', '2020-01-01 00:00:00.5');";

struct Editor {
    explicit Editor(const QString& sql = QStringLiteral("SELECT * FROM p ORDER BY id, note NULLS FIRST")) {
        ado::Recordset rs;
        rs.Open(sql, basGlobal::gConnection);
        w = std::make_unique<frmSQLOutput>();
        w->Display(rs);
        w->show();
    }
    // The first shown row whose cells equal these texts (NULL given as "<null>").
    int find(const QStringList& texts) const {
        for (int r = 0; r < w->model->rowCount(); ++r) {
            bool same = true;
            for (int c = 0; c < texts.size() && same; ++c) {
                const auto cell = w->model->cell(r, c);
                same = texts[c] == QLatin1String("<null>") ? cell.isNull : (!cell.isNull && cell.text == texts[c]);
            }
            if (same) return r;
        }
        return -1;
    }
    void edit(int row, int col, const QString& text) {
        w->lvData->selectRow(row);
        w->cmdEdit_Click();
        w->txtField[size_t(col)]->setPlainText(text);
        w->cmdSave_Click();
    }
    std::unique_ptr<frmSQLOutput> w;
};

QString table(const testenv::Session& s) {
    return s.db.psql("SELECT id, coalesce(name, '<null>'), coalesce(note, '<null>'), coalesce(stamp::text, '<null>') "
                     "FROM p ORDER BY id, note NULLS FIRST, name");
}

} // namespace

TEST(RowEditor, ChangesExactlyTheRowShownWithEscapedValues) {
    testenv::Session s("edit_change");
    s.db.psql(kTable);
    testenv::ScriptedResponder ask;
    Editor e;
    const int r = e.find({"1", "O'Brien", "back\\slash", "2001-12-31 10:00:00"});
    ASSERT_GE(r, 0);
    e.edit(r, 2, QStringLiteral("new\\path 'q'"));
    EXPECT_TRUE(ask.messages.empty()) << ask.prompts().join('\n').toStdString();
    EXPECT_EQ(s.db.psql("SELECT note FROM p WHERE id = 1").trimmed(), QStringLiteral("new\\path 'q'"));
    EXPECT_EQ(e.w->model->cell(r, 2).text, QStringLiteral("new\\path 'q'"));
    EXPECT_FALSE(e.w->picEdit->isVisible());

    // A NULL in the row shown is matched as NULL: of the two rows that differ only in NULL
    // versus empty text, the one shown changes.
    const int n = e.find({"4", "x", "<null>"});
    ASSERT_GE(n, 0);
    e.edit(n, 1, QStringLiteral("was null"));
    EXPECT_TRUE(ask.messages.empty()) << ask.prompts().join('\n').toStdString();
    EXPECT_EQ(s.db.psql("SELECT name, coalesce(note, '<null>') FROM p WHERE id = 4 ORDER BY name").trimmed(),
              QStringLiteral("was null|<null>\nx|"));
    // The row shown is the row the server stored: a second change finds it again.
    e.edit(n, 2, QStringLiteral("filled"));
    EXPECT_TRUE(ask.messages.empty()) << ask.prompts().join('\n').toStdString();
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM p WHERE name = 'was null' AND note = 'filled' "
                        "AND stamp = '2020-01-01 00:00:00.5'").trimmed(), QStringLiteral("1"));
}

namespace {
// Answers like the scripted responder; while the multiple-row question is open, another
// session adds one more matching row.
struct MeddlingResponder : testenv::ScriptedResponder {
    const testenv::Session* s = nullptr;
    ui::Answer message(const ui::MessageRequest& r) override {
        if (r.title.endsWith(QLatin1String("Multiple Records")) && s) s->db.psql("INSERT INTO p VALUES (2, 'dup', NULL, NULL)");
        return ScriptedResponder::message(r);
    }
};
} // namespace

TEST(RowEditor, DuplicatesChangeOnlyWhenConfirmedAndVanishedRowsSaySo) {
    testenv::Session s("edit_refuse");
    s.db.psql(kTable);
    testenv::ScriptedResponder ask;
    Editor e;
    const QString before = table(s);
    const int d = e.find({"2", "dup"});
    ASSERT_GE(d, 0);

    // No (also the default button): nothing changes and the panel keeps the user's text
    ask.answers = {ui::vbNo};
    e.edit(d, 1, QStringLiteral("changed"));
    ASSERT_EQ(ask.messages.size(), 1u);
    EXPECT_EQ(ask.messages[0].prompt, QStringLiteral("The selected record could not be uniquely identified. 2 records "
                                                     "match, and will all be updated if you proceed. Do you wish to continue?"));
    EXPECT_EQ(ask.messages[0].title, QStringLiteral("Update Multiple Records"));
    EXPECT_EQ(ask.messages[0].defaultButton(), 2);
    EXPECT_EQ(table(s), before);
    EXPECT_TRUE(e.w->picEdit->isVisible());
    // Yes: exactly the two rows counted change, in the list as on the server
    ask.answers = {ui::vbYes};
    e.w->cmdSave_Click();
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM p WHERE id = 2 AND name = 'changed'"), "2");
    EXPECT_FALSE(e.w->picEdit->isVisible());
    const int c1 = e.find({"2", "changed"});
    ASSERT_GE(c1, 0);
    EXPECT_EQ(e.w->model->cell(c1 + 1, 1).text, QStringLiteral("changed"));

    e.w->lvData->selectRow(c1);
    ask.answers = {ui::vbYes, ui::vbNo};
    e.w->cmdDelete_Click();
    ASSERT_EQ(ask.messages.size(), 4u);
    EXPECT_EQ(ask.messages[2].prompt, QStringLiteral("Are you sure you wish to delete the selected record?"));
    EXPECT_EQ(ask.messages[3].title, QStringLiteral("Delete Multiple Records"));
    EXPECT_TRUE(ask.messages[3].prompt.endsWith("and will all be deleted if you proceed. Do you wish to continue?"));
    EXPECT_EQ(e.w->model->rowCount(), 5);
    ask.answers = {ui::vbYes, ui::vbYes};
    e.w->cmdDelete_Click();
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM p WHERE id = 2"), "0");
    EXPECT_EQ(e.w->model->rowCount(), 3);
    EXPECT_EQ(e.find({"2"}), -1);

    // Rows deleted by someone else since the list was loaded.
    ask.messages.clear();
    s.db.psql("DELETE FROM p WHERE id = 1");
    const int gone = e.find({"1"});
    e.edit(gone, 2, QStringLiteral("too late"));
    ASSERT_EQ(ask.messages.size(), 1u);
    EXPECT_EQ(ask.messages[0].prompt, QStringLiteral("Could not locate the record for updating in the database!"));
    EXPECT_EQ(ask.messages[0].icon(), ui::vbExclamation);
    EXPECT_EQ(e.w->model->cell(gone, 2).text, QStringLiteral("back\\slash"));
    e.w->lvData->selectRow(gone);
    ask.answers = {ui::vbYes};
    e.w->cmdDelete_Click();
    ASSERT_EQ(ask.messages.size(), 3u);
    EXPECT_EQ(ask.messages[2].prompt, QStringLiteral("Could not locate the record for deletion in the database!"));
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM p").trimmed(), QStringLiteral("2"));
    // Nothing was left open on the connection.
    EXPECT_EQ(basGlobal::gConnection.Execute(QStringLiteral("UPDATE p SET id = id WHERE false")), 0);
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM pg_stat_activity WHERE state LIKE 'idle in transaction%' "
                        "AND datname = current_database()").trimmed(),
              QStringLiteral("0"));
}

// When another row comes to match while the user is asked, the change would touch rows that
// were not counted: nothing changes and the user is told.
TEST(RowEditor, ACountThatChangedMeanwhileChangesNothing) {
    testenv::Session s("edit_meanwhile");
    s.db.psql(kTable);
    MeddlingResponder ask;
    ask.s = &s;
    Editor e;
    const int d = e.find({"2", "dup"});
    ASSERT_GE(d, 0);
    ask.answers = {ui::vbYes};
    e.edit(d, 1, QStringLiteral("changed"));
    ASSERT_EQ(ask.messages.size(), 2u);
    EXPECT_EQ(ask.messages[1].prompt, QStringLiteral("The matching records changed while you were asked: 2 were counted, "
                                                     "3 match now. Nothing has been updated."));
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM p WHERE name = 'changed'"), "0");
    EXPECT_EQ(e.w->model->cell(d, 1).text, QStringLiteral("dup"));
    e.w->cmdCancel_Click();
    ask.answers = {ui::vbYes, ui::vbYes};
    e.w->lvData->selectRow(d);
    e.w->cmdDelete_Click();
    EXPECT_TRUE(ask.messages.back().prompt.startsWith("The matching records changed while you were asked: 3 were counted, 4"))
        << ask.messages.back().prompt.toStdString();
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM p WHERE id = 2"), "4");
}

// Binary cells are shown as hex digits and found again as the bytes they stand for.
TEST(RowEditor, RowsWithBinaryColumnsChangeAndDelete) {
    testenv::Session s("edit_bytea");
    s.db.psql("CREATE TABLE b (id int, data bytea); INSERT INTO b VALUES (1, '\\x00ff10'), (2, NULL);");
    testenv::ScriptedResponder ask;
    Editor e(QStringLiteral("SELECT * FROM b ORDER BY id"));
    ASSERT_TRUE(e.w->bEditable);
    EXPECT_EQ(e.w->model->cell(0, 1).text, QStringLiteral("00ff10"));
    e.edit(0, 1, QStringLiteral("0a0b"));
    EXPECT_TRUE(ask.messages.empty()) << ask.prompts().join('\n').toStdString();
    EXPECT_EQ(s.db.psql("SELECT encode(data, 'hex') FROM b WHERE id = 1"), "0a0b");
    EXPECT_EQ(e.w->model->cell(0, 1).text, QStringLiteral("0a0b"));
    e.w->lvData->selectRow(0);
    ask.answers = {ui::vbYes};
    e.w->cmdDelete_Click();
    EXPECT_EQ(ask.messages.size(), 1u) << ask.prompts().join('\n').toStdString();
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM b"), "1");
}

TEST(RowEditor, AddsAndDeletesRowsAndShowsWhatTheServerStored) {
    testenv::Session s("edit_add");
    s.db.psql(kTable);
    s.db.psql("ALTER TABLE p ADD COLUMN made text DEFAULT 'by default'");
    testenv::ScriptedResponder ask;
    Editor e(QStringLiteral("SELECT * FROM p WHERE id <> 2"));
    const int before = e.w->model->rowCount();
    e.w->cmdAdd_Click();
    EXPECT_EQ(e.w->lblInfo->text(), QStringLiteral("Add Record"));
    ASSERT_EQ(e.w->txtField.size(), 5u);
    e.w->txtField[0]->setPlainText(QStringLiteral("9"));
    e.w->txtField[1]->setPlainText(QStringLiteral("a'b\\c"));
    e.w->txtField[3]->setPlainText(QStringLiteral("2002-03-04 05:06:07"));
    e.w->cmdSave_Click();
    EXPECT_TRUE(ask.messages.empty()) << ask.prompts().join('\n').toStdString();
    EXPECT_EQ(s.db.psql("SELECT name, coalesce(note, '<null>'), stamp, made FROM p WHERE id = 9").trimmed(),
              QStringLiteral("a'b\\c|<null>|2002-03-04 05:06:07|by default"));
    ASSERT_EQ(e.w->model->rowCount(), before + 1);
    const int added = before;
    EXPECT_TRUE(e.w->model->cell(added, 2).isNull);
    EXPECT_EQ(e.w->model->cell(added, 4).text, QStringLiteral("by default"));

    // The added row, and a row with a time stamp, are deleted exactly.
    for (const QStringList& row : {QStringList{"9"}, QStringList{"1", "O'Brien"}}) {
        const int r = e.find(row);
        ASSERT_GE(r, 0);
        e.w->lvData->selectRow(r);
        ask.answers = {ui::vbYes};
        e.w->cmdDelete_Click();
    }
    EXPECT_EQ(ask.messages.size(), 2u) << ask.prompts().join('\n').toStdString();
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM p WHERE id IN (1, 9)").trimmed(), QStringLiteral("0"));
    EXPECT_EQ(e.w->model->rowCount(), before - 1);
    EXPECT_EQ(e.w->lblInfo->text(), QStringLiteral("Record %1 of %2").arg(e.w->selectedRow() + 1).arg(before - 1));
    EXPECT_TRUE(basMisc::LogViewText().contains(QStringLiteral("AND (id <> 2)")));
}

TEST(RowEditor, EmptyPanelsAndLockedSystemColumns) {
    testenv::Session s("edit_empty");
    s.db.psql(kTable);
    testenv::ScriptedResponder ask;
    Editor e(QStringLiteral("SELECT ctid, * FROM p"));
    e.w->cmdAdd_Click();
    e.w->cmdSave_Click();
    ASSERT_EQ(ask.messages.size(), 1u);
    EXPECT_EQ(ask.messages[0].prompt, QStringLiteral("No data has been entered!"));
    EXPECT_EQ(ask.messages[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(e.w->txtField[0]->isReadOnly());
    EXPECT_FALSE(e.w->txtField[1]->isReadOnly());
    e.w->cmdCancel_Click();

    // With ctid shown, one of two duplicates can be changed on its own.
    int dup = -1;
    for (int r = 0; r < e.w->model->rowCount() && dup < 0; ++r)
        if (e.w->model->cell(r, 2).text == QLatin1String("dup")) dup = r;
    ASSERT_GE(dup, 0);
    e.w->lvData->selectRow(dup);
    e.w->cmdEdit_Click();
    e.w->cmdSave_Click();
    EXPECT_EQ(ask.messages.back().prompt, QStringLiteral("No data has been modified!"));
    e.w->txtField[2]->setPlainText(QStringLiteral("single"));
    e.w->cmdSave_Click();
    EXPECT_EQ(ask.messages.size(), 2u) << ask.prompts().join('\n').toStdString();
    EXPECT_EQ(s.db.psql("SELECT name FROM p WHERE id = 2 ORDER BY name").trimmed(), QStringLiteral("dup\nsingle"));
}

TEST(RowEditor, ValuesAreSentIsoAndEscaped) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        const char* text;
        int type;
        const char* literal;
    } cases[] = {
        {"12/31/2001", ado::adDBDate, "'2001-12-31'"},
        {"2001-12-31", ado::adDBDate, "'2001-12-31'"},
        {"not a date", ado::adDBDate, "'not a date'"},
        {"2001-12-31 10:00:00.25", ado::adDBTimeStamp, "'2001-12-31 10:00:00.25'"},
        {"12/31/2001", ado::adDBTimeStamp, "'2001-12-31 00:00:00'"},
        {"1.50", ado::adNumeric, "'1.50'"},
        {"O'Brien", ado::adVarChar, "'O''Brien'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqltools::Literal(QString::fromUtf8(c.text), c.type), QString::fromUtf8(c.literal)) << c.text;
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(sqltools::RowCondition({"a", "b\"c"}, {ado::adInteger, ado::adVarChar},
                                     {sqltools::Cell{"1", false}, sqltools::Cell{QString(), true}}),
              QStringLiteral("\"a\" = '1' AND \"b\"\"c\" IS NULL"));
}

// A cell of several megabytes opens in the edit box at once, takes keys at once, and saves
// whole: the pieces it is shown in join up again, a break the user types stays.
TEST(RowEditor, LargeValuesOpenQuickly) {
    testenv::Session s("edit_large");
    s.db.psql("CREATE TABLE big (id int, v text); INSERT INTO big SELECT 1, repeat('abcdefghij', 500000);");
    testenv::ScriptedResponder ask;
    Editor e(QStringLiteral("SELECT * FROM big"));
    QElapsedTimer t;
    t.start();
    e.w->lvData->selectRow(0);
    e.w->cmdEdit_Click();
    QPlainTextEdit* box = e.w->txtField[1];
    QCoreApplication::processEvents();
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(sqltools::BoxText(box), QString("abcdefghij").repeated(500000));
    t.restart();
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QStringLiteral("!"));
    QTextCursor c(box->document());
    c.setPosition(3001);   // inside the second piece: one piece break before it
    box->setTextCursor(c);
    box->insertPlainText(QStringLiteral("\n"));
    QCoreApplication::processEvents();
    EXPECT_LT(t.elapsed(), 500);
    t.restart();
    e.w->cmdSave_Click();
    QCoreApplication::processEvents();
    // the count and the change each carry the 5 MB value twice (about 0.8 s alone); the bound
    // leaves room for a loaded machine
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_TRUE(ask.messages.empty()) << ask.prompts().join('\n').toStdString();
    EXPECT_EQ(s.db.psql("SELECT length(v), right(v, 2), position(E'\\n' in v) FROM big"), "5000002|j!|3001");
}

// Tab moves between the fields instead of typing a tab; Escape cancels the edit.
TEST(RowEditor, TabMovesOnAndEscapeCancels) {
    testenv::Session s("edit_keys");
    s.db.psql(kTable);
    testenv::ScriptedResponder ask;
    Editor e;
    e.w->lvData->selectRow(0);
    e.w->cmdEdit_Click();
    ASSERT_TRUE(e.w->picEdit->isVisible());
    for (QPlainTextEdit* box : e.w->txtField) EXPECT_TRUE(box->tabChangesFocus());
    const QString before = sqltools::BoxText(e.w->txtField[1]);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(e.w->txtField[1], &tab);
    EXPECT_EQ(sqltools::BoxText(e.w->txtField[1]), before);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(e.w->txtField[1], &escape);
    EXPECT_FALSE(e.w->picEdit->isVisible());
    EXPECT_TRUE(ask.messages.empty());
}

// The tool bar after each step: the panel's buttons while it is open, the viewer's again with
// their enabled states kept whenever it closes, and the counter naming the mode or the row.
TEST(RowEditor, ButtonsAndCounterAfterEachStep) {
    testenv::Session s("edit_buttons");
    s.db.psql("CREATE TABLE q (id int, name text); INSERT INTO q VALUES (1, 'a'), (2, 'b');");
    testenv::ScriptedResponder ask;
    Editor e("SELECT * FROM q ORDER BY id");
    frmSQLOutput* w = e.w.get();
    struct State {
        bool viewing;           // Add, Edit, Delete shown and enabled; Save, Cancel and the panel hidden
        QString counter;
    };
    const auto check = [&](const char* step, const State& want) {
        for (QPushButton* b : {w->cmdAdd, w->cmdEdit, w->cmdDelete}) {
            EXPECT_EQ(b->isVisible(), want.viewing) << step << " " << b->objectName().toStdString();
            EXPECT_TRUE(b->isEnabled()) << step << " " << b->objectName().toStdString();
        }
        for (QWidget* x : {static_cast<QWidget*>(w->cmdSave), static_cast<QWidget*>(w->cmdCancel), w->picEdit})
            EXPECT_EQ(x->isVisible(), !want.viewing) << step << " " << x->objectName().toStdString();
        EXPECT_EQ(w->lblInfo->text(), want.counter) << step;
    };
    const struct {
        const char* step;
        std::function<void()> act;
        State after;
    } steps[] = {
        {"edit", [&] { w->lvData->selectRow(1); w->cmdEdit_Click(); }, {false, "Edit Record"}},
        {"cancel", [&] { w->cmdCancel_Click(); }, {true, "Record 2 of 2"}},
        {"add", [&] { w->cmdAdd_Click(); }, {false, "Add Record"}},
        {"save the new row", [&] {
             w->txtField[0]->setPlainText("3");
             w->txtField[1]->setPlainText("c");
             w->cmdSave_Click();
         }, {true, "Record 2 of 3"}},
        {"save unchanged", [&] { w->cmdEdit_Click(); w->cmdSave_Click(); }, {false, "Edit Record"}},
        {"cancel again", [&] { w->cmdCancel_Click(); }, {true, "Record 2 of 3"}},
        {"delete", [&] { ask.answers = {ui::vbYes}; w->cmdDelete_Click(); }, {true, "Record 2 of 2"}},
        {"delete the rest", [&] {
             for (int i = 0; i < 2; ++i) {
                 w->lvData->selectRow(0);
                 ask.answers = {ui::vbYes};
                 w->cmdDelete_Click();
             }
         }, {true, "Record 0 of 0"}},
    };
    check("loaded", {true, "Record 1 of 2"});
    for (const auto& st : steps) {
        st.act();
        check(st.step, st.after);
    }
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM q").trimmed(), "0");
}

// Many fields at the window's least size: the panel scrolls, and the field that takes the
// focus is brought into view with its label.
TEST(RowEditor, ManyFieldsScrollIntoView) {
    testenv::Session s("edit_many");
    QStringList cols;
    for (int i = 1; i <= 30; ++i) cols << QStringLiteral("c%1 int").arg(i);
    s.db.psql("CREATE TABLE wide (" + cols.join(", ") + "); INSERT INTO wide (c1) VALUES (1);");
    testenv::ScriptedResponder ask;
    Editor e(QStringLiteral("SELECT * FROM wide"));
    e.w->resize(e.w->minimumSize());
    e.w->lvData->selectRow(0);
    e.w->cmdEdit_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(e.w->txtField.size(), 30u);
    EXPECT_GT(e.w->scScroll->maximum(), 0);
    // the last field scrolls the panel to its end, its label and box in view
    e.w->txtField_GotFocus(29);
    EXPECT_EQ(e.w->scScroll->value(), e.w->scScroll->maximum());
    const QRect shown = static_cast<QScrollArea*>(e.w->picEdit)->viewport()->rect();
    const QPoint label = e.w->lblField.back()->mapTo(static_cast<QScrollArea*>(e.w->picEdit)->viewport(), QPoint(0, 0));
    EXPECT_TRUE(shown.contains(label)) << label.y() << " in " << shown.height();
    // back to the first: the panel's top
    e.w->txtField_GotFocus(0);
    EXPECT_EQ(e.w->scScroll->value(), e.w->lblField[0]->y());
    // every box is as wide as the panel's fields, and none overlaps the next label
    for (size_t i = 0; i + 1 < e.w->txtField.size(); ++i)
        EXPECT_LE(e.w->txtField[i]->geometry().bottom(), e.w->lblField[i + 1]->geometry().top());
}

// Rows named by their dates and times as the server writes them: infinity, BC, a year past
// 9999, an offset and microseconds each find exactly their own row.
TEST(RowEditor, RowsFoundByTheirDatesAsTheServerWritesThem) {
    testenv::Session s("edit_dates");
    s.db.psql("ALTER DATABASE " + s.db.name + " SET timezone = 'Asia/Kolkata'");
    s.db.psql("CREATE TABLE m (n int, d date, ts timestamp, tz timestamptz, t time);"
              "INSERT INTO m VALUES (1, 'infinity', 'infinity', '-infinity', '24:00'),"
              " (2, '0044-03-15 BC', '0044-03-15 12:00:00.123456 BC', '12345-06-07 08:09:10.5+00', '00:00:00.000001'),"
              " (3, '2022-05-24', '2022-05-24 23:53:30.000001', '2022-05-24 23:53:30+00', '13:14:15');");
    testenv::logOn(s.db);   // again, for the zone set above
    const QString before = s.db.psql("SELECT d::text, ts::text, tz::text, t::text FROM m ORDER BY n");
    testenv::ScriptedResponder ask;
    Editor e(QStringLiteral("SELECT * FROM m ORDER BY n"));
    ASSERT_TRUE(e.w->bEditable);
    EXPECT_EQ(e.w->model->cell(1, 2).text, QStringLiteral("0044-03-15 12:00:00.123456 BC"));
    EXPECT_EQ(e.w->model->cell(2, 3).text, QStringLiteral("2022-05-25 05:23:30+05:30"));
    for (int r = 0; r < 3; ++r) e.edit(r, 0, QString::number(10 + r));
    EXPECT_TRUE(ask.messages.empty()) << ask.prompts().join('\n').toStdString();
    EXPECT_EQ(s.db.psql("SELECT string_agg(n::text, ',' ORDER BY n) FROM m"), "10,11,12");
    EXPECT_EQ(s.db.psql("SELECT d::text, ts::text, tz::text, t::text FROM m ORDER BY n"), before);
}
