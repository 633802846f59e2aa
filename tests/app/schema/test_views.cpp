// The view browser and editor: views created from files of any line ends and recorded in the
// revision log, View Data with the 1000-row question, materialized views dropped, and a drop
// the server refuses reported with its message.
#include "SchemaFixture.h"
#include "Commands.h"
#include "app/sqltools/frmSQLOutput.h"
#include "frmAddView.h"
#include "frmViews.h"
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using namespace schematest;

namespace {
// viewers() goes through the open forms and keeps the ones that cast to frmSQLOutput, so a data
// window is found by its type and not by its name or title.
struct Views : SchemaSession {
    frmViews* open() { return forms::DefaultInstance<frmViews>(); }
    QList<frmSQLOutput*> viewers() const {
        QList<frmSQLOutput*> out;
        for (QWidget* w : forms::Forms())
            if (auto* v = qobject_cast<frmSQLOutput*>(w)) out << v;
        return out;
    }
};
} // namespace

TEST_F(Views, CreatedFromAFileOfMixedLineEndsRecordedAndDropped) {
    db->psql("CREATE TABLE parts(id int, name text); INSERT INTO parts VALUES (1, 'bolt'), (2, 'nut')");
    // Tracking goes on before the view is created, because the checks further down read both the
    // create and the drop back from corvane_rev_log.
    basGlobal::gTracking = true;
    const QString path = dir.filePath("query.sql");
    {
        // The block ends the QFile's life, which flushes and closes it before cmdLoad_Click reads
        // the same path. Without QIODevice::Text the bytes reach the disk as written, so the three
        // kinds of line end survive on any platform.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SELECT id,\r\n  name\nFROM parts\rWHERE id > 1");   // CR LF, LF, CR, and no end on the last line
    }
    frmViews* w = open();
    w->cmdCreateView_Click();
    auto* e = qobject_cast<frmAddView*>(forms::FindByName("frmAddView"));
    ASSERT_NE(e, nullptr);
    // The first click finds no name, the second a name but no query; both stop at their message
    // and leave the editor open. asked() hands back the prompts in order and empties the list, so
    // later checks start from nothing.
    e->cmdCreate_Click();
    e->txtName->setText("Parts View");
    e->cmdCreate_Click();
    EXPECT_EQ(asked(), (QStringList{"You must enter a name for the View!", "You must enter an SQL query for the View!"}));

    responder.files.push_back(path);
    e->cmdLoad_Click();
    ASSERT_EQ(responder.fileRequests.size(), 1u);
    EXPECT_EQ(responder.fileRequests[0].title, "Load SQL Query");
    // The CR after parts turns into LF here and into CR LF in the statement below, and the last
    // line gains an end that the file did not have.
    EXPECT_EQ(e->txtSQL->toPlainText(), "SELECT id,\n  name\nFROM parts\nWHERE id > 1\n");
    EXPECT_EQ(surface.sql, "CREATE VIEW \"Parts View\"\r\n  AS \r\nSELECT id,\r\n  name\r\nFROM parts\r\nWHERE id > 1\r\n");
    e->cmdCreate->click();
    flush();
    EXPECT_EQ(forms::FindByName("frmAddView"), nullptr);
    EXPECT_EQ(q("SELECT string_agg(name, ',') FROM \"Parts View\""), "nut");
    // The log keeps a tighter text than the statement shown above: the breaks around AS are single
    // spaces and the final CR LF is gone, but the breaks inside the query stay.
    EXPECT_EQ(q("SELECT query FROM corvane_rev_log"),
              "CREATE VIEW \"Parts View\" AS SELECT id,\r\n  name\r\nFROM parts\r\nWHERE id > 1")
        << "a created view is recorded, so that an upgrade script makes it again";
    ASSERT_TRUE(entries(w->list()).contains("Parts View"));

    pick(w->list(), "Parts View");
    // The cast needs the double quotes inside the literal, since an unquoted name with a space and
    // capitals would not resolve to this view.
    EXPECT_EQ(w->boxText("txtOID"), q("SELECT '\"Parts View\"'::regclass::oid"));
    EXPECT_TRUE(w->boxText("txtDefinition").contains("parts.id > 1")) << w->boxText("txtDefinition").toStdString();
    responder.answers = {ui::vbYes};
    w->cmdDropView_Click();
    EXPECT_EQ(surface.sql, "DROP VIEW \"Parts View\"");
    EXPECT_EQ(q("SELECT count(*) FROM pg_class WHERE relname = 'Parts View'"), "0");
    EXPECT_EQ(q("SELECT count(*) FROM corvane_rev_log WHERE query = 'DROP VIEW \"Parts View\"'"), "1");
    EXPECT_FALSE(entries(w->list()).contains("Parts View"));
}

TEST_F(Views, ViewDataAsksAboveAThousandRowsAndShowsThemReadOnly) {
    // The two row counts sit on either side of the limit: 1500 must ask, and exactly 1000 must
    // not.
    db->psql("CREATE VIEW big AS SELECT g AS n FROM generate_series(1, 1500) g;"
             "CREATE VIEW \"Just 1000\" AS SELECT g AS n FROM generate_series(1, 1000) g");
    frmViews* w = open();
    w->cmdViewData_Click();
    EXPECT_EQ(asked(), QStringList{"You must select a view to view!"});

    pick(w->list(), "big");
    responder.answers = {ui::vbNo};
    w->cmdViewData_Click();
    // The message is examined in responder.messages first, because asked() empties that list; the
    // bare asked() calls below are there to discard what has been dealt with.
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].prompt,
              "That table contains 1500 rows which may take some time to load! Do you wish to continue?");
    EXPECT_EQ(responder.messages[0].title, "Warning");
    EXPECT_EQ(responder.messages[0].buttons(), ui::vbYesNo);
    asked();
    EXPECT_TRUE(viewers().isEmpty()) << "No opens nothing";

    responder.answers = {ui::vbYes};
    w->cmdViewData_Click();
    asked();
    ASSERT_EQ(viewers().size(), 1);
    frmSQLOutput* v = viewers().first();
    EXPECT_EQ(v->model->rowCount(), 1500);
    EXPECT_FALSE(v->bEditable) << "the rows of a view are for reading";
    EXPECT_FALSE(v->cmdAdd->isEnabled());
    EXPECT_FALSE(v->cmdDelete->isEnabled());

    pick(w->list(), "Just 1000");
    w->cmdViewData_Click();
    EXPECT_TRUE(asked().isEmpty()) << "a thousand rows open without the question";
    ASSERT_EQ(viewers().size(), 2);
    EXPECT_TRUE(testenv::executed().contains("SELECT * FROM \"Just 1000\""));
}

TEST_F(Views, MaterializedViewListedAndDropped) {
    db->psql("CREATE MATERIALIZED VIEW totals AS SELECT 1 AS n");
    frmViews* w = open();
    ASSERT_TRUE(entries(w->list()).contains("totals"));
    pick(w->list(), "totals");
    responder.answers = {ui::vbYes};
    w->cmdDropView_Click();
    EXPECT_TRUE(asked() == QStringList{"Are you sure you wish to delete this View?"});
    // PostgreSQL refuses a plain DROP VIEW on a materialized view, so the statement has to follow
    // the kind of the selected entry.
    EXPECT_EQ(surface.sql, "DROP MATERIALIZED VIEW \"totals\"");
    EXPECT_EQ(q("SELECT count(*) FROM pg_class WHERE relname = 'totals'"), "0");
    EXPECT_FALSE(entries(w->list()).contains("totals"));
}

TEST_F(Views, DropRefusedByTheServerReportedAndListKept) {
    // top_v reads base_v, so a drop of base_v without CASCADE fails on the server.
    db->psql("CREATE VIEW base_v AS SELECT 1 AS n; CREATE VIEW top_v AS SELECT n FROM base_v");
    frmViews* w = open();
    const QStringList before = entries(w->list());
    pick(w->list(), "base_v");
    responder.answers = {ui::vbYes};
    w->cmdDropView_Click();
    const QStringList prompts = asked();
    // First comes the question, then the error report, which carries the server's text and the
    // name of the handler it came from.
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_TRUE(prompts[1].contains("other objects depend on it")) << prompts[1].toStdString();
    EXPECT_TRUE(prompts[1].contains("frmViews, cmdDropView_Click")) << prompts[1].toStdString();
    EXPECT_EQ(entries(w->list()), before);
    EXPECT_EQ(w->SelectedName(), "base_v") << "no refresh after a failed drop";
    EXPECT_EQ(q("SELECT count(*) FROM pg_class WHERE relname = 'base_v'"), "1");
}

TEST(ViewCommands, MenuAndPopupItemsBound) {
    for (const char* item : {"mnuSchemaViews", "mnuCTXViews_Create", "mnuCTXViews_Drop", "mnuCTXViews_Comment",
                             "mnuCTXViews_Data", "mnuCTXViews_Refresh"})
        EXPECT_TRUE(commands::IsBound(item)) << item;
}

// The editor answers the dialog keys although it is an MDI child: Enter in a one-line box
// creates, Enter in the definition stays a line break, Escape closes without a statement.
TEST_F(Views, EnterCreatesEscapeClosesTheDefinitionKeepsItsEnter) {
    db->psql("CREATE TABLE parts(id int)");
    frmViews* w = open();
    w->cmdCreateView_Click();
    auto* e = qobject_cast<frmAddView*>(forms::FindByName("frmAddView"));
    ASSERT_NE(e, nullptr);
    e->show();
    e->txtName->setText("keyed_v");
    e->txtSQL->setPlainText("SELECT id");
    // setPlainText leaves the cursor at the start, where Return would put the break before SELECT;
    // at the end it opens a second line, and FROM parts is then inserted there.
    e->txtSQL->moveCursor(QTextCursor::End);
    QTest::keyClick(e->txtSQL, Qt::Key_Return);
    EXPECT_EQ(e->txtSQL->toPlainText(), "SELECT id\n");
    EXPECT_EQ(q("SELECT count(*) FROM pg_views WHERE viewname = 'keyed_v'"), "0");
    e->txtSQL->insertPlainText("FROM parts");
    QTest::keyClick(e->txtName, Qt::Key_Return);
    flush();
    EXPECT_EQ(q("SELECT count(*) FROM pg_views WHERE viewname = 'keyed_v'"), "1");
    EXPECT_EQ(forms::FindByName("frmAddView"), nullptr) << "a create closes the editor";

    w->cmdCreateView_Click();
    e = qobject_cast<frmAddView*>(forms::FindByName("frmAddView"));
    ASSERT_NE(e, nullptr);
    e->show();
    e->txtName->setText("escaped_v");
    e->txtSQL->setPlainText("SELECT 1");
    // Both boxes are filled in with a valid view, so the count of 0 below shows that Escape sent
    // nothing, not that the server refused it.
    QTest::keyClick(e->txtName, Qt::Key_Escape);
    QCoreApplication::processEvents();
    flush();
    EXPECT_EQ(forms::FindByName("frmAddView"), nullptr);
    EXPECT_EQ(q("SELECT count(*) FROM pg_views WHERE viewname = 'escaped_v'"), "0");
}
