// The SQL window loads, runs and saves scripts, sends SELECTs to the screen or an exporter, logs DDL, and guards edited text.
#include "HelperObjects.h"
#include "ScriptedResponder.h"
#include "AppSession.h"
#include "SqlText.h"
#include "Status.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "exporters/interface/_qvExporter.h"
#include "frmSQL.h"
#include "frmSQLOutput.h"
#include "platform/com/Object.h"
#include "platform/forms/Forms.h"
#include "utilities/KxUtils.h"
#include <QFile>
#include <QPlainTextEdit>
#include <QMdiArea>
#include <QCoreApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An exporter that counts the rows it is handed, then closes the recordset and hands none back.
class CountingExporter : public platform::com::Object<Stemwyn::_qvExporter> {
public:
    QString Description() override { return QStringLiteral("Row Counter"); }
    QString Version() override { return QStringLiteral("1.2.3"); }
    QString Author() override { return {}; }
    void Export(std::optional<ado::Recordset>& rsData, QString& szConfig) override {
        cursor = rsData->CursorType();
        lock = rsData->LockType();
        for (; !rsData->EOF_(); rsData->MoveNext()) names << rsData->Fields(0).Text();
        rsData->Close();
        rsData.reset();
        szConfig = QStringLiteral("ignored");
    }
    QStringList names;
    int cursor = -9, lock = -9;
};

QString viewerSetting() {
    return KxUtils::instance().RegRead(KxUtils::HKEY_CURRENT_USER, QStringLiteral("Software\\Corvane"),
                                       QStringLiteral("Recordset Viewer"), QStringLiteral("Not Found"));
}

frmSQLOutput* lastViewer() {
    frmSQLOutput* v = nullptr;
    for (QWidget* w : forms::Forms())
        if (auto* o = qobject_cast<frmSQLOutput*>(w)) v = o;
    return v;
}

} // namespace

TEST(SQLWindow, LoadsRunsAndSavesAScript) {
    testenv::Session s("sqlwin_script");
    testenv::ScriptedResponder ask;
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("make.sql"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("-- the table of names\r\nCREATE TABLE names (n text);\r\nINSERT INTO names VALUES ('a  b'), ('c');");
    f.close();

    frmSQL* w = sqltools::NewSQLWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL - 1"));
    frmSQL* w2 = sqltools::NewSQLWindow();
    EXPECT_EQ(w2->szTitle, QStringLiteral("SQL - 2"));

    ask.files = {script};
    w->cmdLoad_Click();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL - 1 (make.sql)"));
    EXPECT_FALSE(w->bEdited);
    EXPECT_EQ(ask.fileRequests.at(0).title, QStringLiteral("Load SQL Query"));
    // the text as the file has it: no line end added after its last line
    EXPECT_TRUE(w->SQLText().endsWith(QLatin1String("('c');")));

    w->cmdExecute_Click();
    ASSERT_EQ(ask.messages.size(), 1u) << ask.prompts().join('\n').toStdString();
    EXPECT_EQ(ask.messages[0].prompt, QStringLiteral("Query Executed OK!"));
    EXPECT_EQ(ask.messages[0].icon(), ui::vbInformation);
    EXPECT_EQ(ask.messages[0].title, QStringLiteral("Corvane"));
    // The leading comment hid nothing, and the blanks inside the literal stayed.
    EXPECT_EQ(s.db.psql("SELECT n FROM names ORDER BY n").trimmed(), QStringLiteral("a  b\nc"));

    w->setSQLText(w->SQLText() + QStringLiteral("\r\n-- done"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL - 1 (make.sql) (Edited)"));
    // Declining the overwrite asks again from the same name; the second name is written.
    const QString other = dir.filePath(QStringLiteral("copy.sql"));
    ask.files = {script, other};
    ask.answers = {ui::vbNo};
    EXPECT_TRUE(w->cmdSave_Click());
    EXPECT_EQ(ask.messages.at(1).prompt, QStringLiteral("File exists - overwrite?"));
    EXPECT_EQ(ask.fileRequests.back().initialName, script);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL - 1 (copy.sql)"));
    QFile c(other);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_TRUE(c.readAll().endsWith("('c');\r\n-- done"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("-- done"));
    f.close();

    // an unedited script saves back byte for byte through the window: mixed line ends and no
    // final line end stay
    const QByteArray mixed("SELECT 1;\r\n-- two\nSELECT 2;\r\rSELECT 'x'");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(mixed);
    f.close();
    ask.files = {script, script};
    ask.answers = {ui::vbYes};
    w->cmdLoad_Click();
    ASSERT_FALSE(w->bEdited);
    EXPECT_TRUE(w->cmdSave_Click());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), mixed);

    forms::UnloadAll();
}

TEST(SQLWindow, SelectGoesToTheScreenOrTheChosenExporter) {
    testenv::Session s("sqlwin_select");
    s.db.psql("CREATE TABLE t (a text); INSERT INTO t VALUES ('x'), ('y');");
    auto exporter = std::make_shared<CountingExporter>();
    basGlobal::gExporters = {exporter};
    testenv::ScriptedResponder ask;

    frmSQL* w = sqltools::NewSQLWindow();
    EXPECT_EQ(w->kxsExporters->DisplayList(), QStringLiteral("Screen;Row Counter;"));
    EXPECT_EQ(w->kxsExporters->IndexList(), QStringLiteral("SC;0;"));
    EXPECT_EQ(w->kxsExporters->Text(), QStringLiteral("SC"));

    w->setSQLText(QStringLiteral("select  *  from  t  order by a"));
    w->cmdExecute_Click();
    EXPECT_TRUE(ask.messages.empty()) << ask.prompts().join('\n').toStdString();
    frmSQLOutput* v = lastViewer();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("SQL Output - select * from t order by a"));
    EXPECT_EQ(v->model->rowCount(), 2);
    EXPECT_TRUE(v->bEditable);
    EXPECT_EQ(viewerSetting(), QStringLiteral("Screen"));
    EXPECT_TRUE(basMisc::LogViewText().contains(QStringLiteral("Executing: select * from t order by a")));

    w->kxsExporters->SelectItemText(QStringLiteral("Row Counter"));
    w->setSQLText(QStringLiteral("-- to the exporter\r\nSELECT a FROM t ORDER BY a"));
    w->cmdExecute_Click();
    EXPECT_TRUE(ask.messages.empty()) << ask.prompts().join('\n').toStdString();
    EXPECT_EQ(exporter->names, QStringList({"x", "y"}));
    EXPECT_EQ(exporter->cursor, ado::adOpenForwardOnly);
    EXPECT_EQ(exporter->lock, ado::adLockReadOnly);
    EXPECT_EQ(viewerSetting(), QStringLiteral("Row Counter"));
    EXPECT_TRUE(basMisc::LogViewText().contains(QStringLiteral("Running Exporter: Row Counter v1.2.3")));

    // A window opened now selects the last choice; four characters do nothing at all.
    frmSQL* w2 = sqltools::NewSQLWindow();
    EXPECT_EQ(w2->kxsExporters->Caption(), QStringLiteral("Row Counter"));
    w2->kxsExporters->SelectItemText(QStringLiteral("Screen"));
    w2->setSQLText(QStringLiteral("SEL;"));
    w2->cmdExecute_Click();
    EXPECT_EQ(viewerSetting(), QStringLiteral("Row Counter"));

    // Only comments: nothing runs, nothing is reported as run.
    w2->setSQLText(QStringLiteral("-- nothing here\r\n"));
    w2->cmdExecute_Click();
    ASSERT_EQ(ask.messages.size(), 1u);
    EXPECT_NE(ask.messages[0].prompt, QStringLiteral("Query Executed OK!"));

    basGlobal::gExporters = {nullptr};
    ask.answers = {ui::vbNo, ui::vbNo, ui::vbNo};
    forms::UnloadAll();
}

TEST(SQLWindow, DdlIsLoggedAndRecordedWhenTrackingIsOn) {
    testenv::Session s("sqlwin_ddl");
    basSQL::Chk_HelperObjects();
    ASSERT_EQ(basGlobal::gAbort, 0);
    basGlobal::gTracking = true;
    basGlobal::gTrackVer = 1.5f;
    testenv::ScriptedResponder ask;
    frmSQL* w = sqltools::NewSQLWindow();
    w->setSQLText(QStringLiteral("CREATE TABLE tracked (a int)"));
    w->cmdExecute_Click();
    EXPECT_EQ(ask.prompts(), QStringList({"Query Executed OK!"}));
    EXPECT_TRUE(basMisc::LogViewText().contains(QStringLiteral("Executing: CREATE TABLE tracked (a int)")));
    EXPECT_EQ(s.db.psql("SELECT version, query FROM corvane_rev_log").trimmed(),
              QStringLiteral("1.5|CREATE TABLE tracked (a int)"));
    // statements that return rows are shown, not recorded
    w->setSQLText(QStringLiteral("SHOW search_path"));
    w->cmdExecute_Click();
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM corvane_rev_log").trimmed(), QStringLiteral("1"));
    ask.answers = {ui::vbNo};
    forms::UnloadAll();
}

TEST(SQLWindow, EditedTextIsNotLostOnClose) {
    testenv::Session s("sqlwin_close");
    testenv::ScriptedResponder ask;
    frmSQL* w = sqltools::NewSQLWindow();
    w->setSQLText(QStringLiteral("SELECT 1"));
    // Yes, then Cancel in the save dialog: the window stays, and closing everything stops.
    ask.answers = {ui::vbYes};
    EXPECT_FALSE(forms::UnloadAll());
    EXPECT_EQ(ask.messages.at(0).prompt, QStringLiteral("This query has been edited - do you wish to save it?"));
    EXPECT_EQ(ask.messages.at(0).title, QStringLiteral("Save Query"));
    EXPECT_NE(forms::IdOf(w), 0);
    // No discards the text without a second question.
    ask.answers = {ui::vbNo};
    EXPECT_TRUE(forms::UnloadAll());
    EXPECT_EQ(ask.messages.size(), 2u);

    // Inside the main window's area the list closes the frame, then the window: asked once.
    QMdiArea area;
    forms::setMdiArea(&area);
    w = sqltools::NewSQLWindow();
    w->setSQLText(QStringLiteral("SELECT 2"));
    ask.answers = {ui::vbNo};
    EXPECT_TRUE(forms::UnloadAll());
    EXPECT_EQ(ask.messages.size(), 3u) << ask.prompts().join('\n').toStdString();
    forms::setMdiArea(nullptr);
}

// A statement of the user's may change how the server reads backslashes in literals; the
// literals the program builds afterwards follow it, so a backslash is stored as typed.
TEST(SQLWindow, LiteralsFollowAStringSettingChangedInTheWindow) {
    testenv::Session s("sqlwin_strings");
    testenv::ScriptedResponder ask;
    s.db.psql("CREATE TABLE t (v text)");
    frmSQL* w = sqltools::NewSQLWindow();
    ASSERT_NE(w, nullptr);
    for (const char* set : {"SET standard_conforming_strings = off",
                            "SELECT set_config('standard_conforming_strings', 'on', false)"}) {
        w->setSQLText(QString::fromLatin1(set));
        w->cmdExecute_Click();
        const bool on = QByteArray(set).contains("'on'");
        EXPECT_EQ(basGlobal::gServerProfile.standardConformingStrings, on) << set;
        EXPECT_EQ(basGlobal::gConnection.StandardConformingStrings(), on) << set;
        basGlobal::gConnection.Execute("INSERT INTO t VALUES ('" + basMisc::EscapeString("a\\b'c") + "')");
    }
    EXPECT_EQ(s.db.psql("SELECT string_agg(v, '|') FROM t"), "a\\b'c|a\\b'c");
    forms::UnloadAll();
}

namespace {
// The window with the program's own error reports and a status surface.
struct SQLWindowReports : testenv::SessionTest {};
} // namespace

// Rows are shown whenever the statement returns rows, whatever its first word.
TEST_F(SQLWindowReports, EveryStatementThatReturnsRowsGoesToTheViewer) {
    testenv::Session s("sqlwin_rows");
    s.db.psql("CREATE TABLE t (a int); INSERT INTO t VALUES (1), (2);");
    testenv::ScriptedResponder& ask = responder;
    frmSQL* w = sqltools::NewSQLWindow();
    const std::pair<const char*, int> cases[] = {
        {"WITH x AS (SELECT a FROM t) SELECT * FROM x", 2},
        {"EXPLAIN SELECT * FROM t", -1},
        {"SHOW standard_conforming_strings", 1},
        {"VALUES (1), (2), (3)", 3},
        {"TABLE t", 2},
        {"(SELECT 1)", 1},
    };
    for (const auto& [sql, rows] : cases) {
        w->bEdited = false;
        forms::UnloadAll();
        w = sqltools::NewSQLWindow();
        w->setSQLText(QString::fromLatin1(sql));
        w->cmdExecute_Click();
        EXPECT_TRUE(ask.messages.empty()) << sql << ": " << ask.prompts().join('\n').toStdString();
        ask.messages.clear();
        frmSQLOutput* v = lastViewer();
        ASSERT_NE(v, nullptr) << sql;
        if (rows >= 0) EXPECT_EQ(v->model->rowCount(), rows) << sql;
        else EXPECT_GT(v->model->rowCount(), 0) << sql;
    }
    // no rows: reported as run, no viewer
    w->bEdited = false;
    forms::UnloadAll();
    w = sqltools::NewSQLWindow();
    w->setSQLText(QStringLiteral("UPDATE t SET a = a + 1"));
    w->cmdExecute_Click();
    EXPECT_EQ(ask.prompts(), QStringList({"Query Executed OK!"}));
    EXPECT_EQ(lastViewer(), nullptr);
    EXPECT_EQ(s.db.psql("SELECT sum(a) FROM t"), "5");
    // the status shows the statement and its own time, as the log has them, also after the
    // viewer timed the loading of its rows
    ask.messages.clear();
    w->setSQLText(QStringLiteral("SELECT pg_sleep(1.2)"));
    w->cmdExecute_Click();
    const QString log = basMisc::LogViewText();
    const qsizetype at = log.lastIndexOf(QStringLiteral(" - Executing: SELECT pg_sleep(1.2)\r\n"));
    ASSERT_GE(at, 0) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Executing: SELECT pg_sleep(1.2)")), 1);
    const QRegularExpression done(QStringLiteral(" - Done - ([0-9.]+) Secs\\."));
    const auto m = done.match(log, at);
    ASSERT_TRUE(m.hasMatch()) << log.mid(at).toStdString();
    EXPECT_GE(m.captured(1).toDouble(), 1.2);
    EXPECT_TRUE(log.indexOf(QStringLiteral("Loading Data..."), at) > at);
    EXPECT_EQ(surface.panels[1], QStringLiteral("Executing: SELECT pg_sleep(1.2) Done."));
    EXPECT_EQ(surface.panels[2], m.captured(1) + QStringLiteral(" Secs."));
    ask.answers = {ui::vbNo, ui::vbNo};
    forms::UnloadAll();
}

// A script holding a NUL byte would reach the server cut at the NUL: "DELETE FROM t" alone.
TEST_F(SQLWindowReports, AStatementHoldingANulIsRefused) {
    testenv::Session s("sqlwin_nul");
    s.db.psql("CREATE TABLE t (id int); INSERT INTO t VALUES (1), (2);");
    testenv::ScriptedResponder& ask = responder;
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("nul.sql"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("DELETE FROM t\0 WHERE id = 1", 27));
    f.close();
    frmSQL* w = sqltools::NewSQLWindow();
    ask.files = {script};
    w->cmdLoad_Click();
    ASSERT_TRUE(w->SQLText().contains(QChar(0)));
    w->cmdExecute_Click();
    ASSERT_EQ(ask.messages.size(), 1u);
    EXPECT_TRUE(ask.messages[0].prompt.contains(QStringLiteral("NUL character"))) << ask.messages[0].prompt.toStdString();
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM t"), "2");
    EXPECT_FALSE(basMisc::LogViewText().contains(QStringLiteral("Executing: DELETE")));
    ask.answers = {ui::vbNo};
    forms::UnloadAll();
}

// A file that is not UTF-8 opens as Latin-1 only when asked to, and is saved back byte for
// byte; a file of LF lines keeps its line ends.
TEST_F(SQLWindowReports, ScriptsKeepTheirEncodingAndLineEnds) {
    testenv::Session s("sqlwin_files");
    testenv::ScriptedResponder& ask = responder;
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray latin = "SELECT 'caf\xe9'\r\n";
    const QString latinFile = write("latin.sql", latin);
    frmSQL* w = sqltools::NewSQLWindow();
    // declined: nothing loaded
    ask.files = {latinFile};
    ask.answers = {ui::vbNo};
    w->cmdLoad_Click();
    ASSERT_EQ(ask.messages.size(), 1u);
    EXPECT_TRUE(ask.messages[0].prompt.contains(QStringLiteral("is not UTF-8 text")));
    EXPECT_EQ(ask.messages[0].defaultButton(), 2);
    EXPECT_TRUE(w->SQLText().isEmpty());
    // accepted: read as Latin-1, and saving writes the same bytes
    ask.files = {latinFile, latinFile};
    ask.answers = {ui::vbYes, ui::vbYes};
    w->cmdLoad_Click();
    EXPECT_EQ(w->SQLText(), QString::fromUtf8("SELECT 'café'\r\n"));
    EXPECT_TRUE(w->cmdSave_Click());
    EXPECT_EQ(read(latinFile), latin);
    // the platform dialog asked nothing itself; the window's own question came once
    EXPECT_FALSE(ask.fileRequests.back().confirmOverwrite);
    EXPECT_EQ(ask.prompts().count(QStringLiteral("File exists - overwrite?")), 1);
    // a character Latin-1 cannot hold: the save fails and the file stays
    w->setSQLText(QString::fromUtf8("SELECT '€'"));
    ask.files = {latinFile};
    ask.answers = {ui::vbYes};
    EXPECT_FALSE(w->cmdSave_Click());
    EXPECT_EQ(read(latinFile), latin);

    const QByteArray lf = "SELECT 1;\nSELECT 2;\n";
    const QString lfFile = write("lf.sql", lf);
    ask.files = {lfFile, lfFile};
    ask.answers = {ui::vbNo, ui::vbYes};   // not saving the edited text; then the overwrite
    w->cmdLoad_Click();
    EXPECT_EQ(w->SQLText(), QStringLiteral("SELECT 1;\r\nSELECT 2;\r\n"));
    EXPECT_TRUE(w->cmdSave_Click());
    EXPECT_EQ(read(lfFile), lf);
    ask.answers = {ui::vbNo};
    forms::UnloadAll();
}

// Tiled side by side in a small area, each SQL window keeps at least its least size, so its
// button row is not cut off.
TEST(SQLWindow, TilingKeepsEveryControlReachable) {
    testenv::Session s("sqlwin_tile");
    testenv::ScriptedResponder ask;
    QMdiArea area;
    area.resize(900, 420);
    area.show();
    forms::setMdiArea(&area);
    std::vector<frmSQL*> windows;
    for (int i = 0; i < 3; ++i) windows.push_back(sqltools::NewSQLWindow());
    forms::TileVertically();
    QCoreApplication::processEvents();
    for (frmSQL* w : windows) {
        EXPECT_GE(w->width(), w->minimumWidth());
        EXPECT_GE(w->height(), w->minimumHeight());
        const QRect button = QRect(w->cmdExecute->mapTo(w, QPoint(0, 0)), w->cmdExecute->size());
        EXPECT_TRUE(w->rect().contains(button)) << w->windowTitle().toStdString();
    }
    forms::UnloadAll();
    forms::setMdiArea(nullptr);
}
