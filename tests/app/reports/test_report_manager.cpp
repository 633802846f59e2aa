// The report manager and add-report window: the tree of categories and reports, node details, the selection and entry checks, reading a report file's details, and the menu commands.
#include "Commands.h"
#include "ReportsFixture.h"
#include "frmReportAdd.h"
#include "frmReportManager.h"
#include "frmReportViewer.h"
#include "platform/report/ReportFile.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace reportstest;

namespace {

// Drives the manager and add-report windows by calling their handlers directly, on catalogues made
// from short records. The manager turns the catalogue into a tree whose report nodes carry keys
// such as REP:2:Users; the number is the report's place in gReports, and the commands depend on it
// to find the report. The tests compare the whole tree as a flat list of keys and texts, and read
// the messages from the responder. Its answers and file choices are queued before the command that
// uses them, and its messages are cleared where a test counts them afresh.
QStringList rec(const QString& name, const QString& cat, const QString& author = {}, const QString& desc = {}) {
    return {name, cat, QStringLiteral("/r/") + name + QStringLiteral(".cvr"), QStringLiteral("SELECT 1"), author, desc, "0", "0", "0"};
}

// "key=text" of every node, depth first.
QStringList nodes(QTreeWidget* tree) {
    QStringList out;
    // The lambda calls itself through this named std::function, captured by reference. A node is
    // written before its children, so each category is followed directly by its reports.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* n) {
        out << frmReportManager::NodeKey(n) + QLatin1Char('=') + n->text(0);
        for (int i = 0; i < n->childCount(); ++i) walk(n->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
    return out;
}

TEST_F(ReportsTest, TreeOfCategoriesAndReports) {
    // Two reports share the name Sizes and two categories differ in case alone. The first pair
    // must stay apart by number, the second must give two categories.
    writeAll(dat(), record(rec("Sizes", "Schema", "Ann", "First\r\nSecond")) + record(rec("Users", "schema")) +
                        record(rec("Sizes", "Schema")) + record(rec("Locks", "Activity")));
    auto* m = forms::DefaultInstance<frmReportManager>();
    // Categories stand in the order in which they first appear, not sorted. Report 3 joins the
    // Schema node made for report 1, although report 2 comes between them in the file, so the
    // numbers under the tree need not run in sequence.
    EXPECT_EQ(nodes(m->trvReports), (QStringList{"ROOT::=Categories", "CAT::Schema=Schema", "REP:1:Sizes=Sizes", "REP:3:Sizes=Sizes",
                                                 "CAT::schema=schema", "REP:2:Users=Users", "CAT::Activity=Activity",
                                                 "REP:4:Locks=Locks"}));
    QTreeWidgetItem* root = m->trvReports->topLevelItem(0);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(m->trvReports->currentItem(), root);
    EXPECT_FALSE(root->child(0)->isExpanded());

    // The first child of the first category is report 1, the one of the two named Sizes that has
    // an author and a description.
    m->trvReports_NodeClick(root->child(0)->child(0));
    EXPECT_EQ(m->txtAuthor->text(), QStringLiteral("Ann"));
    // The file holds CR LF, while the text box gives back a bare LF.
    EXPECT_EQ(m->txtDescription->toPlainText(), QStringLiteral("First\nSecond"));
    // A click on a category must empty the details, or those of the report clicked before would
    // seem to belong to it. It also opens the node, which was closed after loading.
    m->trvReports_NodeClick(root->child(0));
    EXPECT_TRUE(m->txtAuthor->text().isEmpty());
    EXPECT_TRUE(m->txtDescription->toPlainText().isEmpty());
    EXPECT_TRUE(root->child(0)->isExpanded());
}

TEST_F(ReportsTest, ViewAndRemoveNeedAReportNode) {
    const QByteArray bytes = record(rec("Sizes", "Schema"));
    writeAll(dat(), bytes);
    auto* m = forms::DefaultInstance<frmReportManager>();
    // The root and a category are the two kinds of node that stand for no report.
    for (QTreeWidgetItem* n : {m->trvReports->topLevelItem(0), m->trvReports->topLevelItem(0)->child(0)}) {
        m->trvReports->setCurrentItem(n);
        // Cleared for each node, so that exactly two messages are expected: one from View and one
        // from Remove.
        responder.messages.clear();
        m->cmdView_Click();
        m->cmdRemove_Click();
        EXPECT_EQ(responder.prompts(), (QStringList{"You must select a report!", "You must select a report!"}));
        EXPECT_EQ(responder.messages[0].icon(), ui::vbExclamation);
        EXPECT_EQ(responder.messages[0].title, QStringLiteral("Error"));
    }
    // The check comes before the viewer is created, so not even an empty window may be left.
    EXPECT_EQ(forms::FindByName(QStringLiteral("frmReportViewer")), nullptr);
    EXPECT_EQ(readAll(dat()), bytes);
    // No at the confirmation changes nothing either.
    m->trvReports->setCurrentItem(m->trvReports->findItems(QStringLiteral("Sizes"), Qt::MatchRecursive).value(0));
    // The answer has to be queued, because the responder otherwise presses the first button, which
    // is Yes.
    responder.answers.push_back(ui::vbNo);
    m->cmdRemove_Click();
    EXPECT_EQ(readAll(dat()), bytes);
    // A rewrite would have left the old catalogue as a backup; its absence shows that none took
    // place.
    EXPECT_FALSE(QFile::exists(bak()));
}

TEST_F(ReportsTest, RemovingRenumbersTheReportsAfter) {
    writeAll(dat(), record(rec("A", "X")) + record(rec("B", "X")) + record(rec("C", "X")));
    auto* m = forms::DefaultInstance<frmReportManager>();
    m->trvReports->setCurrentItem(m->trvReports->findItems(QStringLiteral("B"), Qt::MatchRecursive).value(0));
    m->cmdRemove_Click();   // the responder's first button is Yes
    // C was report 3 and is now 2. If its node kept the old number, the next command on it would
    // look past the end of gReports.
    EXPECT_EQ(nodes(m->trvReports), (QStringList{"ROOT::=Categories", "CAT::X=X", "REP:1:A=A", "REP:2:C=C"}));
}

TEST_F(ReportsTest, AddChecksItsEntriesInOrder) {
    // An empty file is a valid catalogue, so the manager loads without a message; a missing one
    // would be reported.
    writeAll(dat(), QByteArray());
    forms::DefaultInstance<frmReportManager>();
    auto* add = forms::DefaultInstance<frmReportAdd>();
    forms::Show(add);
    // The checks run in this order and stop at the first failure. Each pass expects the one
    // message for the first box still empty, then fills that box so the next pass gets one check
    // further. The fourth pass fills nothing, as the SQL is dealt with after the loop.
    const char* steps[] = {"You must select a report file!", "You must enter a name for the report!",
                           "You must enter a report category!", "You must select an SQL query!"};
    QLineEdit* boxes[] = {add->txtFile, add->txtName, add->txtCategory};
    for (int i = 0; i < 4; ++i) {
        responder.messages.clear();
        add->cmdAdd_Click();
        ASSERT_EQ(responder.prompts(), QStringList{QString::fromLatin1(steps[i])});
        if (i < 3) boxes[i]->setText(QStringLiteral(" "));   // a blank is content
    }
    // a report's SQL is one statement that returns rows
    add->txtSQL->setPlainText(QStringLiteral("SELECT 1; DROP TABLE t"));
    add->cmdAdd_Click();
    EXPECT_TRUE(responder.prompts().last().startsWith(QStringLiteral("The report \" \" cannot be run")));
    // The statement is refused before anything is written.
    EXPECT_EQ(readAll(dat()), QByteArray());
    add->txtSQL->setPlainText(QStringLiteral("SELECT 1"));
    responder.messages.clear();
    add->cmdAdd_Click();
    EXPECT_TRUE(responder.messages.empty());
    // The blanks are stored untrimmed, and the file path as typed, since a path is made absolute
    // when the catalogue is read and not when it is written.
    EXPECT_EQ(readAll(dat()), record({" ", " ", " ", "SELECT 1", "", "", "0", "0", "0"}));
}

TEST_F(ReportsTest, BrowseReadsTheReportFilesDetails) {
    report::ReportFile r;
    r.Title = QStringLiteral("Locks");
    r.Subject = QStringLiteral("Activity");
    r.Author = QStringLiteral("Ops");
    r.Comments = QStringLiteral("Who waits\r\nfor whom");
    r.Query = QStringLiteral("SELECT * FROM pg_catalog.pg_locks");
    const QString path = folder + QStringLiteral("/locks.cvr");
    r.Save(path);

    auto* add = forms::DefaultInstance<frmReportAdd>();
    // Browsing must overwrite what is already in the box; with an empty box the test could not
    // show that.
    add->txtAuthor->setText(QStringLiteral("replaced"));
    // The queued path stands for the user's choice in the file dialog. It is used up by one
    // request, so the next browse, with nothing queued, counts as Cancel.
    responder.files.push_back(path);
    add->cmdBrowseFile_Click();
    ASSERT_EQ(responder.fileRequests.size(), 1u);
    EXPECT_EQ(responder.fileRequests[0].title, QStringLiteral("Select Corvane Report"));
    EXPECT_EQ(responder.fileRequests[0].filter, QStringLiteral("Corvane Report Files (*.cvr)|*.cvr"));
    EXPECT_EQ(add->txtFile->text(), path);
    // The report file's title becomes the name, its subject the category, its comments the
    // description and its query the SQL.
    EXPECT_EQ(add->txtName->text(), QStringLiteral("Locks"));
    EXPECT_EQ(add->txtCategory->text(), QStringLiteral("Activity"));
    EXPECT_EQ(add->txtAuthor->text(), QStringLiteral("Ops"));
    EXPECT_EQ(add->txtDescription->toPlainText(), QStringLiteral("Who waits\nfor whom"));
    EXPECT_EQ(add->txtSQL->toPlainText(), r.Query);
    EXPECT_TRUE(testenv::logTexts().contains(QStringLiteral("Examining ") + path));

    // Cancel keeps the boxes; a file that is no report is reported and the path stays.
    add->cmdBrowseFile_Click();
    EXPECT_EQ(add->txtName->text(), QStringLiteral("Locks"));
    const QString bad = folder + QStringLiteral("/bad.cvr");
    writeAll(bad, "{}");
    responder.files.push_back(bad);
    add->cmdBrowseFile_Click();
    EXPECT_EQ(add->txtFile->text(), bad);
    EXPECT_TRUE(responder.prompts().back().contains(QStringLiteral("frmReportAdd, cmdBrowseFile_Click")));
    // The busy state has to be ended on the failing path too, or the program would go on showing
    // it after the error.
    EXPECT_FALSE(surface.busy);
}

// After a reading that stopped early the tree keeps nodes whose numbers gReports no longer has.
TEST_F(ReportsTest, StaleNodesAreReportedNotFollowed) {
    writeAll(dat(), record(rec("A", "X")) + record(rec("B", "X")));
    auto* m = forms::DefaultInstance<frmReportManager>();
    // Five bytes are below the 16-byte minimum, so no report is read, while the tree keeps the
    // nodes of the reading before.
    writeAll(dat(), "short");
    m->Refresh_List();
    ASSERT_EQ(responder.prompts().back(), QStringLiteral("The Report Data file (") + dat() + QStringLiteral(") is corrupt or missing!"));
    QTreeWidgetItem* b = m->trvReports->findItems(QStringLiteral("B"), Qt::MatchRecursive).value(0);
    ASSERT_TRUE(b);
    // The key of this node still says report 2, which gReports no longer holds. The handler must
    // end in its error message instead of reading beyond the list.
    m->trvReports_NodeClick(b);
    EXPECT_TRUE(responder.prompts().back().contains(QStringLiteral("Function: frmReportManager, trvReports_NodeClick")));
    m->trvReports->setCurrentItem(b);
    m->cmdView_Click();
    EXPECT_TRUE(responder.prompts().back().contains(QStringLiteral("Function: frmReportManager, cmdView_Click")));
    auto* viewer = qobject_cast<frmReportViewer*>(forms::FindByName(QStringLiteral("frmReportViewer")));
    ASSERT_TRUE(viewer);   // opened before the number was read, and left empty
    EXPECT_FALSE(viewer->crViewer->reportSource());
}

TEST_F(ReportsTest, MenuAndPopupCommandsReachTheManager) {
    writeAll(dat(), record(rec("A", "X")));
    ASSERT_TRUE(commands::Run(QStringLiteral("mnuToolsReports")));
    // The window is looked up by name rather than asked for as the default instance, which could
    // create it and hide a command that did nothing.
    auto* m = qobject_cast<frmReportManager*>(forms::FindByName(QStringLiteral("frmReportManager")));
    ASSERT_TRUE(m);
    ASSERT_TRUE(commands::Run(QStringLiteral("mnuCTXReportManager_Add")));
    EXPECT_NE(forms::FindByName(QStringLiteral("frmReportAdd")), nullptr);
    ASSERT_TRUE(commands::Run(QStringLiteral("mnuCTXReportManager_View")));   // the root is selected
    EXPECT_EQ(responder.prompts().back(), QStringLiteral("You must select a report!"));
    ASSERT_TRUE(commands::Run(QStringLiteral("mnuCTXReportManager_Remove")));
    EXPECT_EQ(responder.prompts().back(), QStringLiteral("You must select a report!"));
    // Only the binding is checked; running the command would go on to the printer window, which
    // has tests of its own.
    EXPECT_TRUE(commands::IsBound(QStringLiteral("mnuFilePrinter")));
}

} // namespace
