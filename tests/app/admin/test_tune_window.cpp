// The tuning window on the real server: the question when msysconf is missing and the menu's
// load rule with gAbort, the rows shown without an UPDATE, each valid edit written at once,
// invalid and empty texts kept from the server, a missing row, and a table of another owner.
#include "AppSession.h"
#include "Commands.h"
#include "MSysConf.h"
#include "ScriptedResponder.h"
#include "basGlobal.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmTunedb.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens the tuning window through its menu command on a database of the test's own, with the
// answers to its questions queued beforehand. What the window does is checked from three sides:
// the boxes it shows, the statements the log says were sent, and the updates a trigger in the
// database saw. Errors caught by the handlers end up in reports.
struct Tunedb : ::testing::Test {
    testenv::FakeStatusSurface surface;
    testenv::ScriptedResponder responder;
    QStringList reports;
    void SetUp() override {
        basMisc::setStatusSurface(&surface);
        basMisc::ClearLogView();
        platform::setErrorReporter([this](const platform::Error& e, const QString& where) {
            reports << where + QStringLiteral(": ") + e.Description;
        });
    }
    // Windows are unloaded and their deferred deletion is sent while the reporter and surface are
    // still set; both refer to this fixture and must be let go before it is destroyed.
    void TearDown() override {
        forms::UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setErrorReporter({});
        basMisc::setStatusSurface(nullptr);
    }
    // Looks the form up without creating it, so null means the menu command left no window loaded.
    frmTunedb* window() { return qobject_cast<frmTunedb*>(forms::FindByName(QStringLiteral("frmTunedb"))); }
};

// Every UPDATE of msysconf, as "config=value", in the order the server ran them.
void countUpdates(const testenv::TestDatabase& db) {
    // Needs msysconf to exist, since the trigger is created on it. A row trigger fires per updated
    // row, even when the value stays the same, but not for an UPDATE that matches no row. RETURN
    // NEW lets the update go ahead, and the serial n keeps the order.
    db.psql("CREATE TABLE upd_log(n serial, config int, nvalue int);"
            "CREATE FUNCTION log_upd() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN INSERT INTO upd_log(config, nvalue) VALUES (NEW.config, NEW.nvalue); RETURN NEW; END$$;"
            "CREATE TRIGGER log_upd BEFORE UPDATE ON msysconf FOR EACH ROW EXECUTE FUNCTION log_upd()");
}
QString updates(const testenv::TestDatabase& db) {
    // string_agg over no rows is null, so coalesce turns "no updates" into an empty string.
    return db.psql("SELECT coalesce(string_agg(config || '=' || nvalue, ',' ORDER BY n), '') FROM upd_log").trimmed();
}

} // namespace

TEST_F(Tunedb, DecliningTheTableShowsNothing) {
    testenv::Session s("tune_decline");
    ASSERT_TRUE(commands::IsBound(QStringLiteral("mnuSystemTunedb")));
    responder.answers = {ui::vbCancel};
    // The command counts as run even though the user declined, so true does not mean that a window
    // opened.
    EXPECT_TRUE(commands::Run(QStringLiteral("mnuSystemTunedb")));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].prompt,
              QStringLiteral("The MSysConf table does not exist. Do you want it to be created?"));
    EXPECT_EQ(responder.messages[0].flags, ui::vbExclamation | ui::vbOKCancel);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Corvane"));
    EXPECT_EQ(window(), nullptr);
    // The refusal must not leave the flag set for whatever is run next.
    EXPECT_EQ(basGlobal::gAbort, 0);
    // to_regclass gives null for a table that does not exist, where a plain cast would raise an
    // error.
    EXPECT_EQ(s.db.psql("SELECT to_regclass('msysconf') IS NULL").trimmed(), "t");
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_F(Tunedb, CreatedRowsShownThenEditsWrittenAtOnce) {
    testenv::Session s("tune_edit");
    responder.answers = {ui::vbOK, ui::vbOK};   // create it; the "created" box
    commands::Run(QStringLiteral("mnuSystemTunedb"));
    // The window is unloaded and opened again below, so a pointer that turns null on deletion is
    // used.
    QPointer<frmTunedb> w = window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(s.db.psql("SELECT string_agg(config || '=' || nvalue, ',' ORDER BY config) FROM msysconf").trimmed(),
              "101=0,102=10,103=100");
    // The selector shows a caption for the stored number: 0 is "No", and 1 is "Yes" further down.
    EXPECT_EQ(w->kxsLocal->Caption(), QStringLiteral("No"));
    EXPECT_EQ(w->txtDelay->text(), QStringLiteral("10"));
    EXPECT_EQ(w->txtCache->text(), QStringLiteral("100"));
    EXPECT_TRUE(testenv::executed().contains(QStringLiteral("SELECT nvalue FROM msysconf WHERE Config = 103")));
    // The first window must be really gone, so that the second command builds a new one and reads
    // the rows again.
    forms::Unload(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // opened again on the existing table: no question, and filling the boxes writes nothing
    countUpdates(s.db);
    // This update fires the new trigger too, so the log is emptied afterwards; otherwise 101=1
    // would be taken for a write by the window.
    s.db.psql("UPDATE msysconf SET nvalue = 1 WHERE config = 101; TRUNCATE upd_log");
    responder.messages.clear();
    commands::Run(QStringLiteral("mnuSystemTunedb"));
    w = window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(w->kxsLocal->Caption(), QStringLiteral("Yes"));
    // Filling the boxes changes their text as typing does, yet nothing may be written back while
    // loading.
    EXPECT_EQ(updates(s.db), "");

    // typing sends one update per change; the selector's pick sends its key
    basMisc::ClearLogView();
    w->txtDelay->clear();                       // an empty text sends nothing
    // Every key is a change of text, so the values sent are 2, 25 and 250.
    QTest::keyClicks(w->txtDelay, QStringLiteral("250"));
    // The row was set to 1 above, so the list stands at "Yes" and picking index 0 is a real
    // change; selecting the current entry again would signal nothing.
    w->kxsLocal->list()->setCurrentIndex(0);    // "No"
    EXPECT_EQ(updates(s.db), "102=2,102=25,102=250,101=0");
    EXPECT_EQ(testenv::executed(), QStringList({"UPDATE msysconf SET nvalue = '2' WHERE config = 102",
                                                "UPDATE msysconf SET nvalue = '25' WHERE config = 102",
                                                "UPDATE msysconf SET nvalue = '250' WHERE config = 102",
                                                "UPDATE msysconf SET nvalue = '0' WHERE config = 101"}))
        << "each update is logged as it is sent";
    // The SQL view holds just the latest statement, while the log keeps all four.
    EXPECT_EQ(surface.sqlView, "UPDATE msysconf SET nvalue = '0' WHERE config = 101");
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_F(Tunedb, InvalidIntegerNeverReachesTheServer) {
    testenv::Session s("tune_invalid");
    // One answer is enough here: CreateMSysConf is called directly, without the question, and the
    // OK is for its "created" box.
    responder.answers = {ui::vbOK};
    basSQL::CreateMSysConf();
    countUpdates(s.db);
    commands::Run(QStringLiteral("mnuSystemTunedb"));
    frmTunedb* w = window();
    ASSERT_NE(w, nullptr);
    // Drops the "created" box, so that the count below covers the four bad texts alone.
    responder.messages.clear();
    // A sign, a decimal point, a group separator and letters are each refused, with one box per
    // change of text.
    for (const char* text : {"-5", "1.5", "1,000", "ten"}) w->txtCache->setText(QString::fromLatin1(text));
    ASSERT_EQ(responder.messages.size(), 4u);
    for (const auto& m : responder.messages) {
        EXPECT_EQ(m.prompt, QStringLiteral("Data entered is not a valid integer!"));
        EXPECT_EQ(m.title, QStringLiteral("Error!"));
    }
    // The refused text stays in the box for the user to correct; it is not put back to the stored
    // 100.
    EXPECT_EQ(w->txtCache->text(), QStringLiteral("ten"));
    EXPECT_EQ(updates(s.db), "");
    // a value the server refuses is reported by the handler and the box keeps it
    w->txtCache->setText(QStringLiteral("99999999999"));
    // The text is all digits, so it passes the window's own check and the error comes from the
    // server, through the reporter and not a box.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral("frmTunedb, txtCache_Change: "))) << reports[0].toStdString();
    // The refused statement left the stored value as it was.
    EXPECT_EQ(s.db.psql("SELECT nvalue FROM msysconf WHERE config = 103").trimmed(), "100");
}

TEST_F(Tunedb, MissingRowLeavesItsBoxEmpty) {
    testenv::Session s("tune_missing");
    responder.answers = {ui::vbOK};
    basSQL::CreateMSysConf();
    // Only the row is removed; the table is there, so the menu command asks nothing and opens the
    // window.
    s.db.psql("DELETE FROM msysconf WHERE config = 102");
    commands::Run(QStringLiteral("mnuSystemTunedb"));
    frmTunedb* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtDelay->text(), QString());
    EXPECT_EQ(w->txtCache->text(), QStringLiteral("100"));
    // An UPDATE that matches no row succeeds in SQL, so there is no error, and the count of 2
    // below shows that no row was inserted instead.
    w->txtDelay->setText(QStringLiteral("7"));   // changes no row and reports nothing
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
    EXPECT_EQ(s.db.psql("SELECT count(*) FROM msysconf").trimmed(), "2");
}

TEST_F(Tunedb, TableOfAnotherOwnerIsNotTouchedByASuperuser) {
    testenv::Session s("tune_owner");
    const QString user = testenv::cluster().user;
    // a plain user's table in the superuser's path, with a trigger of its own
    s.db.psql("GRANT CREATE ON SCHEMA public TO " + user + "; SET ROLE " + user +
              "; CREATE TABLE msysconf(config int, nvalue int); INSERT INTO msysconf VALUES (102, 1)");
    // Answers the notice itself; no question about creating the table is expected, as one exists.
    responder.answers = {ui::vbOK};
    commands::Run(QStringLiteral("mnuSystemTunedb"));
    EXPECT_EQ(window(), nullptr);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].prompt,
              QStringLiteral("The MSysConf table belongs to another user; it is left unchanged."));
    EXPECT_EQ(basGlobal::gAbort, 0);
    // The row still holds the 1 its owner inserted.
    EXPECT_EQ(s.db.psql("SELECT nvalue FROM msysconf").trimmed(), "1");
}
