// The language browser and editor: a throwaway language on the plpgsql handler created, shown
// and dropped on the real server; the built-in languages refused; the editor's checks.
#include "SchemaFixture.h"
#include "Commands.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmAddLanguage.h"
#include "frmLanguages.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace schematest;

using Languages = SchemaSession;

// One language goes through its whole life here: the browser w opens the editor e, the editor
// creates it, and the browser shows and drops it. The name holds double quotes, so each statement
// has to double them while the catalogue queries look for the plain name.
TEST_F(Languages, CreatedOnThePlpgsqlHandlerShownAndDropped) {
    frmLanguages* w = forms::DefaultInstance<frmLanguages>();
    EXPECT_FALSE(entries(w->list()).contains("sql")) << "built in";
    w->cmdCreateLang_Click();
    auto* e = qobject_cast<frmAddLanguage*>(forms::FindByName("frmAddLanguage"));
    ASSERT_NE(e, nullptr);
    QStringList handlers;
    for (int i = 0; i < e->kxsHandler->list()->count(); ++i) handlers << e->kxsHandler->list()->itemText(i);
    EXPECT_TRUE(handlers.contains("plpgsql_call_handler"));
    EXPECT_FALSE(handlers.contains("language_handler_in")) << "the type's input function is no handler";
    EXPECT_FALSE(handlers.contains("lower")) << "only call handlers";

    // The first click finds neither name nor handler and reports just the name, so the checks stop
    // at the first failure; the second has a name and gets as far as the handler.
    e->cmdCreate_Click();
    e->txtName->setText("Scratch \"pl\"");
    e->cmdCreate_Click();
    EXPECT_EQ(asked(), (QStringList{"You must enter a name for the language!", "You must select a handler for the language!"}));
    e->chkTrusted->setChecked(true);
    e->kxsHandler->setText("plpgsql_call_handler");
    e->txtCompiler->setText("PL/pgSQL");
    // The preview breaks the line and leaves the handler unquoted; the statement sent, checked
    // below, is one line with the handler quoted. The compiler text appears in neither.
    EXPECT_EQ(surface.sql, "CREATE TRUSTED LANGUAGE \"Scratch \"\"pl\"\"\"\r\n  HANDLER plpgsql_call_handler");
    e->cmdCreate->click();
    flush();
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_TRUE(testenv::executed().contains("CREATE TRUSTED LANGUAGE \"Scratch \"\"pl\"\"\" HANDLER \"plpgsql_call_handler\""));
    EXPECT_EQ(q("SELECT lanpltrusted FROM pg_language WHERE lanname = 'Scratch \"pl\"'"), "t");

    pick(w->list(), "Scratch \"pl\"");
    EXPECT_EQ(w->boxText("txtTrusted"), "Yes");
    EXPECT_EQ(w->boxText("txtHandler"), "plpgsql_call_handler");
    EXPECT_EQ(w->boxText("txtOID"), q("SELECT oid FROM pg_language WHERE lanname = 'Scratch \"pl\"'"));
    // The answer is queued before the click because the question is asked and answered inside it.
    responder.answers = {ui::vbYes};
    w->cmdDropLang_Click();
    EXPECT_EQ(asked(), QStringList{"Are you sure you wish to delete this Language?"});
    EXPECT_EQ(surface.sql, "DROP LANGUAGE \"Scratch \"\"pl\"\"\"");
    EXPECT_EQ(q("SELECT count(*) FROM pg_language WHERE lanname = 'Scratch \"pl\"'"), "0");
    EXPECT_FALSE(entries(w->list()).contains("Scratch \"pl\""));
}

TEST_F(Languages, BuiltInLanguagesRefusedBeforeAnyQuestion) {
    frmLanguages* w = forms::DefaultInstance<frmLanguages>();
    w->cmdDropLang_Click();
    w->cmdComment_Click();
    // The browser leaves the built-in languages out until this box is ticked, so pick needs it
    // first.
    w->systemBox()->click();
    for (const char* name : {"c", "sql", "internal"}) {
        pick(w->list(), name);
        w->cmdDropLang_Click();
    }
    const QString refusal = "You cannot delete the languages: 'C', 'sql' or 'internal'!";
    // No confirmation question stands among the five messages: the refusal comes before it.
    EXPECT_EQ(asked(), (QStringList{"You must select a language to delete!", "You must select a language to edit the comment for.",
                                    refusal, refusal, refusal}));
    EXPECT_EQ(q("SELECT count(*) FROM pg_language WHERE lanname IN ('c', 'sql', 'internal')"), "3");
}

// No session is set up, so the bindings have to exist without an open language browser.
TEST(LanguageCommands, MenuAndPopupItemsBound) {
    for (const char* item : {"mnuSchemaLanguages", "mnuCTXLanguages_Create", "mnuCTXLanguages_Drop", "mnuCTXLanguages_Comment",
                             "mnuCTXLanguages_Refresh"})
        EXPECT_TRUE(commands::IsBound(item)) << item;
}
