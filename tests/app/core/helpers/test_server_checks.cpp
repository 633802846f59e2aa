// Server version, driver options and superuser checks on the real server and driver.
#include "AppSession.h"
#include "platform/ui/Dialogs.h"
#include <QFile>
#include <QTextStream>

using namespace basMisc;
using testenv::executed;


namespace {
// Tests that need a logged-on session use this fixture. ReleaseNumber and DriverOptionWarnings
// work on plain values, so their tests use TEST and need no connection.
struct ServerChecks : testenv::SessionTest {};

// Both texts are compared whole, so a change of wording or punctuation in the warnings must be
// made here too.
const QString ReadOnlyWarning = "This datasource is currently Read Only. Any attempts to modify the database will fail.";
const QString ProtocolWarning = "This datasource is not configured to use the PostgreSQL v6.4 communications protocol. "
                                "Performance and functionality may be impaired.";

// A datasource of the test's odbc.ini with extra driver options.
void addDatasourceWith(const QString& dsn, const QString& database, const QString& options) {
    const auto& c = testenv::cluster();
    QFile f(testenv::odbcIniPath());
    // A failed assertion returns from this helper only; the calling test carries on without the
    // new datasource.
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Declared after the file, so it is destroyed first and flushes its buffer while the file is
    // still open.
    QTextStream s(&f);
    s << "[" << dsn << "]\nDriver=PostgreSQL\nServername=" << c.host << "\nPort=" << c.port << "\nDatabase=" << database
      << "\n" << options << "\n\n";
}
} // namespace

TEST(ServerVersion, ReleaseNumberOfVersionTexts) {
    struct Case { const char* text; double number; bool accepted; };
    // Only the first two parts of a version count: 7.1.3 gives 7.1 and the second dot ends the
    // number. A text with no number in the expected place gives 0.0, which also falls below the
    // limit of 7.
    const Case cases[] = {
        {"PostgreSQL 7.1.3 on i686-pc-linux-gnu, compiled by GCC 2.96", 7.1, true},
        {"PostgreSQL 7.0.3 on i686-pc-linux-gnu, compiled by gcc 2.95.2", 7.0, true},
        {"PostgreSQL 7.0 on i686", 7.0, true},
        {"PostgreSQL 6.5.3 on i686-pc-linux-gnu, compiled by gcc egcs-2.91.66", 6.5, false},
        {"PostgreSQL 10.5 on x86_64-pc-linux-gnu", 10.5, true},
        {"PostgreSQL 15.18 (Debian 15.18-0+deb12u1) on x86_64-pc-linux-gnu", 15.18, true},
        {"EnterpriseDB 9.6.2 on x86_64", 0.0, false},   // character 11 is "B": no number there
        {"Foo       12.1 on bar", 12.1, true},          // whatever stands from character 11 decides
        {"PostgreSQL", 0.0, false},
        {"", 0.0, false},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ReleaseNumber(c.text), c.number) << c.text;
        EXPECT_EQ(ReleaseNumber(c.text) >= 7, c.accepted) << c.text;
    }
}

TEST_F(ServerChecks, VersionOfTheRealServerAndOfNoConnection) {
    testenv::TestDatabase db("srvver");
    testenv::logOn(db);
    // 0 means the version is accepted and 1 that it is refused.
    EXPECT_EQ(Chk_ServerVersion(), 0);
    const QStringList log = testenv::logTexts();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0], "Executing: SELECT version()");
    // This ties the test to a server of major version 15; another major version fails here even
    // though the check accepts it.
    EXPECT_TRUE(log[1].startsWith("Database: PostgreSQL 15")) << log[1].toStdString();

    // a broken connection counts as too old, without an error report
    basGlobal::gConnection.Close();
    EXPECT_EQ(Chk_ServerVersion(), 1);
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(ServerChecks, DriverOptionsReadByKeyIgnoringCase) {
    testenv::TestDatabase db("drvopt");
    // psqlODBC completes the string with mixed-case keys (ReadOnly=0;Protocol=7.4)
    testenv::logOn(db);
    const QString completed = basGlobal::gConnection.ConnectionString();
    // With keys in capitals, a case-sensitive lookup would pass as well, and the test would prove
    // nothing about ignoring case.
    EXPECT_FALSE(completed.contains("READONLY=0")) << "the driver wrote capitals after all";
    Chk_DriverOptions();
    EXPECT_TRUE(responder.messages.empty()) << responder.prompts().join("\n").toStdString() << "\n"
                                            << ado::maskConnectionString(completed).toStdString();

    // a read-only datasource: the warning, and the session stands
    addDatasourceWith(db.name + "_ro", db.name, "ReadOnly=1");
    basGlobal::gConnection.Close();
    basGlobal::gConnection = ado::Connection();
    basGlobal::gConnection.Open(db.connectString().replace("DSN=" + db.name, "DSN=" + db.name + "_ro"));
    Chk_DriverOptions();
    // The earlier call left no message, so the single one here comes from the read-only datasource
    // and also shows that no protocol warning was added.
    ASSERT_EQ(responder.messages.size(), 1u) << ado::maskConnectionString(basGlobal::gConnection.ConnectionString()).toStdString();
    EXPECT_EQ(responder.messages[0].prompt, ReadOnlyWarning);
    EXPECT_EQ(responder.messages[0].icon(), ui::vbExclamation);
    EXPECT_EQ(responder.messages[0].buttons(), ui::vbOKOnly);
    EXPECT_EQ(responder.messages[0].title, "Warning");
    EXPECT_TRUE(basGlobal::gConnection.IsOpen());
}

TEST(DriverOptions, WarningsDueForTheValues) {
    // the driver reports protocol 7.4 whatever the datasource holds, so older ones are cases here
    struct Case { const char* readOnly; const char* protocol; QStringList warnings; };
    // An empty value warns for either option. Protocols 6.4 and 7.4 pass, with or without a suffix
    // as in 7.4-1, while 6.3 and 6.2 warn.
    const Case cases[] = {
        {"0", "7.4", {}},
        {"0", "7.4-1", {}},
        {"0", "6.4", {}},
        {"1", "6.4", {ReadOnlyWarning}},
        {"", "6.4", {ReadOnlyWarning}},
        {"0", "6.3", {ProtocolWarning}},
        {"0", "", {ProtocolWarning}},
        {"1", "6.2", {ReadOnlyWarning, ProtocolWarning}},
    };
    // List equality includes order, so with both warnings due the read-only one must come first.
    for (const auto& c : cases) EXPECT_EQ(DriverOptionWarnings(c.readOnly, c.protocol), c.warnings) << c.readOnly << " " << c.protocol;
}

TEST_F(ServerChecks, SuperUserAskedOncePerLogon) {
    testenv::TestDatabase db("superuser");
    testenv::logOn(db);
    const QString su = testenv::cluster().su;
    EXPECT_TRUE(SuperUser());
    EXPECT_TRUE(SuperUser());
    // Two calls but one statement: the second answer comes from the remembered result.
    ASSERT_EQ(executed(), QStringList{"SELECT usesuper FROM pg_user WHERE usename = '" + su + "'"});

    // the next logon, as the plain user, asks again
    testenv::logOn(db, false);
    EXPECT_FALSE(SuperUser());
    EXPECT_FALSE(SuperUser());
    // One statement per logon makes two. A false answer is remembered like a true one, so "not
    // asked yet" must stay distinct from "not a superuser".
    EXPECT_EQ(executed().size(), 2);

    // no such user: reported, false, and the next call asks again; the name is a literal
    ResetSuperUser();
    // If the quotes were not doubled, the condition would become usename = 'nobody' OR usesuper OR
    // usename = '' and would match a superuser's row.
    basGlobal::gUsername = "nobody' OR usesuper OR usename = '";
    EXPECT_FALSE(SuperUser());
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].prompt.endsWith("Function: basMisc, SuperUser"));
    EXPECT_FALSE(SuperUser());
    // Two earlier statements plus one for each of the two failed calls make four, so a failed
    // lookup is not remembered.
    EXPECT_EQ(executed().size(), 4);
    EXPECT_EQ(executed().last(), "SELECT usesuper FROM pg_user WHERE usename = 'nobody'' OR usesuper OR usename = '''");
}
