// The browsers in the real main window: opened once from the Schema menu and the side bar, the
// popup shown on a right click without moving the selection, its items calling the browser, and
// an editor's preview in the main window's SQL view.
#include "tests/app/shell/frame/FrameKit.h"
#include "AppSession.h"
#include "frmAddSequence.h"
#include "frmSequences.h"
#include "frmViews.h"
#include "platform/forms/Forms.h"
#include "platform/sidebar/SideBar.h"
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace framekit;

// Runs the browsers inside the real main window, with a database holding two views. The menu and
// the side bar both ask for the view browser and must end up with the same window; a right click
// then opens the popup, whose Refresh has to reach that browser. Last, a sequence editor shows its
// statement in the main window's SQL pane as the name is typed. The globals are reset before the
// frame starts and again after it closes.
TEST(BrowserInFrame, MenuSideBarPopupAndSQLView) {
    testenv::RegistryFolder registry;
    testenv::ScriptedResponder answers;
    testenv::TestDatabase db{"schema_frame"};
    db.psql("CREATE VIEW first_v AS SELECT 1 AS n; CREATE VIEW second_v AS SELECT 2 AS n");
    resetGlobals();
    Frame frame{db};
    frame.start();
    frmMain& w = *frame.w;
    ASSERT_TRUE(basGlobal::gConnection.IsOpen());
    for (const char* item : {"mnuSchemaDatabases", "mnuSchemaViews", "mnuSchemaSequences", "mnuSchemaTriggers",
                             "mnuSchemaFunctions", "mnuSchemaLanguages"})
        EXPECT_TRUE(w.menuItem(item)->isEnabled()) << item;
    EXPECT_TRUE(w.sbMain->ItemEnabled("Views"));

    w.menuItem("mnuSchemaViews")->trigger();
    auto* views = qobject_cast<frmViews*>(forms::FindByName("frmViews"));
    ASSERT_NE(views, nullptr);
    w.sbMain_FolderItemClick("Views");
    int open = 0;
    // The comparison adds 1 for each window of that name, so a second browser would make the total
    // 2.
    for (QWidget* f : forms::Forms()) open += f->objectName() == "frmViews";
    EXPECT_EQ(open, 1) << "the one instance, brought to the front";

    QListWidget* list = views->list();
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(0);
    // Row 0 is selected and the click lands on row 1, so a click that moved the selection would
    // show.
    const QRect other = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, other.center());
    EXPECT_EQ(list->currentRow(), 0) << "a right click leaves the selection";
    EXPECT_TRUE(w.mnuCTXViews->isVisible());
    w.mnuCTXViews->hide();

    // PostgreSQL numbers objects made by users from 16384, so the filter drops built-in views by
    // identifier as well as by prefix.
    const int refreshes = testenv::executed().count("SELECT * FROM corvane_views WHERE view_oid > 16383::pg_catalog.oid AND "
                                                     "view_name NOT LIKE E'corvane\\\\_%' AND view_name NOT LIKE E'pg\\\\_%' ORDER BY view_name");
    EXPECT_GE(refreshes, 1);
    w.mnuCTXViews->findChild<QAction*>("mnuCTXViews_Refresh")->trigger();
    EXPECT_EQ(list->currentRow(), -1) << "the popup's Refresh reloaded the list";

    w.menuItem("mnuSchemaSequences")->trigger();
    forms::DefaultInstance<frmSequences>()->cmdCreateSeq_Click();
    auto* editor = qobject_cast<frmAddSequence*>(forms::FindByName("frmAddSequence"));
    ASSERT_NE(editor, nullptr);
    editor->txtName->setText("s1");
    EXPECT_TRUE(w.SQLPaneText().startsWith("CREATE SEQUENCE \"s1\"\r\n  INCREMENT 1")) << w.SQLPaneText().toStdString();
    // The browsers and the editor are unloaded while the main window they write to still exists.
    forms::UnloadAll();
    frame.close();
    resetGlobals();
}
