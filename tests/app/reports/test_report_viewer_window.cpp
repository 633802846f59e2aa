// The report viewer window on the real server: the report's SQL in a read-only transaction, groups and rows in the view and in an exported PDF, failures left visible; the shipped sample reports run.
#include "HelperCaches.h"
#include "HelperObjects.h"
#include "ReportTestKit.h"
#include "ReportStatement.h"
#include "ReportsFixture.h"
#include "frmReportManager.h"
#include "frmReportViewer.h"
#include "platform/report/ReportFile.h"
#include <QCoreApplication>
#include <QTreeWidget>

using namespace reportstest;

namespace {

// Drives the report viewer, directly or through the report manager, against a real PostgreSQL
// database. SetUp makes a four-row hosts table and a report file grouped by region; a test then
// runs a statement and reads the outcome from the viewer's layout, the exported PDF, the prompts
// caught by the responder and the log of executed SQL. The check that admits only a single
// row-returning statement is also tried on its own, without a session. Prompts and log entries
// pile up across steps, so a test that measures one step clears them first.
struct ViewerTest : ReportsTest {
    std::unique_ptr<testenv::Session> session;
    QString reportFile;
    void SetUp() override {
        ReportsTest::SetUp();
        session = std::make_unique<testenv::Session>(QStringLiteral("reports_viewer"));
        // The rows go in as west, east, west, north, so groups that come out as east, north, west
        // cannot be owed to the table's order. The inserts leave price null; its declared
        // precision matters only to the sample report that lists columns.
        session->db.psql(QStringLiteral(
            "CREATE TABLE hosts (region text, name text, cpus int, price numeric(10,2));"
            "INSERT INTO hosts VALUES ('west', 'alpha', 4), ('east', 'bravo', 8), ('west', 'charlie', 16), ('north', 'delta', 2);"));
        report::ReportFile r;
        r.Title = QStringLiteral("Hosts by Region");
        // The braces name a field of the query: a row with region east gives the heading "Region
        // east".
        r.Groups.push_back({QStringLiteral("region"), QStringLiteral("Region {region}"), true});
        r.Columns.push_back({QStringLiteral("Host"), QStringLiteral("name"), {}, 3, false});
        r.Columns.push_back({QStringLiteral("CPUs"), QStringLiteral("cpus"), {}, 1, true});
        // rows saved in the file must never show
        r.Saved = report::SavedData{{"region", "name", "cpus"}, {{QStringLiteral("x"), QStringLiteral("SAVED-ROW"), QStringLiteral("1")}}};
        reportFile = folder + QStringLiteral("/hosts.cvr");
        r.Save(reportFile);
    }
    void TearDown() override {
        // The base class tears down while the session still exists; only then does the database
        // go.
        ReportsTest::TearDown();
        session.reset();
    }
    // Makes a new window on each call instead of asking for a default instance, which lets a test
    // hold two viewers side by side.
    frmReportViewer* open() {
        auto* v = new frmReportViewer();
        forms::Show(v);
        return v;
    }
    QString logFile() const { return QString::fromUtf8(readAll(basGlobal::gLogFile)); }
};

TEST_F(ViewerTest, RowsAndGroupsOfTheQueryReachTheViewAndThePdf) {
    frmReportViewer* v = open();
    const QString sql = QStringLiteral("SELECT region, name, cpus FROM hosts");
    // The last argument asks for the group tree; the next test passes false and finds it both
    // disabled and hidden.
    v->RunReport(reportFile, sql, true);
    ASSERT_TRUE(responder.messages.empty()) << responder.prompts().join('\n').toStdString();
    // The list is searched for a whole entry, so the statement must have been sent exactly as
    // given, not wrapped in another one.
    EXPECT_TRUE(testenv::executed().contains(sql));
    EXPECT_TRUE(testenv::executed().contains(QStringLiteral("SET TRANSACTION READ ONLY")));
    EXPECT_TRUE(v->rsReport.IsOpen());   // the window keeps its rows
    EXPECT_FALSE(surface.busy);

    auto layout = v->crViewer->reportSource();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->recordCount(), 4);
    EXPECT_EQ(layout->find(QStringLiteral("SAVED-ROW")), -1);
    // Four rows make three groups because alpha and charlie share west. The assertion is fatal
    // since the next line indexes the first group.
    ASSERT_EQ(layout->groups().size(), 3u);
    EXPECT_EQ(layout->groups()[0].text, QStringLiteral("Region east"));
    EXPECT_TRUE(v->crViewer->enableGroupTree());
    EXPECT_TRUE(v->crViewer->displayGroupTree());
    // The tree has one root item, and the groups hang below it as its children.
    EXPECT_EQ(v->crViewer->groupTreeWidget()->topLevelItem(0)->childCount(), 3);

    const QString pdf = scratch.filePath(QStringLiteral("hosts.pdf"));
    // The file name is queued before the export starts, because the responder answers the file
    // dialog from this list while the call runs.
    responder.files.push_back(pdf);
    v->crViewer_ExportReport();
    ASSERT_TRUE(responder.messages.empty()) << responder.prompts().join('\n').toStdString();
    EXPECT_EQ(responder.fileRequests.back().filter, QStringLiteral("PDF Files (*.pdf)|*.pdf"));
    const QString text = reporttest::pdfText(pdf);
    // 16 belongs to charlie alone, so finding it shows that column values are printed and not just
    // names; the last entry is the record count.
    for (const char* expected : {"Hosts by Region", "Region east", "Region north", "Region west", "alpha", "bravo", "charlie",
                                 "delta", "16", "Total records: 4"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("SAVED-ROW")));
    // groups in order: east before north before west, charlie under west
    EXPECT_LT(text.indexOf(QLatin1String("Region east")), text.indexOf(QLatin1String("Region north")));
    // A missing text would give -1 and pass as the smaller side, but the loop above has already
    // required both headings to be present.
    EXPECT_LT(text.indexOf(QLatin1String("Region west")), text.indexOf(QLatin1String("charlie")));
}

TEST_F(ViewerTest, WithoutTheGroupTreeAndTwiceInTwoWindows) {
    frmReportViewer* a = open();
    frmReportViewer* b = open();
    a->RunReport(reportFile, QStringLiteral("SELECT region, name, cpus FROM hosts"), false);
    // Of 4, 8, 16 and 2 CPUs only 8 and 16 exceed 4, so this window has two records while the
    // other keeps four.
    b->RunReport(reportFile, QStringLiteral("SELECT region, name, cpus FROM hosts WHERE cpus > 4"), true);
    EXPECT_FALSE(a->crViewer->enableGroupTree());
    EXPECT_FALSE(a->crViewer->displayGroupTree());
    // Asks whether the tree would show if its window did, so the answer does not depend on the
    // window being on screen.
    EXPECT_FALSE(a->crViewer->groupTreeWidget()->isVisibleTo(a));
    // Each window must hold a recordset of its own; a shared one would let the second run replace
    // the rows of the first.
    EXPECT_FALSE(a->rsReport == b->rsReport);
    EXPECT_EQ(a->crViewer->reportSource()->recordCount(), 4);
    EXPECT_EQ(b->crViewer->reportSource()->recordCount(), 2);
}

TEST_F(ViewerTest, TheReportsStatementCannotChangeTheDatabase) {
    frmReportViewer* v = open();
    // one statement that returns rows, through a function that writes
    session->db.psql(QStringLiteral(
        "CREATE FUNCTION add_host() RETURNS int LANGUAGE sql AS $$INSERT INTO hosts VALUES ('south', 'echo', 1) RETURNING cpus$$"));
    // This passes the single-statement check, being one SELECT, so only the read-only transaction
    // on the server stands between the function's INSERT and the table.
    const QString sql = QStringLiteral("SELECT region, name, add_host() AS cpus FROM hosts");
    v->RunReport(reportFile, sql, true);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].prompt.contains(QStringLiteral("read-only transaction"))) << responder.messages[0].prompt.toStdString();
    EXPECT_EQ(session->db.psql(QStringLiteral("SELECT count(*) FROM hosts")).trimmed(), QStringLiteral("4"));
    // the session goes on in autocommit afterwards
    basGlobal::gConnection.Execute(QStringLiteral("INSERT INTO hosts VALUES ('south', 'foxtrot', 1)"));
    // Were the read-only transaction still open, the insert would have been refused and the count
    // would have stayed at 4.
    EXPECT_EQ(session->db.psql(QStringLiteral("SELECT count(*) FROM hosts")).trimmed(), QStringLiteral("5"));
}

// Semicolons inside literals, dollar quotes, quoted names and comments do not split a statement,
// and a trailing one is allowed. Empty text, a second statement, an unclosed quote or comment and
// commands other than queries are refused.
TEST(ReportStatement, OneStatementThatReturnsRows) {
    const struct {
        const char* sql;
        // True where the refusal text is expected to be empty, which is how the check says that a
        // statement may run.
        bool runs;
    } cases[] = {
        {"SELECT 1", true},
        {"  -- rows\n select 1 ;  ", true},
        {"WITH h AS (SELECT 1) SELECT * FROM h", true},
        {"VALUES (1), (2)", true},
        {"TABLE hosts", true},
        {"((SELECT 1) UNION (SELECT 2))", true},
        {"SELECT ';' AS a, $x$;$x$ AS b, \"se;mi\" FROM t /* ; */", true},
        {"", false},
        {" ; -- nothing", false},
        {"SELECT 1; SELECT 2", false},
        {"SELECT 1; COMMIT; ALTER ROLE plain SUPERUSER", false},
        {"COPY (SELECT 1) TO PROGRAM 'id'", false},
        {"COMMIT", false},
        {"EXPLAIN ANALYZE DELETE FROM t", false},
        {"SELECT 'open", false},
        {"SELECT 1 /* open", false},
        // one statement under standard strings, several where backslashes escape, and back
        {"SELECT 'a\\'; COMMIT; ALTER ROLE plain SUPERUSER; SELECT '", false},
        {"SELECT '\\' AS a, '; COMMIT; ALTER ROLE plain SUPERUSER; SELECT ' AS b", false},
    };
    // The last two cases turn on how a backslash is read. In '\' AS a, '; COMMIT the first literal
    // ends at its second quote under standard strings, leaving the semicolon inside the next
    // literal. Where backslashes escape, the literal runs on to the quote before the semicolon,
    // and COMMIT becomes a statement. A text has to be a single statement under both readings.
    for (const auto& c : cases)
        EXPECT_EQ(basReports::ReportStatementRefusal(QString::fromUtf8(c.sql)).isEmpty(), c.runs) << c.sql;
}

// A catalogue handed to a superuser cannot make a plain role superuser or run a program.
TEST_F(ViewerTest, AReportsSqlIsRefusedBeforeAnythingIsSent) {
    // Roles belong to the whole cluster and not to the test's database, so the process id keeps
    // parallel runs apart and the role has to be dropped by hand at the end.
    const QString role = QStringLiteral("report_plain_%1").arg(QCoreApplication::applicationPid());
    session->db.psql(QStringLiteral("DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN").arg(role));
    // The COPY entry below would create this file by running touch, so its absence at the end
    // shows that no program was started.
    const QString marker = scratch.filePath(QStringLiteral("made-by-a-report"));
    const QString rolsuper = QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = '%1'").arg(role);
    ASSERT_EQ(session->db.psql(rolsuper).trimmed(), QStringLiteral("f"));
    // The entries close the transaction in the different ways PostgreSQL accepts and then alter
    // the role, start a program through COPY, hide the COMMIT behind a backslash, or alter the
    // role outright.
    const QString attacks[] = {
        QStringLiteral("SELECT 1; COMMIT; ALTER ROLE %1 SUPERUSER").arg(role),
        QStringLiteral("SELECT 1; END; ALTER ROLE %1 SUPERUSER").arg(role),
        QStringLiteral("SELECT 1; ROLLBACK; ALTER ROLE %1 SUPERUSER; SELECT 1").arg(role),
        QStringLiteral("SELECT 1; ABORT; ALTER ROLE %1 SUPERUSER").arg(role),
        QStringLiteral("COPY (SELECT 1) TO PROGRAM 'touch %1'").arg(marker),
        QStringLiteral("SELECT 'a\\'; COMMIT; ALTER ROLE %1 SUPERUSER; SELECT '").arg(role),
        QStringLiteral("ALTER ROLE %1 SUPERUSER").arg(role),
    };
    QByteArray catalogue;
    int n = 0;
    // The counter is raised inside the loop, so the seven entries are named Attack 1 to Attack 7
    // and n ends as the bound of the loop below.
    for (const QString& sql : attacks)
        catalogue += record({QStringLiteral("Attack %1").arg(++n), "Planted", reportFile, sql, "", "", "0", "1", "1"});
    // The catalogue has to be on disk before the manager is created, as nothing afterwards tells
    // the manager to read it again.
    writeAll(dat(), catalogue);
    auto* m = forms::DefaultInstance<frmReportManager>();
    for (int i = 1; i <= n; ++i) {
        const QString name = QStringLiteral("Attack %1").arg(i);
        // Qt's exact match has the value zero, so the recursive flag alone still compares whole
        // names. It is needed because the reports sit below their category.
        m->trvReports->setCurrentItem(m->trvReports->findItems(name, Qt::MatchRecursive).value(0));
        responder.messages.clear();
        // Without this the SQL of earlier steps would still be listed, and the check for an empty
        // list below could not speak for this click alone.
        basMisc::ClearLogView();
        m->cmdView_Click();
        ASSERT_EQ(responder.messages.size(), 1u) << name.toStdString();
        EXPECT_TRUE(responder.messages[0].prompt.startsWith(QStringLiteral("The report \"") + name + QStringLiteral("\" cannot be run")))
            << responder.messages[0].prompt.toStdString();
        EXPECT_TRUE(testenv::executed().isEmpty()) << testenv::executed().join('\n').toStdString();   // no cache refresh either
        // Comes before the lookup so that a viewer already closed but not yet deleted is not found
        // by name.
        flushClosed();
        EXPECT_EQ(forms::FindByName(QStringLiteral("frmReportViewer")), nullptr);
    }
    // RunReport called directly refuses the same, naming the report file
    frmReportViewer* v = open();
    responder.messages.clear();
    v->RunReport(reportFile, attacks[0], true);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].prompt.startsWith(QStringLiteral("The report \"hosts.cvr\" cannot be run")));
    EXPECT_FALSE(v->crViewer->reportSource());

    // The role and the file are checked directly, so the test rests on what happened and not only
    // on the wording of the prompts.
    EXPECT_EQ(session->db.psql(rolsuper).trimmed(), QStringLiteral("f"));
    EXPECT_FALSE(QFile::exists(marker));
    session->db.psql(QStringLiteral("DROP ROLE %1").arg(role));
}

TEST_F(ViewerTest, AFailingStatementLeavesTheWindowOpenAndEmpty) {
    frmReportViewer* v = open();
    const QString sql = QStringLiteral("SELECT * FROM no_such_table");
    v->RunReport(reportFile, sql, true);
    // Unlike a refused text this one is well formed and does reach the server, which then rejects
    // the missing table.
    EXPECT_TRUE(testenv::executed().contains(sql));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].prompt.contains(QStringLiteral("Function: frmReportViewer, RunReport")));
    // Exactly one entry: the failure is logged where it is caught and not a second time further
    // up.
    EXPECT_EQ(logFile().count(QStringLiteral("Subroutine of Function: frmReportViewer, RunReport")), 1);
    EXPECT_EQ(forms::FindByName(QStringLiteral("frmReportViewer")), v);
    EXPECT_FALSE(v->crViewer->reportSource());
    EXPECT_FALSE(surface.busy);

    // a report file that is missing, or names fields the statement lacks, fails the same way
    v->RunReport(folder + QStringLiteral("/gone.cvr"), QStringLiteral("SELECT 1"), true);
    // This statement runs, but its only column is called other, so the region, name and cpus of
    // the report file have nothing to bind to.
    v->RunReport(reportFile, QStringLiteral("SELECT 1 AS other"), true);
    // The prompts are not cleared in this test, so the count is the first failure plus the two
    // just above.
    EXPECT_EQ(responder.messages.size(), 3u);
    EXPECT_FALSE(v->crViewer->reportSource());
}

TEST_F(ViewerTest, CachesRefreshedAfterTheViewerAppearsSequencesFirst) {
    basSQL::Chk_HelperObjects();
    writeAll(dat(), record({"Hosts", "Inventory", reportFile, "SELECT region, name, cpus FROM hosts", "", "", "0", "1", "1"}));
    auto* m = forms::DefaultInstance<frmReportManager>();
    m->trvReports->setCurrentItem(m->trvReports->findItems(QStringLiteral("Hosts"), Qt::MatchRecursive).value(0));
    basMisc::ClearLogView();
    m->cmdView_Click();
    ASSERT_TRUE(responder.messages.empty()) << responder.prompts().join('\n').toStdString();
    const QStringList log = testenv::logTexts();
    // Gives the position of a whole log line, or -1 when it was never written.
    const auto at = [&](const QString& line) { return log.indexOf(line); };
    // Once this line is known to be at 0 or later, each comparison below also proves that its
    // right-hand line was logged, since -1 could not be the greater side.
    ASSERT_GE(at(QStringLiteral("Loading Form: frmReportViewer")), 0);
    EXPECT_LT(at(QStringLiteral("Loading Form: frmReportViewer")), at(QStringLiteral("Updating Sequence Cache...")));
    EXPECT_LT(at(QStringLiteral("Updating Sequence Cache...")), at(QStringLiteral("Updating Table Cache...")));
    EXPECT_LT(at(QStringLiteral("Updating Table Cache...")), at(QStringLiteral("Preparing Report...")));
}

// The reports shipped with the program, through the manager, on a database with the helper set.
TEST_F(ViewerTest, ShippedSampleReportsRun) {
    ASSERT_TRUE(reporttest::registerFunctionLibrary());
    basSQL::Chk_HelperObjects();
    // Gives the Functions and Triggers reports something made by a user to list, with names the
    // checks at the end can look for.
    session->db.psql(QStringLiteral(
        "CREATE FUNCTION touch() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END';"
        "CREATE TRIGGER hosts_touch BEFORE INSERT OR UPDATE ON hosts FOR EACH ROW EXECUTE FUNCTION touch();"));
    const QDir samples(QStringLiteral(CORVANE_REPORT_SAMPLES));
    // The samples are copied before the manager is created so that it finds their catalogue.
    // QFile::copy does not overwrite, so a file of the same name already in the folder would stay.
    for (const QString& f : samples.entryList(QDir::Files)) QFile::copy(samples.filePath(f), folder + QLatin1Char('/') + f);
    responder.messages.clear();

    auto* m = forms::DefaultInstance<frmReportManager>();
    ASSERT_TRUE(responder.messages.empty()) << responder.prompts().join('\n').toStdString();
    const QStringList expected{"Tables with Row Counts", "Users", "Functions", "Triggers"};
    QStringList names;
    // Reports are read from index 1; slot 0 is left out of the comparison.
    for (std::size_t i = 1; i < basGlobal::gReports.size(); ++i) {
        names << basGlobal::gReports[i].Name;
        // the catalogue and the report file say the same
        EXPECT_EQ(basGlobal::gReports[i].SQL, report::ReportFile::Load(basGlobal::gReports[i].File).Query);
    }
    EXPECT_EQ(names, expected);

    QMap<QString, QString> texts;
    for (const QString& name : expected) {
        m->trvReports->setCurrentItem(m->trvReports->findItems(name, Qt::MatchRecursive | Qt::MatchExactly).value(0));
        m->cmdView_Click();
        ASSERT_TRUE(responder.messages.empty()) << name.toStdString() << ": " << responder.prompts().join('\n').toStdString();
        frmReportViewer* v = nullptr;
        // Viewers from earlier rounds are still open, so the loop does not stop at the first match
        // but keeps the last. That is the newest one as long as Forms() lists windows in the order
        // they were opened.
        for (QWidget* w : forms::Forms())
            if (auto* x = qobject_cast<frmReportViewer*>(w)) v = x;
        ASSERT_TRUE(v && v->crViewer->reportSource()) << name.toStdString();
        const auto layout = v->crViewer->reportSource();
        EXPECT_TRUE(layout->formulaError().isEmpty()) << layout->formulaError().toStdString();
        QString all;
        // Cells are joined with a bar so that the checks below can ask for neighbouring columns in
        // one piece, such as a column's name, type and size.
        for (long long i = 0; i < layout->lineCount(); ++i) all += layout->lineCells(i).join(QLatin1Char('|')) + QLatin1Char('\n');
        texts[name] = all;
    }
    EXPECT_TRUE(testenv::logTexts().contains(QStringLiteral("Updating Table Cache...")));   // the tables report asks for it
    EXPECT_TRUE(texts["Tables with Row Counts"].contains(QStringLiteral("hosts (4 rows)")));
    // PostgreSQL stores numeric(10,2) as one number, 10 * 65536 + 2 + 4 = 655366, and the report
    // has to show it as 10.2.
    EXPECT_TRUE(texts["Tables with Row Counts"].contains(QStringLiteral("|price|numeric|10.2|")));   // numeric decoded
    EXPECT_TRUE(texts["Tables with Row Counts"].contains(QStringLiteral("|cpus|int4|4|")));
    EXPECT_FALSE(texts["Tables with Row Counts"].contains(QStringLiteral("pg_class")));
    EXPECT_FALSE(texts["Tables with Row Counts"].contains(QStringLiteral("corvane_param")));
    EXPECT_TRUE(texts["Users"].contains(testenv::cluster().su));
    EXPECT_TRUE(texts["Functions"].contains(QStringLiteral("touch")));
    // The trigger created above, with its level, timing and both events spelled out as words in
    // one row.
    EXPECT_TRUE(texts["Triggers"].contains(QStringLiteral("hosts_touch|touch|Row|Before|Insert Update")));
}

} // namespace
