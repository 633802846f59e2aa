// The sequence browser and editor: live values at the 64-bit extremes, cycled or not (the
// driver's "1"/"0" read as Yes/No), the comment shown again after it is saved, whole numbers
// checked before the server sees them, create and drop on the real server.
#include "SchemaFixture.h"
#include "Commands.h"
#include "frmAddSequence.h"
#include "frmComments.h"
#include "frmSequences.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace schematest;

// Both helpers are static, so these checks need neither a server session nor an open window.
TEST(SequenceNumbers, OnlyWholeNumbersOf64Bits) {
    // A sign, surrounding blanks and leading zeros pass, and so do both ends of the signed 64-bit
    // range.
    for (const char* ok : {"1", "-1", "+7", " 42 ", "9223372036854775807", "-9223372036854775808", "007"})
        EXPECT_TRUE(frmAddSequence::IsWholeNumber(ok)) << ok;
    // 9223372036854775808 is one past the maximum, and the last entry is a non-ASCII digit, which
    // a test for Unicode digits would let through. Empty text fails here too, yet the editor
    // accepts a cleared box, so it has to deal with emptiness apart from this check.
    for (const char* bad : {"1.5", "1e3", "abc", "", " ", "1 2", "9223372036854775808", "0x10", "1;DROP TABLE t", "٣"})
        EXPECT_FALSE(frmAddSequence::IsWholeNumber(QString::fromUtf8(bad))) << bad;
    for (const auto& [text, yes] : {std::pair{"1", "Yes"}, std::pair{"0", "No"}, std::pair{"t", "Yes"},
                                    std::pair{"f", "No"}, std::pair{"", "No"}})
        EXPECT_EQ(frmSequences::YesNo(text), yes) << text;
}

using Sequences = SchemaSession;

TEST_F(Sequences, LiveValuesAtTheExtremesCycledAndNot) {
    // The first sequence is never advanced, so its last value is still its START. The second is
    // advanced twice from the default start of 1, which gives 2.
    db->psql("CREATE SEQUENCE \"Down \"\"Seq\"\"\" INCREMENT -1 MINVALUE -9223372036854775808 MAXVALUE 9223372036854775807 "
             "START 9223372036854775807 CACHE 5 CYCLE;"
             "CREATE SEQUENCE up_seq; SELECT nextval('up_seq'); SELECT nextval('up_seq');");
    frmSequences* w = forms::DefaultInstance<frmSequences>();
    EXPECT_EQ(entries(w->list()), (QStringList{"Down \"Seq\"", "up_seq"}));
    pick(w->list(), "Down \"Seq\"");
    // The regclass cast parses its text as an identifier, so the name needs its double quotes
    // inside the literal; without them it would be folded to lower case and not found.
    EXPECT_EQ(w->boxText("txtOID"), q("SELECT '\"Down \"\"Seq\"\"\"'::regclass::oid"));
    EXPECT_EQ(w->boxText("txtOwner"), testenv::cluster().su);
    EXPECT_EQ(w->boxText("txtLastValue"), "9223372036854775807");
    EXPECT_EQ(w->boxText("txtIncrement"), "-1");
    EXPECT_EQ(w->boxText("txtMaximum"), "9223372036854775807");
    EXPECT_EQ(w->boxText("txtMinimum"), "-9223372036854775808");
    EXPECT_EQ(w->boxText("txtCache"), "5");
    EXPECT_EQ(w->boxText("txtCycled"), "Yes");
    EXPECT_EQ(w->boxText("txtComments"), "");
    pick(w->list(), "up_seq");
    EXPECT_EQ(w->boxText("txtLastValue"), "2");
    EXPECT_EQ(w->boxText("txtMaximum"), "9223372036854775807");
    EXPECT_EQ(w->boxText("txtCycled"), "No");

    // The comment goes to the picked entry, so up_seq must still be selected here.
    w->cmdComment_Click();
    auto* c = qobject_cast<frmComments*>(forms::FindByName("frmComments"));
    ASSERT_NE(c, nullptr);
    c->txtComments->setPlainText("Counts upwards");
    c->cmdSave_Click();
    flush();
    EXPECT_EQ(w->SelectedName(), "up_seq") << "the comment editor re-reads the selection instead of refreshing";
    EXPECT_EQ(w->boxText("txtComments"), "Counts upwards");
}

TEST_F(Sequences, CreateChecksWholeNumbersThenCreatesAndDrops) {
    frmSequences* w = forms::DefaultInstance<frmSequences>();
    w->cmdCreateSeq_Click();
    auto* e = qobject_cast<frmAddSequence*>(forms::FindByName("frmAddSequence"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(surface.sql, "CREATE SEQUENCE \"\"\r\n  INCREMENT 1\r\n  START 1\r\n  MINVALUE 1\r\n  MAXVALUE 9223372036854775807\r\n  CACHE 1");
    // Four clicks, each stopped by one complaint: no name, Increment 1.5, Cache 1e3, then Cache
    // with a second statement behind the number. Increment is cleared rather than corrected in
    // between, which shows that an empty box passes the check.
    e->cmdCreate_Click();
    e->txtName->setText("Order No");
    e->txtIncrement->setText("1.5");
    e->cmdCreate_Click();
    e->txtIncrement->clear();
    e->txtCache->setText("1e3");
    e->cmdCreate_Click();
    e->txtCache->setText("5; DROP TABLE corvane_desc");
    e->cmdCreate_Click();
    EXPECT_EQ(asked(), (QStringList{"You must enter a name for the new sequence!", "The Increment value must be numeric!",
                                    "The Cache value must be numeric!", "The Cache value must be numeric!"}));
    for (const QString& s : testenv::executed()) EXPECT_FALSE(s.startsWith("CREATE SEQUENCE")) << s.toStdString();

    e->txtIncrement->setText("10");
    // This start lies outside the 32-bit range and below the default minimum of 1, so the server
    // accepts it only because the minimum is lowered as well.
    e->txtStart->setText("-5000000000");
    e->txtMinimum->setText("-9223372036854775808");
    e->txtMaximum->clear();
    e->txtCache->setText("3");
    e->chkCycle->setChecked(true);
    // The preview keeps the MAXVALUE keyword with nothing after it, while the statement that is
    // run leaves the clause out.
    EXPECT_TRUE(surface.sql.endsWith("\r\n  MAXVALUE \r\n  CACHE 3 cycle")) << surface.sql.toStdString();
    // Clicking the button itself also tests its connection to the handler, which a direct call
    // would bypass.
    e->cmdCreate->click();
    flush();
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_TRUE(testenv::executed().contains(
        "CREATE SEQUENCE \"Order No\" INCREMENT 10 START -5000000000 MINVALUE -9223372036854775808 CACHE 3 cycle"));
    // Joining a boolean to text spells it out as true, where a plain boolean column would come
    // back as t.
    EXPECT_EQ(q("SELECT seqincrement || ' ' || seqstart || ' ' || seqcycle FROM pg_sequence WHERE seqrelid = '\"Order No\"'::regclass"),
              "10 -5000000000 true");
    ASSERT_TRUE(entries(w->list()).contains("Order No"));

    pick(w->list(), "Order No");
    EXPECT_EQ(w->boxText("txtCycled"), "Yes");
    // The answer must be queued before the drop, because the handler asks its question during the
    // call.
    responder.answers = {ui::vbYes};
    w->cmdDropSeq_Click();
    EXPECT_EQ(asked(), QStringList{"Are you sure you wish to delete this sequence?"});
    EXPECT_EQ(surface.sql, "DROP SEQUENCE \"Order No\"");
    EXPECT_EQ(q("SELECT count(*) FROM pg_class WHERE relname = 'Order No'"), "0");
    EXPECT_FALSE(entries(w->list()).contains("Order No"));

    w->cmdCreateSeq_Click();
    e = qobject_cast<frmAddSequence*>(forms::FindByName("frmAddSequence"));
    ASSERT_NE(e, nullptr);
    // The browser closes while its editor stays open. From here on it has to be looked up by name,
    // not reached through w.
    forms::Unload(w);
    flush();
    e->txtName->setText("bare");
    for (QLineEdit* b : {e->txtIncrement, e->txtStart, e->txtMinimum, e->txtMaximum, e->txtCache}) b->clear();
    e->cmdCreate_Click();
    // The match is on the whole statement, so a leftover clause, or the cycle ticked in the
    // earlier editor, would fail it.
    EXPECT_TRUE(testenv::executed().contains("CREATE SEQUENCE \"bare\"")) << "empty boxes add no clause";
    auto* reopened = qobject_cast<frmSequences*>(forms::FindByName("frmSequences"));
    ASSERT_NE(reopened, nullptr) << "a create while the browser is closed opens it again";
    EXPECT_TRUE(entries(reopened->list()).contains("bare"));
}

TEST(SequenceCommands, MenuAndPopupItemsBound) {
    for (const char* item : {"mnuSchemaSequences", "mnuCTXSequences_Create", "mnuCTXSequences_Drop", "mnuCTXSequences_Comment",
                             "mnuCTXSequences_Refresh"})
        EXPECT_TRUE(commands::IsBound(item)) << item;
}
