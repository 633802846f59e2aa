// The function browser and editor: a body holding ', \, $$ and a line break created and read back
// unchanged, overloads dropped one at a time by their exact signature, procedures and aggregates
// dropped as what they are, and the editor's type lists and argument list.
#include "SchemaFixture.h"
#include "Commands.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmAddFunction.h"
#include "frmFunctions.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace schematest;

namespace {
// Creates, lists and drops functions through the browser and its editor and compares each result
// with the server's catalogue. The editor builds its CREATE statement as fields change, and the
// surface keeps that text so a test can check the quoting before anything is sent. The browser
// shows signatures in the server's own wording and uses them to drop exactly one overload. The
// last fixture test repeats the name filter under both settings of standard_conforming_strings.
struct Functions : SchemaSession {
    frmAddFunction* editor(frmFunctions* w) {
        w->cmdCreateFunc_Click();
        // Gives null when no editor was opened, which the tests check before using it.
        return qobject_cast<frmAddFunction*>(forms::FindByName("frmAddFunction"));
    }
    static QStringList items(const QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
};
} // namespace

TEST_F(Functions, BodyOfAnyTextCreatedAndReadBackUnchanged) {
    frmFunctions* w = forms::DefaultInstance<frmFunctions>();
    frmAddFunction* e = editor(w);
    ASSERT_NE(e, nullptr);
    // One text with everything that quoting can break: a doubled quote, a single backslash, a $$
    // that would end a dollar-quoted body early, and a line break.
    const QString body = "SELECT 'it''s a \\ back$$slash' ||\n  $1";
    e->txtName->setText("Echo \"Text\"");
    e->cboArguments->setCurrentText("text");
    e->cmdAdd_Click();
    e->cboReturnType->setCurrentText("text");
    e->kxsLanguage->setText("sql");
    e->txtPath->setPlainText(body);
    // Inside the E'' literal every quote and backslash is doubled, so it''s becomes it''''s and
    // one backslash becomes two. The body's own line break stays a bare \n, while the statement's
    // lines end in \r\n.
    EXPECT_EQ(surface.sql, "CREATE FUNCTION \"Echo \"\"Text\"\"\"\r\n  (\"text\") \r\n  RETURNS \"text\" \r\n"
                           "  AS E'SELECT ''it''''s a \\\\ back$$slash'' ||\n  $1' \r\n  LANGUAGE \"sql\"");
    e->cmdCreate->click();
    flush();
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_EQ(forms::FindByName("frmAddFunction"), nullptr);
    // Calls psql directly because q() trims, which could hide a blank lost or added at either end
    // of the body.
    EXPECT_EQ(db->psql("SELECT prosrc FROM pg_proc WHERE proname = 'Echo \"Text\"'"), body);
    // Running it shows that the body still means the same: the stored text followed by the
    // argument, a blank and x.
    EXPECT_EQ(q("SELECT \"Echo \"\"Text\"\"\"(' x')"), "it's a \\ back$$slash x");

    pick(w->list(), "Echo \"Text\"");
    EXPECT_EQ(w->boxText("txtFunction"), body);
    EXPECT_EQ(w->boxText("txtArguments"), "text");
    EXPECT_EQ(w->boxText("txtReturns"), "text");
    EXPECT_EQ(w->boxText("txtLanguage"), "sql");
    EXPECT_EQ(w->boxText("txtKind"), "Function");
}

// All arguments, however many, with their names and defaults, and a set result as such.
TEST_F(Functions, ArgumentsAndResultAsTheServerWritesThem) {
    QStringList args;
    // Builds a1 int4 to a17 int4, so both the count and the last entry show whether the list was
    // cut short.
    for (int i = 1; i <= 17; ++i) args << QString("a%1 int4").arg(i);
    db->psql("CREATE FUNCTION many(" + args.join(", ") + ") RETURNS SETOF int4 LANGUAGE sql AS 'SELECT 1';"
             "CREATE FUNCTION pair(x text, y int4 DEFAULT 2, OUT z int4, OUT w text) LANGUAGE sql AS $$SELECT 1, 'a'$$;");
    frmFunctions* w = forms::DefaultInstance<frmFunctions>();
    pick(w->list(), "many");
    const QStringList shown = w->boxText("txtArguments").split(", ");
    EXPECT_EQ(shown.size(), 17);
    EXPECT_EQ(shown.last(), "a17 integer");
    EXPECT_EQ(w->boxText("txtReturns"), "SETOF integer");
    pick(w->list(), "pair");
    EXPECT_EQ(w->boxText("txtArguments"), "x text, y integer DEFAULT 2, OUT z integer, OUT w text");
    // Two OUT parameters make the result a record, although the statement has no RETURNS clause.
    EXPECT_EQ(w->boxText("txtReturns"), "record");
}

TEST_F(Functions, OverloadsProceduresAndAggregatesDroppedOneAtATime) {
    db->psql("CREATE FUNCTION extent(int4) RETURNS int4 LANGUAGE sql AS 'SELECT $1';"
             "CREATE FUNCTION extent(float8) RETURNS float8 LANGUAGE sql AS 'SELECT $1';"
             "CREATE PROCEDURE tidy(int4) LANGUAGE sql AS 'SELECT 1';"
             "CREATE AGGREGATE total(int4) (sfunc = int4pl, stype = int4);"
             "CREATE FUNCTION pgsum() RETURNS int4 LANGUAGE sql AS 'SELECT 1';");
    frmFunctions* w = forms::DefaultInstance<frmFunctions>();
    EXPECT_EQ(entries(w->list()), (QStringList{"extent", "extent", "pgsum", "tidy", "total"}))
        << "pgsum is no built-in name; the helper set's functions are hidden";

    // the server's own words for arguments and result
    pick(w->list(), "extent", 1);
    EXPECT_EQ(w->boxText("txtArguments"), "integer");
    // Of the two entries the double precision one comes first, although it was created second.
    pick(w->list(), "extent", 0);
    EXPECT_EQ(w->boxText("txtArguments"), "double precision");
    responder.answers = {ui::vbYes};
    w->cmdDropFunc_Click();
    // The argument types are needed: with two functions called extent, the bare name would be
    // ambiguous and the server would refuse the drop.
    EXPECT_EQ(surface.sql, "DROP FUNCTION extent(double precision)");
    // regprocedure prints the name with its argument types, so this shows which overload survived
    // and not just that one did.
    EXPECT_EQ(q("SELECT string_agg(oid::regprocedure::text, ',') FROM pg_proc WHERE proname = 'extent'"), "extent(integer)");
    EXPECT_EQ(entries(w->list()).count("extent"), 1);

    // PostgreSQL does not accept DROP FUNCTION for a procedure or an aggregate, so the command has
    // to follow the kind shown. By now extent has a single entry left.
    for (const auto& [name, kind, drop] : {std::tuple{"tidy", "Procedure", "DROP PROCEDURE tidy(integer)"},
                                           std::tuple{"total", "Aggregate", "DROP AGGREGATE total(integer)"},
                                           std::tuple{"extent", "Function", "DROP FUNCTION extent(integer)"}}) {
        pick(w->list(), name);
        EXPECT_EQ(w->boxText("txtKind"), kind);
        responder.answers = {ui::vbYes};
        w->cmdDropFunc_Click();
        EXPECT_EQ(surface.sql, drop);
        EXPECT_EQ(q(QString("SELECT count(*) FROM pg_proc WHERE proname = '%1'").arg(name)), "0") << name;
    }
    EXPECT_EQ(entries(w->list()), QStringList{"pgsum"});
    // One overload before the loop and three drops inside it make four questions. Reading them
    // also empties the list, so the next check sees only the two refusals.
    EXPECT_EQ(asked().count("Are you sure you wish to delete this Function?"), 4);
    w->cmdDropFunc_Click();
    w->cmdComment_Click();
    EXPECT_EQ(asked(), (QStringList{"You must select a function to delete!", "You must select a function to edit the comment for."}));
}

TEST_F(Functions, EditorTypeListsArgumentOrderAndChecks) {
    frmFunctions* w = forms::DefaultInstance<frmFunctions>();
    frmAddFunction* e = editor(w);
    ASSERT_NE(e, nullptr);
    const QStringList returns = items(e->cboReturnType);
    const QStringList args = items(e->cboArguments);
    EXPECT_TRUE(returns.contains("trigger") && returns.contains("language_handler"));
    EXPECT_FALSE(returns.contains("opaque")) << "modern servers have no opaque";
    // PostgreSQL names its array types with a leading underscore, as in _int4, and these are not
    // offered.
    EXPECT_TRUE(std::none_of(returns.begin(), returns.end(), [](const QString& t) { return t.startsWith('_'); }));
    EXPECT_FALSE(returns.contains("pg_class")) << "row types of tables are left out";
    EXPECT_TRUE(args.contains("int4") && args.contains("text"));
    // the bare name goes into the statement: types off the search path would fail there
    for (const char* t : {"cardinal_number", "sql_identifier", "yes_or_no"})
        EXPECT_FALSE(args.contains(t) || returns.contains(t)) << t;
    EXPECT_EQ(surface.sql, "CREATE FUNCTION \"\"\r\n  () \r\n  RETURNS  \r\n  AS '' \r\n  LANGUAGE \"\"");

    // Nothing is selected yet, so all three buttons must refuse instead of acting on some row.
    e->cmdUp_Click();
    e->cmdDown_Click();
    e->cmdRemove_Click();
    for (const char* t : {"int4", "text", "bool"}) {
        e->cboArguments->setCurrentText(t);
        e->cmdAdd_Click();
    }
    e->lstArguments->setCurrentRow(0);
    e->cmdUp_Click();
    e->lstArguments->setCurrentRow(2);
    e->cmdDown_Click();
    EXPECT_EQ(asked(), (QStringList{"You must select an argument to move!", "You must select an argument to move!",
                                    "You must select an argument to remove!", "This argument is already at the top!",
                                    "This argument is already at the bottom!"}));
    // From int4, text, bool, moving row 1 down gives int4, bool, text with text selected at row 2.
    // Removing row 0 then leaves bool, text, the order expected in the statement.
    e->lstArguments->setCurrentRow(1);
    e->cmdDown_Click();
    EXPECT_EQ(e->lstArguments->currentRow(), 2) << "the moved type stays selected";
    e->lstArguments->setCurrentRow(0);
    e->cmdRemove_Click();
    EXPECT_TRUE(surface.sql.contains("  (\"bool\", \"text\") \r\n")) << surface.sql.toStdString();

    // The fields are checked one after another and each click stops at the first gap, so filling
    // them in turn brings out every message. With an empty body the message depends on the
    // language: sql asks for a statement, plpgsql for a library path.
    e->cmdCreate_Click();
    e->txtName->setText("f");
    e->cmdCreate_Click();
    e->cboReturnType->setCurrentText("int4");
    e->cmdCreate_Click();
    e->kxsLanguage->setText("sql");
    e->cmdCreate_Click();
    e->kxsLanguage->setText("plpgsql");
    e->cmdCreate_Click();
    EXPECT_EQ(asked(), (QStringList{"You must enter a name for the function!", "You must select a return data type for the function!",
                                    "You must select a language for the function!", "You must enter an SQL statement!",
                                    "You must enter the path to the object library containing the function!"}));
    EXPECT_NE(forms::FindByName("frmAddFunction"), nullptr);
}

// The filter's prefixes are matched literally whatever the server's string setting.
TEST_F(Functions, SystemFilterEscapesTheUnderscoreUnderBothStringSettings) {
    // As a LIKE pattern pg_% with a bare underscore also matches pgsum, the underscore standing
    // for the s, and corvane_% matches corvanex. Only pg_mine and the helper functions should be
    // hidden.
    db->psql("CREATE FUNCTION pg_mine() RETURNS int4 LANGUAGE sql AS 'SELECT 1';"
             "CREATE FUNCTION pgsum() RETURNS int4 LANGUAGE sql AS 'SELECT 1';"
             "CREATE FUNCTION corvanex() RETURNS int4 LANGUAGE sql AS 'SELECT 1'");
    for (const char* setting : {"on", "off"}) {
        basGlobal::gConnection.Execute(QString("SET standard_conforming_strings = %1").arg(setting));
        // The setting was changed behind the profile's back, so it has to be read again before the
        // browser builds its next filter.
        basGlobal::gServerProfile.refreshStrings(basGlobal::gConnection);
        frmFunctions* w = forms::DefaultInstance<frmFunctions>();
        // The second round may get the window left open by the first, so the list is reloaded
        // explicitly under the new setting.
        w->cmdRefresh_Click();
        EXPECT_EQ(entries(w->list()), (QStringList{"corvanex", "pgsum"})) << setting;
        EXPECT_TRUE(asked().isEmpty()) << setting;
        w->list()->setCurrentRow(-1);
        w->findChild<QCheckBox*>("chkFunctions")->click();
        EXPECT_TRUE(entries(w->list()).contains("pg_mine")) << setting;
        EXPECT_TRUE(entries(w->list()).contains("corvane_get_desc")) << setting;
        // Unticks the box again, because the next round expects the filtered list.
        w->findChild<QCheckBox*>("chkFunctions")->click();
    }
}

TEST(FunctionCommands, MenuAndPopupItemsBound) {
    for (const char* item : {"mnuSchemaFunctions", "mnuCTXFunctions_Add", "mnuCTXFunctions_Drop", "mnuCTXFunctions_Comment",
                             "mnuCTXFunctions_Refresh"})
        EXPECT_TRUE(commands::IsBound(item)) << item;
}
