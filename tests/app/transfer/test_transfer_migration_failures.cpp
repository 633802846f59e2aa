// A migration that fails or is stopped part-way: what was committed before stays, the step that failed is rolled back, nothing after it is made, and a refused row costs only itself.
#include "Commands.h"
#include "MigrationFixture.h"
#include "TypeMap.h"
#include "frmTypeMap.h"
#include "platform/forms/Forms.h"
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {
// Ends migrations early in different ways and checks what the server has kept: a table that
// already exists, a refused row, a stop by the user, a lost connection, an unusable type. Most
// tests build a small SQLite source, choose it in frmMigration and let walk run the wizard; the
// outcome is then read from the recorded messages, the status text, cmdOK and the server's
// catalog. Whatever has to happen during a run is put in a zero timer before walk, and fires once
// the run lets events through. Other tests cover the wizard's pages and the menu command.
void threeTables(testenv::SqliteDatabase& src) {
    src.exec({"CREATE TABLE a (id INTEGER PRIMARY KEY, v VARCHAR(3))", "CREATE TABLE b (id INTEGER PRIMARY KEY)",
              "CREATE TABLE c (id INTEGER PRIMARY KEY)", "INSERT INTO a VALUES (1, 'x')", "INSERT INTO a VALUES (2, 'y')",
              "INSERT INTO b VALUES (1)", "INSERT INTO c VALUES (1)"});
}
// Three rows, the second refused by the server: SQLite keeps what it is given, a value longer
// than its declared size.
void oneRowTooLong(testenv::SqliteDatabase& src) {
    // The refused row stands between two good ones, so a row before it and a row after it both
    // have to survive. Its value has 8 characters where 3 are declared.
    src.exec({"CREATE TABLE a (id INTEGER PRIMARY KEY, v VARCHAR(3))", "INSERT INTO a VALUES (1, 'x')",
              "INSERT INTO a VALUES (2, 'too long')", "INSERT INTO a VALUES (3, 'z')"});
}
} // namespace

// Of the three tables a is finished and committed, b fails at its CREATE TABLE, and c is never
// begun.
TEST_F(MigrationTest, AFailedTableKeepsWhatCameBeforeAndMakesNothingAfter) {
    logOn("mig_fail");
    testenv::SqliteDatabase src("fail");
    threeTables(src);
    // A table of that name is already there: its CREATE TABLE is refused.
    psql("CREATE TABLE b (other text); INSERT INTO b VALUES ('mine')");
    frmMigration w;
    chooseDatasource(w, src.dsn);
    walk(w);
    EXPECT_FALSE(w.cmdOK->isEnabled());
    EXPECT_FALSE(w.cmdNext->isVisible());
    ASSERT_FALSE(responder.messages.empty());
    EXPECT_TRUE(responder.messages.back().prompt.contains("frmMigration, Migrate_Data")) << responder.messages.back().prompt.toStdString();
    EXPECT_EQ(psql("SELECT count(*) FROM a"), "2");
    // The table that was there before keeps its own column and row: the run neither drops nor
    // fills it.
    EXPECT_EQ(psql("SELECT other FROM b"), "mine");
    EXPECT_EQ(psql("SELECT count(*) FROM pg_catalog.pg_class WHERE relname = 'c'"), "0");
    EXPECT_FALSE(w.txtStatus->toPlainText().contains("Migration finished at: "));
}

// A refused row does not count as a failed run: cmdOK is enabled at the end, unlike after a
// refused CREATE TABLE.
TEST_F(MigrationTest, ARefusedRowIsLoggedAndTheOthersStay) {
    logOn("mig_row");
    testenv::SqliteDatabase src("row");
    oneRowTooLong(src);
    frmMigration w;
    chooseDatasource(w, src.dsn);
    walk(w);
    ASSERT_TRUE(w.cmdOK->isEnabled()) << w.txtStatus->toPlainText().toStdString() << responder.prompts().join("\n").toStdString();
    EXPECT_EQ(psql("SELECT string_agg(v, ',' ORDER BY id) FROM a"), "x,z");
    // The two figures add up to the source's three rows.
    EXPECT_TRUE(w.txtStatus->toPlainText().contains("Records Copied: 2"));
    EXPECT_TRUE(w.txtStatus->toPlainText().contains("Records Refused: 1"));
    const QString log = logFile();
    EXPECT_TRUE(log.contains("Tuple:    2")) << log.toStdString();
    EXPECT_TRUE(log.contains("'too long'"));
}

TEST_F(MigrationTest, ADriverThatRollsTheWholeTransactionBackEndsTheRunWithNothingLost) {
    logOn("mig_txn");
    // The same database through a datasource whose driver undoes the whole transaction when a
    // statement fails: the rows of the refused batch's table cannot be kept, so none are.
    const testenv::Cluster& c = testenv::cluster();
    // A second name for the same database, so that only the driver's behaviour differs from the
    // other tests.
    const QString dsn = session->db.dsn() + "_txn";
    {
        // The block closes the file, and so writes the entry out, before Logon needs the new
        // datasource.
        QFile ini(testenv::odbcIniPath());
        ASSERT_TRUE(ini.open(QIODevice::Append));
        // In the Protocol entry of the PostgreSQL ODBC driver, the 1 after the dash asks for a
        // rollback of the whole transaction on an error.
        ini.write(QString("[%1]\nDriver=PostgreSQL\nServername=%2\nPort=%3\nDatabase=%4\nProtocol=7.4-1\n\n")
                      .arg(dsn, c.host)
                      .arg(c.port)
                      .arg(session->db.dsn())
                      .toUtf8());
    }
    // Logs on again through the new datasource; this has to come before the run, which writes
    // through the current connection.
    basMisc::Logon(dsn, c.su, c.suPassword);
    testenv::SqliteDatabase src("txn");
    oneRowTooLong(src);
    frmMigration w;
    chooseDatasource(w, src.dsn);
    walk(w);
    ASSERT_FALSE(responder.messages.empty()) << w.txtStatus->toPlainText().toStdString();
    EXPECT_TRUE(responder.messages.back().prompt.contains("rolled the whole transaction back")) << responder.prompts().join("\n").toStdString();
    EXPECT_FALSE(w.txtStatus->toPlainText().contains("Migration finished at: "));
    // The CREATE TABLE belonged to the transaction that the driver undid, so the table is gone
    // along with its rows.
    EXPECT_EQ(psql("SELECT count(*) FROM pg_catalog.pg_class WHERE relname = 'a'"), "0");
}

TEST_F(MigrationTest, StoppingRollsBackTheRowsBeingCopied) {
    logOn("mig_stop");
    testenv::SqliteDatabase src("stop");
    threeTables(src);
    frmMigration w;
    // The clicks below are sent as mouse events to the widgets, so the windows have to be on
    // screen.
    w.show();
    QPushButton elsewhere("another window");
    elsewhere.show();
    // A count rather than a flag: it must be 0 after the run and 1 after the later click, which
    // proves that the button does work when no run is going.
    int elsewhereClicks = 0;
    QObject::connect(&elsewhere, &QPushButton::clicked, [&] { ++elsewhereClicks; });
    chooseDatasource(w, src.dsn);
    // While the run lets window messages through, other windows take no input; the type map
    // window and Stop do.
    QPointer<frmTypeMap> map;
    bool mapClosed = false;
    // Queued before walk, because walk returns only when the run is over. Stop is clicked last, as
    // it ends the run in which the other clicks are to be tried.
    QTimer::singleShot(0, &w, [&] {
        QTest::mouseClick(&elsewhere, Qt::LeftButton);
        QTest::mouseClick(w.cmdTypeMap, Qt::LeftButton);
        map = qobject_cast<frmTypeMap*>(forms::FindByName(QStringLiteral("frmTypeMap")));
        if (map) {
            QTest::mouseClick(map->cmdSave, Qt::LeftButton);
            // The pointer becomes null if saving deletes the window, so both a deleted and a
            // hidden window count as closed.
            mapClosed = !map || !map->isVisible();
        }
        QTest::mouseClick(w.cmdStop, Qt::LeftButton);
    });
    walk(w);
    EXPECT_EQ(elsewhereClicks, 0);
    EXPECT_TRUE(mapClosed);
    QTest::mouseClick(&elsewhere, Qt::LeftButton);
    EXPECT_EQ(elsewhereClicks, 1);
    EXPECT_TRUE(w.txtStatus->toPlainText().contains("The migration was stopped by the user."));
    // A stop is an ordinary end: cmdOK is enabled and no message box appears, unlike after an
    // error.
    EXPECT_TRUE(w.cmdOK->isEnabled());
    EXPECT_TRUE(responder.messages.empty());
    // the table being copied is rolled back with its rows: a second run finds nothing in its way
    EXPECT_EQ(psql("SELECT count(*) FROM pg_catalog.pg_class WHERE relname IN ('a', 'b', 'c')"), "0");
}

// Calls the button handlers directly and never starts a run. Next leads from the source on page 0
// to the tables on 1, the data on 2 and the foreign keys on 3, and Previous leads back the same
// way.
TEST_F(MigrationTest, WizardPagesAndChecks) {
    logOn("mig_wizard");
    frmMigration w;
    // No file: the box, and the page stays.
    w.cmdNext_Click();
    EXPECT_EQ(w.tabWizard->currentIndex(), 0);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].prompt, "You must select a database to migrate!");
    EXPECT_EQ(responder.messages[0].title, "Error");
    // A click on a page header is put back.
    w.tabWizard->setCurrentIndex(2);
    EXPECT_EQ(w.tabWizard->currentIndex(), 0);
    // Browsing empties the tables list even when cancelled.
    w.txtFile->setText(QStringLiteral(CORVANE_FIXTURES "/nwind.mdb"));
    w.cmdNext_Click();
    ASSERT_EQ(w.tabWizard->currentIndex(), 1);
    QStringList tables;
    for (int i = 0; i < w.lstTables->count(); ++i) tables << w.lstTables->item(i)->text();
    EXPECT_TRUE(tables.contains("Orders"));
    // MSysObjects is a system table of Access itself and must not be offered for migration.
    EXPECT_FALSE(tables.contains("MSysObjects"));
    EXPECT_FALSE(tables.contains("Invoices"));
    // Only Orders and Customers: the key between them is offered, none to tables not there.
    w.lstTables->item(tables.indexOf("Orders"))->setCheckState(Qt::Checked);
    // No other entry is touched, and the next page must list exactly two: the tables start
    // unchecked.
    w.lstTables->item(tables.indexOf("Customers"))->setCheckState(Qt::Checked);
    w.cmdNext_Click();
    EXPECT_EQ(w.lstData->count(), 2);
    w.cmdNext_Click();
    ASSERT_EQ(w.lstForeignKeys->count(), 1);
    EXPECT_EQ(w.lstForeignKeys->item(0)->text(), "CustomersOrders");
    EXPECT_TRUE(w.cmdMigrate->isEnabled());
    EXPECT_FALSE(w.cmdNext->isEnabled());
    w.cmdPrevious_Click();
    // Going back empties the list of the page that is left, so the next step forward fills it anew
    // from the current choice.
    EXPECT_EQ(w.lstForeignKeys->count(), 0);
    EXPECT_EQ(w.tabWizard->currentIndex(), 2);
    w.cmdPrevious_Click();
    w.cmdPrevious_Click();
    EXPECT_EQ(w.tabWizard->currentIndex(), 0);
    EXPECT_EQ(w.lstTables->count(), 0);
    // The empty name stands for a cancelled file dialog. It has to be queued before
    // cmdBrowse_Click asks for a file.
    responder.files.push_back(QString());
    w.cmdNext_Click();
    // The file name is still in its box, so Next fills the list again and the cancelled browse has
    // something to empty.
    EXPECT_GT(w.lstTables->count(), 0);
    w.cmdBrowse_Click();
    EXPECT_EQ(w.lstTables->count(), 0);
    // The status box keeps its last 30000 characters.
    w.txtStatus->setPlainText(QString(40000, 'x'));
    // The heading comes on top of the kept text: 15 characters and 30000 make 30015.
    EXPECT_EQ(w.txtStatus->toPlainText().size(), QString("Log Truncated\n\n").size() + 30000);
}

// The counterpart of the refused row that costs only itself: here the second row of a ends the
// run, a is rolled back with its good first row, and b is never made.
TEST_F(MigrationTest, WithoutServerBlocksARefusedRowEndsTheRunAndRollsBackItsTable) {
    logOn("mig_plain");
    // A server before 9.1 takes the rows as plain batches.
    basGlobal::gServerProfile.major = 9;
    // Only the profile is changed, after the logon and before the run; the server behind it stays
    // the same, so its refusal of the long value is real.
    basGlobal::gServerProfile.minor = 0;
    testenv::SqliteDatabase src("plain");
    src.exec({"CREATE TABLE a (id INTEGER PRIMARY KEY, v VARCHAR(3))", "CREATE TABLE b (id INTEGER PRIMARY KEY)",
              "INSERT INTO a VALUES (1, 'x')", "INSERT INTO a VALUES (2, 'too long')"});
    frmMigration w;
    chooseDatasource(w, src.dsn);
    walk(w);
    EXPECT_FALSE(w.cmdOK->isEnabled());
    ASSERT_FALSE(responder.messages.empty());
    EXPECT_TRUE(responder.messages.back().prompt.contains("frmMigration, Migrate_Data"));
    // the table is rolled back with its rows
    EXPECT_EQ(psql("SELECT count(*) FROM pg_catalog.pg_class WHERE relname IN ('a', 'b')"), "0");
}

TEST_F(MigrationTest, TheToolsMenuOpensOneWizard) {
    logOn("mig_menu");
    ASSERT_TRUE(commands::IsBound("mnuToolsMigration"));
    ASSERT_TRUE(commands::Run("mnuToolsMigration"));
    QWidget* first = forms::FindByName("frmMigration");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(commands::Run("mnuToolsMigration"));
    EXPECT_EQ(forms::FindByName("frmMigration"), first);
    // One loading line shows that the second command did not build another window.
    EXPECT_EQ(testenv::logTexts().filter("Loading Form: frmMigration").size(), 1);
    EXPECT_EQ(first->windowTitle(), "Database Migration Wizard");
    // This window was made by the menu command and is no local object of the test, so it has to be
    // unloaded here or it would stay open for later tests.
    forms::Unload(first);
}

TEST_F(MigrationTest, ALostConnectionEndsTheRunWithTheLogonOffer) {
    logOn("mig_lost");
    testenv::SqliteDatabase src("lost");
    // The recursive query fills 9000 rows in one statement, enough that the run is not finished
    // when it first lets messages through.
    src.exec({"CREATE TABLE a (id INTEGER PRIMARY KEY, v VARCHAR(20))",
              "WITH RECURSIVE g(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM g WHERE x < 9000) INSERT INTO a SELECT x, 'v' || x FROM g"});
    frmMigration w;
    chooseDatasource(w, src.dsn);
    // the first time the run lets messages through (after its first batch) the server ends the session
    QTimer::singleShot(0, &w, [&] {
        // Ends all other sessions on this database, the wizard's among them, and spares only the
        // one that runs this query.
        psql("SELECT pg_catalog.pg_terminate_backend(pid) FROM pg_catalog.pg_stat_activity "
             "WHERE datname = pg_catalog.current_database() AND pid <> pg_catalog.pg_backend_pid()");
    });
    // Queued before the run: the offer to log on again is answered with No, so the test ends
    // without a new connection.
    responder.answers = {ui::vbNo};
    walk(w);
    ASSERT_EQ(responder.messages.size(), 1u) << responder.prompts().join("\n---\n").toStdString();
    const QString prompt = responder.messages[0].prompt;
    // The record number depends on how far the run came, so it is taken from the message and not
    // fixed. It must lie below 9000, and the status text must name the same one.
    const auto m = QRegularExpression("connection lost after record (\\d+) of a\\.").match(prompt);
    ASSERT_TRUE(m.hasMatch()) << prompt.toStdString();
    EXPECT_LT(m.captured(1).toInt(), 9000);
    EXPECT_TRUE(prompt.contains("Do you wish to log on again?")) << prompt.toStdString();
    EXPECT_TRUE(w.txtStatus->toPlainText().contains("Connection lost after record " + m.captured(1) + " of a."));
    EXPECT_FALSE(w.cmdOK->isEnabled());
    // The server undoes the open transaction when the session ends, and the new table goes with
    // it.
    EXPECT_EQ(psql("SELECT count(*) FROM pg_catalog.pg_class WHERE relname = 'a'"), "0");
}

TEST_F(MigrationTest, WhileASecondRunGoesOnlyStopAndTheTypeMapAct) {
    logOn("mig_again");
    testenv::SqliteDatabase src("again");
    threeTables(src);
    frmMigration w;
    chooseDatasource(w, src.dsn);
    walk(w);
    ASSERT_TRUE(w.cmdOK->isEnabled());
    // Escape belongs to cmdOK only once a run is over; the timer below checks that the second run
    // takes it away again.
    EXPECT_EQ(w.cmdOK->shortcut(), QKeySequence(Qt::Key_Escape));
    w.cmdOK_Click();
    EXPECT_EQ(w.tabWizard->currentIndex(), 0);
    // The second run creates the same tables, and those of the first would make it fail.
    psql("DROP TABLE a, b, c");
    // The starting values are the opposite of what is expected, so the checks fail if the timer
    // never fires.
    struct During { bool okEnabled = true, escape = true, nextShown = true; int page = -1; QString status; } during;
    QTimer::singleShot(0, &w, [&] {
        during.okEnabled = w.cmdOK->isEnabled();
        during.escape = !w.cmdOK->shortcut().isEmpty();
        // The handlers are called directly, which a disabled or hidden button would not prevent,
        // so they have to refuse by themselves: the page must still be 4 afterwards.
        w.cmdOK_Click();
        w.cmdNext_Click();
        w.cmdPrevious_Click();
        during.nextShown = w.cmdNext->isVisible();
        during.page = w.tabWizard->currentIndex();
        during.status = w.txtStatus->toPlainText();
    });
    // A button in a window that was never shown counts as not visible, so without this the check
    // on cmdNext would prove nothing.
    w.show();
    walk(w);
    EXPECT_FALSE(during.okEnabled);
    EXPECT_FALSE(during.escape);
    EXPECT_FALSE(during.nextShown);
    EXPECT_EQ(during.page, 4);
    EXPECT_TRUE(during.status.contains("Creating table: a"));
    ASSERT_TRUE(w.cmdOK->isEnabled()) << w.txtStatus->toPlainText().toStdString();
    EXPECT_TRUE(w.txtStatus->toPlainText().contains("Migration finished at: "));
    EXPECT_EQ(psql("SELECT count(*) FROM a"), "2");
}

// The first two mappings carry further SQL after a type name and the third is an unknown name;
// each must end the run with one message and no table.
TEST_F(MigrationTest, MappedTypesAreOneTypeTheServerKnows) {
    logOn("mig_types");
    // The table that the first mapping refers to; its row is counted again at the end.
    psql("CREATE TABLE victim (id int PRIMARY KEY); INSERT INTO victim VALUES (1)");
    testenv::SqliteDatabase src("types");
    src.exec({"CREATE TABLE a (id INTEGER, v VARCHAR(5))", "INSERT INTO a VALUES (1, 'x')"});
    struct Case { const char* stored; const char* error; };
    const Case cases[] = {
        {"int4 REFERENCES victim ON DELETE CASCADE", "which is not a type name."},
        {"text DEFAULT session_user", "which is not a type name."},
        {"no_such_type", "which the server does not know."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        basMisc::TypeMapWrite("Integer", c.stored);
        // Messages pile up across runs, and each case expects exactly one.
        responder.messages.clear();
        frmMigration w;
        chooseDatasource(w, src.dsn);
        walk(w);
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_TRUE(responder.messages[0].prompt.contains(c.error)) << responder.messages[0].prompt.toStdString();
        EXPECT_EQ(psql("SELECT count(*) FROM pg_catalog.pg_class WHERE relname = 'a'"), "0");
    }
    // A type the server knows is written as the type it found, whatever the search path holds.
    basMisc::TypeMapWrite("Integer", "int8");
    responder.messages.clear();
    frmMigration w;
    chooseDatasource(w, src.dsn);
    walk(w);
    ASSERT_TRUE(w.cmdOK->isEnabled()) << responder.prompts().join("\n").toStdString();
    // Columns numbered above 0 are the table's own, without the system columns. int8 is shown as
    // bigint, and the second column keeps its own type since only Integer was mapped.
    EXPECT_EQ(psql("SELECT pg_catalog.format_type(atttypid, atttypmod) FROM pg_catalog.pg_attribute WHERE attrelid = 'a'::regclass "
                   "AND attnum > 0 ORDER BY attnum"),
              "bigint\ncharacter varying(5)");
    EXPECT_TRUE(testenv::logTexts().join("\n").contains("CREATE TABLE \"a\" ( \"id\" \"pg_catalog\".\"int8\""));
    EXPECT_EQ(psql("SELECT count(*) FROM victim"), "1");
}
