// The comment editor: comments of user tables, columns and built-in objects read, written,
// changed and cleared on the real server, the caller refreshed by name, and its failures.
#include "CommentFixture.h"
#include "CommentStore.h"
#include "Refreshable.h"
#include "frmComments.h"
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {
// A browser of the tests' own: counts the call-backs it receives.
struct Browser : QWidget, Refreshable {
    // Tests compare this with exact numbers, so a call-back made twice shows up as well as one
    // that is missing.
    int refreshed = 0;
    // The object name is what a caller is looked up by, so it is set before the window is handed
    // to forms::Load.
    explicit Browser(const QString& name) { setObjectName(name); forms::Load(this); }
    void cmdRefresh_Click() override { ++refreshed; }
};
// Reached through another interface than Browser: its call-back is lstSeq_Click, not
// cmdRefresh_Click.
struct SequenceBrowser : QWidget, SequenceListHost {
    int selected = 0;
    SequenceBrowser() { setObjectName("frmSequences"); forms::Load(this); }
    void lstSeq_Click() override { ++selected; }
};

// Open takes no arguments; the identifier and the caller's name travel in two globals, which
// therefore have to be set before the call.
frmComments* edit(qint64 oid, const QString& caller) {
    basGlobal::gCommentOID = oid;
    basGlobal::gCommentForm = caller;
    return frmComments::Open();
}
} // namespace

using Comments = CommentSession;

// Takes one comment through three saves, insert, change and clear, and checks after each what the
// table holds and what the corvane_tables view shows.
TEST_F(Comments, UserTableCommentWrittenReadChangedAndCleared) {
    db->psql("CREATE TABLE parts(id int, name text)");
    const qint64 table = oidOf("'parts'::regclass");
    auto* browser = new Browser("frmTables");

    // QPointer turns null when the editor is destroyed, which is how the test sees that it has
    // unloaded.
    QPointer<frmComments> f = edit(table, "frmTables");
    EXPECT_EQ(f->windowTitle(), "Comments");
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(f->parentWidget()), nullptr) << "a child of the main window";
    EXPECT_EQ(f->txtComments->toPlainText(), "");
    // No row was found on loading, so the save below has to be an INSERT.
    EXPECT_FALSE(f->commentExists());
    EXPECT_TRUE(basMisc::LogViewText().contains("Loading Form: frmComments"));
    EXPECT_TRUE(basMisc::LogViewText().contains("Executing: SELECT description FROM corvane_desc WHERE objoid = " +
                                                QString::number(table)));
    f->txtComments->setPlainText("Spare parts on hand");
    f->cmdSave->click();
    flush();
    // Looked at after flush(), because the editor may still exist when the click returns.
    EXPECT_TRUE(f.isNull()) << "the editor unloads after saving";
    EXPECT_EQ(stored(table), "[Spare parts on hand]");
    EXPECT_EQ(viewed("table_comments", "corvane_tables", "table_name = 'parts'"), "[Spare parts on hand]");
    EXPECT_EQ(browser->refreshed, 1);
    // The text has no quote and no backslash, so a plain literal without the E prefix is expected;
    // the key keeps its int8 cast.
    EXPECT_EQ(main->SQLView(), "INSERT INTO corvane_desc (objoid, description) VALUES (" + QString::number(table) +
                                         "::pg_catalog.int8, 'Spare parts on hand')");
    EXPECT_EQ(main->panel(1), "Updating Comment... Done.");
    // A null override cursor shows that a busy cursor set during the save has been taken off
    // again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    f = edit(table, "frmTables");
    EXPECT_EQ(f->txtComments->toPlainText(), "Spare parts on hand");
    // The row from the first save is found, which makes the next save an UPDATE, as the SQL pane
    // shows below.
    EXPECT_TRUE(f->commentExists());
    f->txtComments->setPlainText("Parts, changed");
    f->cmdSave_Click();
    EXPECT_EQ(stored(table), "[Parts, changed]") << "changed in place, not a second row";
    EXPECT_EQ(viewed("table_comments", "corvane_tables", "table_name = 'parts'"), "[Parts, changed]");
    EXPECT_TRUE(main->SQLView().startsWith("UPDATE corvane_desc SET description = 'Parts, changed' WHERE objoid = "));

    // The saved editor has to be gone before the next request, since a request made while an
    // editor is open reuses it.
    flush();
    f = edit(table, "frmTables");
    f->txtComments->clear();
    f->cmdSave_Click();
    // "[]" is a row with an empty description; without a row stored() would give an empty string.
    EXPECT_EQ(stored(table), "[]") << "an empty comment keeps its row";
    EXPECT_EQ(viewed("table_comments", "corvane_tables", "table_name = 'parts'"), "[]");
    // Three saves, the clearing one included, gave three call-backs.
    EXPECT_EQ(browser->refreshed, 3);
}

TEST_F(Comments, ColumnCommentUnderItsColumnKey) {
    db->psql("CREATE TABLE parts(id int, name text)");
    const qint64 table = oidOf("'parts'::regclass");
    // The 2 is the column's position in parts: id is 1, name is 2.
    const qint64 key = comments::ColumnKey(quint32(table), 2);
    // The view computes the same key in SQL. If the two formulas drifted apart, comments would be
    // saved under a key the view does not look up.
    EXPECT_EQ(key, db->psql("SELECT column_oid FROM corvane_tables WHERE table_name = 'parts' AND column_name = 'name'")
                       .toLongLong());
    // Column keys must fall on the user side of the border, or the save would try COMMENT ON with
    // a number that is no object's oid.
    EXPECT_FALSE(comments::BuiltIn(key));
    QPointer<frmComments> f;
    f = edit(key, "frmTables");
    EXPECT_EQ(f->txtComments->toPlainText(), "");
    f->txtComments->setPlainText("Name as printed");
    f->cmdSave_Click();
    EXPECT_EQ(stored(key), "[Name as printed]");
    EXPECT_EQ(viewed("column_comments", "corvane_tables", "table_name = 'parts' AND column_name = 'name'"), "[Name as printed]");
    // The neighbouring column and, below, the table itself stay without a comment, so the key does
    // not spill over to either.
    EXPECT_EQ(viewed("column_comments", "corvane_tables", "table_name = 'parts' AND column_name = 'id'"), "");
    EXPECT_EQ(viewed("table_comments", "corvane_tables", "table_name = 'parts'"), "") << "not the table's comment";
    flush();
    f = edit(key, "frmTables");
    EXPECT_EQ(f->txtComments->toPlainText(), "Name as printed");
}

// Sends each text down both routes, the corvane_desc row for the table and COMMENT ON for the
// function, then reads it back through the editor, the views and the server.
TEST_F(Comments, ApostrophesAndBackslashesStoredAsTyped) {
    db->psql("CREATE TABLE parts(id int)");
    const qint64 table = oidOf("'parts'::regclass");
    const qint64 builtIn = oidOf("'lower(text)'::regprocedure");
    // The samples cover a quote, a trailing backslash that could swallow the closing quote, a
    // backslash before a quote, and a line break with both kinds of quotes.
    const QString texts[] = {
        "O'Brien's \\ parts",
        "ends in a backslash \\",
        "\\'); DROP TABLE parts; --",
        "two\nlines 'quoted' \"double\"",
    };
    for (const QString& text : texts) {
        // From the second text on, the table already has its row, so the same characters are tried
        // in the UPDATE form as well as in the INSERT.
        for (qint64 oid : {table, builtIn}) {
            QPointer<frmComments> f = edit(oid, "frmTables");
            f->txtComments->setPlainText(text);
            f->cmdSave_Click();
            flush();
            EXPECT_TRUE(f.isNull()) << text.toStdString();
            // Opened anew, so the text compared comes from the database and not from the box it
            // was typed into.
            f = edit(oid, "frmTables");
            EXPECT_EQ(f->txtComments->toPlainText(), text) << oid;
            flush();
        }
        EXPECT_EQ(stored(table), "[" + text + "]");
        EXPECT_EQ(viewed("table_comments", "corvane_tables", "table_name = 'parts'"), "[" + text + "]");
        EXPECT_EQ(viewed("function_comments", "corvane_functions", "function_oid = " + QString::number(builtIn)),
                  "[" + text + "]");
        // Asks the server's own function, so the result does not depend on the program's views or
        // its reading code.
        EXPECT_EQ(db->psql("SELECT '[' || obj_description('lower(text)'::regprocedure, 'pg_proc') || ']'"), "[" + text + "]");
    }
    // The table is still there, so the DROP TABLE in the third text was stored and not executed.
    EXPECT_EQ(db->psql("SELECT count(*) FROM pg_class WHERE relname = 'parts'"), "1");
    EXPECT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();
}

TEST_F(Comments, BuiltInObjectInTheServersCatalogue) {
    const qint64 fn = oidOf("'lower(text)'::regprocedure");
    ASSERT_TRUE(comments::BuiltIn(fn));
    // Set from outside the program first, so the editor must fetch this text from the server's
    // catalogue.
    db->psql("COMMENT ON FUNCTION lower(text) IS 'lower case'");
    auto* browser = new Browser("frmFunctions");

    QPointer<frmComments> f = edit(fn, "frmFunctions");
    EXPECT_EQ(f->txtComments->toPlainText(), "lower case");
    // The read names the catalogue with its schema and types the key as oid, where user comments
    // use int8.
    EXPECT_TRUE(basMisc::LogViewText().contains("FROM pg_catalog.pg_description WHERE objoid = " + QString::number(fn) +
                                                "::pg_catalog.oid"));
    f->txtComments->setPlainText("folds to lower case");
    f->cmdSave_Click();
    flush();
    EXPECT_EQ(db->psql("SELECT obj_description('lower(text)'::regprocedure, 'pg_proc')"), "folds to lower case");
    EXPECT_EQ(viewed("function_comments", "corvane_functions", "function_oid = " + QString::number(fn)),
              "[folds to lower case]");
    EXPECT_EQ(main->SQLView(), "COMMENT ON FUNCTION pg_catalog.lower(pg_catalog.text) IS 'folds to lower case'");
    // An empty answer means no row at all, so a built-in object's comment is not kept in two
    // places.
    EXPECT_EQ(stored(fn), "") << "built-in comments stay out of corvane_desc";
    EXPECT_EQ(browser->refreshed, 1);

    // Column comments of a catalogue share its identifier and are not the table's comment.
    db->psql("COMMENT ON COLUMN pg_catalog.pg_am.amname IS 'a column'; COMMENT ON TABLE pg_catalog.pg_am IS 'the table'");
    f = edit(oidOf("'pg_am'::regclass"), "frmTables");
    EXPECT_EQ(f->txtComments->toPlainText(), "the table");
    flush();
    // A built-in database's comment lives in the shared catalogue.
    f = edit(oidOf("(SELECT oid FROM pg_database WHERE datname = 'template0')"), "frmDatabases");
    // Compared with what shobj_description returns instead of a fixed text, so the test does not
    // depend on the server's wording.
    EXPECT_EQ(f->txtComments->toPlainText(), db->psql("SELECT shobj_description(oid, 'pg_database') FROM pg_database "
                                                       "WHERE datname = 'template0'"));
    flush();

    f = edit(fn, "frmFunctions");
    f->txtComments->clear();
    f->cmdSave_Click();
    // PostgreSQL treats an empty string in COMMENT ON as NULL and removes the comment, unlike a
    // user object's row, which stays with an empty text.
    EXPECT_EQ(db->psql("SELECT obj_description('lower(text)'::regprocedure, 'pg_proc') IS NULL"), "t");
    EXPECT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString();
}

// A request made while the editor is open turns that editor to the new object and caller; text
// typed for the first object is dropped, not saved.
TEST_F(Comments, SecondRequestSwitchesTheOpenEditor) {
    db->psql("CREATE TABLE parts(id int); CREATE SEQUENCE part_ids");
    const qint64 table = oidOf("'parts'::regclass");
    const qint64 seq = oidOf("'part_ids'::regclass");
    // Gives the sequence a comment beforehand, so the switch can be seen to load the new object's
    // text.
    db->psql("INSERT INTO corvane_desc VALUES (" + QString::number(seq) + ", 'numbers parts')");
    auto* tables = new Browser("frmTables");
    auto* sequences = new SequenceBrowser;

    QPointer<frmComments> first = edit(table, "frmTables");
    // Left unsaved on purpose: it must neither survive the switch nor reach the table.
    first->txtComments->setPlainText("typed, never saved");
    QPointer<frmComments> second = edit(seq, "frmSequences");
    // Comparing the two pointers proves that the same editor was reused, not that a second one was
    // opened beside it.
    EXPECT_EQ(first, second) << "one editor";
    EXPECT_EQ(second->oid(), seq);
    EXPECT_EQ(second->callerName(), "frmSequences");
    EXPECT_EQ(second->txtComments->toPlainText(), "numbers parts");
    second->txtComments->setPlainText("numbers the parts");
    second->cmdSave_Click();
    EXPECT_EQ(stored(seq), "[numbers the parts]");
    EXPECT_EQ(stored(table), "");
    // The call-back goes to the caller of the second request alone, through lstSeq_Click; the
    // first caller is not told.
    EXPECT_EQ(sequences->selected, 1);
    EXPECT_EQ(tables->refreshed, 0);
}

TEST_F(Comments, CallerFoundByExactNameThroughItsInterfaceOnly) {
    db->psql("CREATE TABLE parts(id int)");
    const qint64 table = oidOf("'parts'::regclass");
    // Any window that can refresh is called back, whatever its name; a name differing in case,
    // a window that has no refresh, or none at all, is not.
    auto* other = new Browser("frmReports");
    // Differs from the requested frmTables in one letter's case, so a lookup that ignored case
    // would call it back.
    auto* lower = new Browser("frmtables");
    // Found by its name but implementing neither interface, so the save has to go through without
    // a call-back.
    auto* plain = new QWidget;
    plain->setObjectName("frmPlain");
    forms::Load(plain);
    const struct { const char* caller; const char* text; } cases[] = {
        {"frmReports", "one"}, {"frmTables", "two"}, {"frmPlain", "three"}, {"", "four"},
    };
    // A caller that cannot be called back is no error: in all four cases the comment is stored and
    // the editor unloads.
    for (const auto& c : cases) {
        QPointer<frmComments> f = edit(table, c.caller);
        f->txtComments->setPlainText(c.text);
        f->cmdSave_Click();
        flush();
        EXPECT_TRUE(f.isNull()) << c.caller;
        // The text differs from case to case, so a row left by the previous one cannot satisfy the
        // check.
        EXPECT_EQ(stored(table), QString("[%1]").arg(c.text)) << c.caller;
    }
    // One of four saves names this window, so exactly one call-back is expected.
    EXPECT_EQ(other->refreshed, 1);
    EXPECT_EQ(lower->refreshed, 0);
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(Comments, RowRemovedSinceReadIsStoredAgain) {
    db->psql("CREATE TABLE parts(id int)");
    const qint64 table = oidOf("'parts'::regclass");
    db->psql("INSERT INTO corvane_desc VALUES (" + QString::number(table) + ", 'old')");
    QPointer<frmComments> f = edit(table, "frmTables");
    ASSERT_TRUE(f->commentExists());
    // The editor still holds commentExists as true, so an UPDATE chosen from that alone would
    // match no row and lose the text without an error.
    db->psql("DELETE FROM corvane_desc");
    f->txtComments->setPlainText("kept");
    f->cmdSave_Click();
    // The text is in the table, so the save does not rest on what was known when the editor
    // loaded.
    EXPECT_EQ(stored(table), "[kept]");
}

TEST_F(Comments, FailuresAreReportedAndLeaveTheEditorOpen) {
    db->psql("CREATE TABLE parts(id int)");
    const qint64 table = oidOf("'parts'::regclass");
    auto* browser = new Browser("frmTables");
    // With the table renamed both the read and the write of a user comment fail, which gives one
    // message from Form_Load and one from cmdSave_Click.
    db->psql("ALTER TABLE corvane_desc RENAME TO corvane_desc_gone");

    QPointer<frmComments> f = edit(table, "frmTables");
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].prompt.endsWith("Function: frmComments, Form_Load"));
    EXPECT_EQ(responder.messages[0].title, "Error");
    // A failed read is reported but still leaves an editor to work with.
    ASSERT_FALSE(f.isNull());

    f->txtComments->setPlainText("not stored");
    f->cmdSave_Click();
    flush();
    ASSERT_EQ(responder.messages.size(), 2u);
    EXPECT_TRUE(responder.messages[1].prompt.endsWith("Function: frmComments, cmdSave_Click"));
    ASSERT_FALSE(f.isNull()) << "the editor stays open";
    // The typed text survives the failed save, so the user can try again without typing it anew.
    EXPECT_EQ(f->txtComments->toPlainText(), "not stored");
    // Nothing was stored, so the caller has nothing to refresh.
    EXPECT_EQ(browser->refreshed, 0);
    // The status panel and the cursor are restored after a failure just as after a success.
    EXPECT_EQ(main->panel(1), "Updating Comment... Done.");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A built-in identifier that names no object.
    f = edit(16000, "frmTables");
    f->txtComments->setPlainText("nothing to hold it");
    f->cmdSave_Click();
    flush();
    // One message more, from the save: 16000 is below 16384, so the read goes to the server's
    // catalogue and finds nothing, while the save has to name an object and cannot.
    ASSERT_EQ(responder.messages.size(), 3u);
    EXPECT_TRUE(responder.messages[2].prompt.contains("No object has the identifier 16000."));
    EXPECT_FALSE(f.isNull());
}

TEST_F(Comments, LayoutKeepsTheButtonBelowTheText) {
    frmComments* f = edit(1, "frmTables");
    EXPECT_EQ(f->size(), QSize(333, 233));
    // the editor follows its MDI frame, as a drag of the frame's edge resizes it
    auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(sub, nullptr);
    // Adds the difference between the wanted and the present editor size to the frame, so the
    // frame's own borders, whose width depends on the style, cancel out.
    sub->resize(sub->size() + QSize(400, 300) - f->size());
    QCoreApplication::processEvents();
    ASSERT_EQ(f->size(), QSize(400, 300));
    // The text gets the height left by the button less 6: a gap of 3 above the button and 3 below
    // it.
    EXPECT_EQ(f->txtComments->geometry(), QRect(0, 0, 400, 300 - f->cmdSave->height() - 6));
    // QRect::right() is x + width - 1, so 399 means the button touches the right edge of a 400
    // wide editor.
    EXPECT_EQ(f->cmdSave->geometry().right(), 399);
    EXPECT_EQ(f->cmdSave->y(), f->txtComments->height() + 3);
    // Far smaller than the editor allows; its width and height must stop at 133 or more.
    sub->resize(50, 50);
    QCoreApplication::processEvents();
    EXPECT_GE(f->width(), 133);
    EXPECT_GE(f->height(), 133);
}

// Escape closes the editor as it closes the other editors; Enter stays a line break of the text.
TEST_F(Comments, EscapeClosesTheEditorAndEnterStaysInTheText) {
    QPointer<frmComments> f = edit(1, "frmTables");
    // Identifier 1 is used just to get an editor; clearing it makes the text known whatever was
    // loaded.
    f->txtComments->clear();
    f->txtComments->setFocus();
    QTest::keyClick(f->txtComments, Qt::Key_A);
    QTest::keyClick(f->txtComments, Qt::Key_Return);
    QTest::keyClick(f->txtComments, Qt::Key_B);
    EXPECT_EQ(f->txtComments->toPlainText(), "a\nb");
    // The key goes to the text box, which has the focus, and not to the editor itself, so it has
    // to get from there to the window.
    QTest::keyClick(f->txtComments, Qt::Key_Escape);
    QCoreApplication::processEvents();
    flush();
    EXPECT_TRUE(f.isNull());
}
