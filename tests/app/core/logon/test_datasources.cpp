// Datasources: the new-datasource dialog writes a PostgreSQL datasource that logs on, and refuses unsafe, taken or unusable definitions without touching odbc.ini.
#include "Datasources.h"
#include "LogonFixture.h"
#include "frmNewDSN.h"
#include "frmODBCLogon.h"
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <unistd.h>

using namespace logontest;

namespace {
// setText replaces whatever a field held, so an empty string leaves it empty, and the 5432 that
// Form_Load puts into the port is gone as well.
void fill(frmNewDSN& d, const QString& name, const QString& server, const QString& database, const QString& port) {
    d.txtName->setText(name);
    d.txtServer->setText(server);
    d.txtDatabase->setText(database);
    d.txtPort->setText(port);
}
} // namespace

// Follows one datasource all the way: the dialog writes it, the logon form behind it selects it,
// and activating that form opens a session through it. Each stage uses what the one before left,
// so the first failure in the output is the one to look at.
TEST_F(LogonTest, NewDatasourceFromTheDialogIsSelectedAndLogsOn) {
    testenv::TestDatabase db(QStringLiteral("newdsn"));
    const QString name = QStringLiteral("AAA new dsn %1").arg(::getpid());   // sorts first
    frmODBCLogon logon;
    // The words are datasource, user and password in that order; the empty first word names no
    // datasource, which leaves the choice to the one created below.
    logon.Form_Load(QStringList{QString(), pg().su, pg().suPassword});
    logon.txtUID->setText(pg().su);
    logon.txtPWD->setText(pg().suPassword);

    frmNewDSN dlg(&logon);
    dlg.Form_Load();
    EXPECT_EQ(dlg.txtPort->text(), QStringLiteral("5432"));
    fill(dlg, name, pg().host, db.name, QString::number(pg().port));
    // The argument picks the file: 0 writes to the user's odbc.ini, while 1, used in the system
    // datasource test, writes to the one under ODBCSYSINI.
    dlg.cmdCreate_Click(0);
    EXPECT_TRUE(answers.messages.empty()) << answers.prompts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(logon.cboDSNList->currentText(), name);

    const QString ini = QString::fromUtf8(odbcIni());
    EXPECT_TRUE(ini.contains(QStringLiteral("[") + name + QStringLiteral("]")));
    for (const char* line : {"ReadOnly", "Protocol", "ShowOidColumn", "FakeOidIndex", "RowVersioning", "Servername", "Database"})
        EXPECT_TRUE(ini.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(basMisc::DSNExists(name));

    logon.Form_Activate();   // active again with all three fields: logs on by itself
    // Asserted, not just expected, because the checks below query the open session.
    ASSERT_TRUE(logon.loggedOn());
    EXPECT_EQ(currentDatabase(), db.name);
    EXPECT_EQ(basGlobal::gDatasource, name);
    EXPECT_EQ(basGlobal::gConnection.ConnectionValue(QStringLiteral("READONLY")), QStringLiteral("0"));
    // the server and port of the session's datasource, as the database browser reads them
    EXPECT_EQ(basMisc::DSNServer(), pg().host);
    EXPECT_EQ(basMisc::DSNPort(), QString::number(pg().port));
    EXPECT_TRUE(reports.empty());
}

// Sends one incomplete definition after another through the dialog. Each has to end in a single
// message, a dialog that is not accepted and an odbc.ini with the same bytes as before.
TEST_F(LogonTest, NewDatasourceRefusesIncompleteInput) {
    frmODBCLogon logon;
    logon.Form_Load(QStringList{});
    struct Case {
        QString name, server, database, port, message;
    };
    // The process id keeps the name apart from those of other runs, so no row can be refused
    // because its name is taken.
    const QString ok = QStringLiteral("ok_name_%1").arg(::getpid());
    // Each row has one bad field and valid text in the others, so the message can only come from
    // that field. The port is tried empty, with a letter (54a), with a group separator (5,432) and
    // with a fraction (54.3); a lenient number parser could take the last three for 54, 5432 and
    // 54.
    const std::vector<Case> cases = {
        {QString(), QStringLiteral("h"), QStringLiteral("d"), QStringLiteral("5432"), QStringLiteral("You must specify a name for the datasource!")},
        {ok, QString(), QStringLiteral("d"), QStringLiteral("5432"), QStringLiteral("You must specify a server!")},
        {ok, QStringLiteral("h"), QString(), QStringLiteral("5432"), QStringLiteral("You must specify a database!")},
        {ok, QStringLiteral("h"), QStringLiteral("d"), QString(), QStringLiteral("You must specify an integer value for the port!")},
        {ok, QStringLiteral("h"), QStringLiteral("d"), QStringLiteral("54a"), QStringLiteral("You must specify an integer value for the port!")},
        {ok, QStringLiteral("h"), QStringLiteral("d"), QStringLiteral("5,432"), QStringLiteral("You must specify an integer value for the port!")},
        {ok, QStringLiteral("h"), QStringLiteral("d"), QStringLiteral("54.3"), QStringLiteral("You must specify an integer value for the port!")},
    };
    // Taken once ahead of the loop: a row that wrote anything would still show in the comparison
    // after the last one.
    const QByteArray before = odbcIni();
    for (const Case& c : cases) {
        answers.messages.clear();
        // A new dialog for each row, so that neither its result nor its fields carry over from the
        // row before.
        frmNewDSN dlg(&logon);
        fill(dlg, c.name, c.server, c.database, c.port);
        dlg.cmdCreate_Click(0);
        // The lines below index messages[0], so an empty list has to end the test here.
        ASSERT_EQ(answers.messages.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(answers.messages[0].prompt, c.message);
        EXPECT_EQ(answers.messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(answers.messages[0].icon(), ui::vbExclamation);
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(odbcIni(), before);
}

// Covers two kinds of refusal: text that would change the structure of odbc.ini, and names already
// in use. Both are tried through the dialog and then on CreateDatasource directly, with the file
// compared after each round.
TEST_F(LogonTest, NewDatasourceRefusesInjectionAndTakenNames) {
    testenv::TestDatabase db(QStringLiteral("inject"));
    {
        // The inner block closes the file, which flushes the entry to disk before the logon form
        // and the dialog read it.
        QFile f(testenv::odbcIniPath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("[sqlite_taken]\nDriver=SQLite3\nDatabase=/tmp/none.db\n\n");
    }
    frmODBCLogon logon;
    logon.Form_Load(QStringList{});
    const QString host = pg().host, port = QString::number(pg().port);
    struct Case {
        QString name, server, database, message;
    };
    // One message stands for the whole group, also for " padded", which holds none of the
    // characters it lists but is refused for its leading blank.
    const QString unsafe = QStringLiteral("The datasource settings may not contain line breaks, control characters, or any of the characters [ ] = ;");
    const QString taken = QStringLiteral("A DSN with this name already exists!");
    // The first row shows what is at stake: written as a section header, its name would close the
    // bracket after x and go on with a line Driver=evil] of its own. The server and database rows
    // do the same with a UID setting, one through a line break and one through a semicolon. The
    // last two rows are well formed and fail only because the name exists in another case.
    const std::vector<Case> cases = {
        {QStringLiteral("x]\nDriver=evil"), host, db.name, unsafe},
        {QStringLiteral("a;b"), host, db.name, unsafe},
        {QStringLiteral("a=b"), host, db.name, unsafe},
        {QStringLiteral("[x"), host, db.name, unsafe},
        {QStringLiteral("tab\there"), host, db.name, unsafe},
        {QStringLiteral(" padded"), host, db.name, unsafe},
        {QStringLiteral("fine"), host + QStringLiteral("\nUID=evil"), db.name, unsafe},
        {QStringLiteral("fine"), host, db.name + QStringLiteral(";UID=evil"), unsafe},
        // the driver manager treats names that differ in case as one: never overwrite
        {db.dsn().toUpper(), host, db.name, taken},
        {QStringLiteral("SQLITE_TAKEN"), host, db.name, taken},   // taken by another driver
    };
    const QByteArray before = odbcIni();
    for (const Case& c : cases) {
        answers.messages.clear();
        frmNewDSN dlg(&logon);
        fill(dlg, c.name, c.server, c.database, port);
        dlg.cmdCreate_Click(0);
        ASSERT_EQ(answers.messages.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(answers.messages[0].prompt, c.message) << c.name.toStdString();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(odbcIni(), before);
    // the layer below refuses on its own, whoever calls it
    EXPECT_THROW(basMisc::CreateDatasource(false, QStringLiteral("x]\nDriver=evil"), host, port, db.name), platform::Error);
    // The second call passes valid text, so here the refusal comes from the name lookup, not from
    // the character check that the first call meets.
    EXPECT_THROW(basMisc::CreateDatasource(false, db.dsn().toUpper(), host, port, db.name), platform::Error);
    EXPECT_EQ(odbcIni(), before);
    EXPECT_TRUE(reports.empty());
}

TEST_F(LogonTest, NewDatasourceFailsWhenTheDriverIsNotRegistered) {
    // a system configuration of the test's own in which no "PostgreSQL" driver is registered
    QTemporaryDir sys;
    {
        // Only "PostgreSQL Unicode" is registered, and its library does not exist, so there is no
        // entry that a new datasource could use.
        QFile f(QDir(sys.path()).filePath(QStringLiteral("odbcinst.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[PostgreSQL Unicode]\nDriver=/nonexistent/psqlodbcw.so\n\n");
    }
    const QByteArray previous = qgetenv("ODBCSYSINI");
    // Set before the forms are made, so that the lookups they do already see this configuration.
    qputenv("ODBCSYSINI", sys.path().toLocal8Bit());
    frmODBCLogon logon;
    logon.Form_Load(QStringList{});
    frmNewDSN dlg(&logon);
    // The four values are well formed and the name is new, so the input checks pass and the
    // failure has to come from the creation itself.
    fill(dlg, QStringLiteral("nodriver_%1").arg(::getpid()), QStringLiteral("localhost"), QStringLiteral("x"), QStringLiteral("5432"));
    const QByteArray before = odbcIni();
    dlg.cmdCreate_Click(0);
    // Put back before the first assertion, since a failed ASSERT leaves the function and later
    // tests in this process would inherit the temporary directory.
    qputenv("ODBCSYSINI", previous);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].prompt, QStringLiteral("DSN creation failed - please check the options entered and try again."));
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(odbcIni(), before);
}

TEST_F(LogonTest, ServerAndPortLookupsWithoutKeysAreEmpty) {
    EXPECT_TRUE(basMisc::DSNServer().isEmpty());   // no session: nothing to read, nothing reported
    EXPECT_TRUE(basMisc::DSNPort().isEmpty());
    EXPECT_TRUE(reports.empty());
}

// The counterpart of the first test for the system file: the datasource has to appear in the
// odbc.ini under ODBCSYSINI, leave the user's file as it was, and still log on.
TEST_F(LogonTest, SystemDatasourceGoesToTheSystemFile) {
    testenv::TestDatabase db(QStringLiteral("sysdsn"));
    // a system configuration of the test's own, with the run's driver registration
    QTemporaryDir sys;
    // Without the driver registration in the new directory there would be no PostgreSQL entry to
    // create the datasource with.
    ASSERT_TRUE(QFile::copy(QDir(pg().odbcSysIni).filePath(QStringLiteral("odbcinst.ini")),
                            QDir(sys.path()).filePath(QStringLiteral("odbcinst.ini"))));
    {
        QFile empty(QDir(sys.path()).filePath(QStringLiteral("odbc.ini")));   // as the system's own exists
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    const QByteArray previous = qgetenv("ODBCSYSINI");
    qputenv("ODBCSYSINI", sys.path().toLocal8Bit());
    const QString name = QStringLiteral("sys_%1").arg(::getpid());
    frmODBCLogon logon;
    // User and password are filled in now because the activation at the end logs on only with all
    // the fields present.
    logon.Form_Load(QStringList{QString(), pg().su, pg().suPassword});
    frmNewDSN dlg(&logon);
    fill(dlg, name, pg().host, db.name, QString::number(pg().port));
    // The user's file is read just before the click, so the comparison below shows that argument 1
    // kept away from it.
    const QByteArray userFile = odbcIni();
    dlg.cmdCreate_Click(1);
    EXPECT_TRUE(answers.messages.empty()) << answers.prompts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(logon.cboDSNList->currentText(), name);
    EXPECT_EQ(odbcIni(), userFile);
    QFile f(QDir(sys.path()).filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(("[" + name + "]").toUtf8()));
    // ODBCSYSINI still has to point at the temporary directory here, because the new datasource is
    // defined nowhere else; that is why it is restored only after the logon.
    logon.Form_Activate();
    EXPECT_TRUE(logon.loggedOn());
    qputenv("ODBCSYSINI", previous);
}

namespace {
// A system configuration of the test's own: the driver entries given and three datasources of
// entries "PostgreSQL ANSI", "Site Driver" and "Other Driver". The driver manager keeps what it
// read of odbcinst.ini for the process, so each test sets one configuration only.
struct DriverEntries : LogonTest {
    // Full paths of the two psqlODBC libraries, found in SetUp; the tests put them into the driver
    // entries they register.
    QString unicodeLib, ansiLib;
    QTemporaryDir sys;
    // Read when the fixture object is constructed, before configure changes the variable, so it
    // holds the value of the run.
    QByteArray previous = qgetenv("ODBCSYSINI");
    // A pointer because the database is made late in SetUp: a run that skips for want of the ANSI
    // library never creates one.
    std::unique_ptr<testenv::TestDatabase> db;
    void SetUp() override {
        LogonTest::SetUp();
        QFile run(QDir(pg().odbcSysIni).filePath(QStringLiteral("odbcinst.ini")));
        ASSERT_TRUE(run.open(QIODevice::ReadOnly));
        // Takes the path after "Driver=", which is 7 characters long: Driver=/usr/lib/psqlodbcw.so
        // gives /usr/lib/psqlodbcw.so. If several lines match, the last one counts.
        for (const QByteArray& line : run.readAll().split('\n'))
            if (line.startsWith("Driver=") && line.contains("psqlodbcw")) unicodeLib = QString::fromUtf8(line.mid(7));
        ASSERT_FALSE(unicodeLib.isEmpty());
        // replace changes the string in place, so it works on a copy and unicodeLib keeps its
        // path. With the path above the result is /usr/lib/psqlodbca.so.
        ansiLib = QString(unicodeLib).replace(QStringLiteral("psqlodbcw"), QStringLiteral("psqlodbca"));
        // The skip returns from SetUp, and the test body does not run.
        if (!QFile::exists(ansiLib)) GTEST_SKIP() << "no ANSI library beside " << unicodeLib.toStdString();
        db = std::make_unique<testenv::TestDatabase>(QStringLiteral("entries"));
    }
    // GoogleTest calls this after a skipped or failed SetUp too; db is then still null, and reset
    // does nothing.
    void TearDown() override {
        qputenv("ODBCSYSINI", previous);
        db.reset();
        LogonTest::TearDown();
    }
    // Writes both files into the temporary directory and only then points ODBCSYSINI at it. Call
    // it before anything that asks the driver manager for drivers or datasources.
    void configure(const QString& drivers) {
        // The three datasources share these settings, so they differ only in the driver entry they
        // name, and that alone decides which are listed.
        const QString server = QStringLiteral("Servername=%1\nPort=%2\nDatabase=%3\n\n").arg(pg().host).arg(pg().port).arg(db->name);
        const QDir dir(sys.path());
        for (const auto& [file, text] : {std::pair{QStringLiteral("odbcinst.ini"), drivers},
                                         std::pair{QStringLiteral("odbc.ini"), QStringLiteral("[deb_ansi]\nDriver=PostgreSQL ANSI\n") + server +
                                                                                   QStringLiteral("[site_named]\nDriver=Site Driver\n") + server +
                                                                                   QStringLiteral("[other_kind]\nDriver=Other Driver\n") + server}}) {
            QFile f(dir.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        }
        qputenv("ODBCSYSINI", dir.path().toLocal8Bit());
    }
};
} // namespace

// A stock Debian system registers psqlODBC only as "PostgreSQL Unicode" and "PostgreSQL ANSI":
// their datasources are listed, and New writes a datasource of the Unicode entry that logs on.
TEST_F(DriverEntries, DebiansTwoEntriesOnly) {
    // ANSI stands first in the file on purpose of the check below: taking the first usable entry
    // would give "PostgreSQL ANSI", not the Unicode one.
    configure(QStringLiteral("[PostgreSQL ANSI]\nDriver=%1\n\n[PostgreSQL Unicode]\nDriver=%2\n\n").arg(ansiLib, unicodeLib));
    EXPECT_EQ(basMisc::PostgreSQLDriverEntry(), "PostgreSQL Unicode");
    frmODBCLogon logon;
    logon.Form_Load(QStringList{QString(), pg().su, pg().suPassword});
    EXPECT_GE(logon.cboDSNList->findText("deb_ansi"), 0);
    EXPECT_EQ(logon.cboDSNList->findText("site_named"), -1) << "its entry is not registered";
    const QString name = QStringLiteral("deb_new_%1").arg(::getpid());
    frmNewDSN dlg(&logon);
    fill(dlg, name, pg().host, db->name, QString::number(pg().port));
    dlg.cmdCreate_Click(0);
    EXPECT_TRUE(answers.messages.empty()) << answers.prompts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(logon.cboDSNList->currentText(), name);
    const QString ini = QString::fromUtf8(odbcIni());
    const qsizetype at = ini.indexOf(QStringLiteral("[") + name + QStringLiteral("]"));
    // indexOf gives -1 for a missing section, and mid(-1) would then search the whole file.
    ASSERT_GE(at, 0);
    // The text starts at the new section's own bracket, so the first "\n[" is the next section's
    // header. Cutting there keeps a Driver line of another datasource from satisfying the check.
    EXPECT_TRUE(ini.mid(at).section(QStringLiteral("\n["), 0, 0).contains(QStringLiteral("Driver=PostgreSQL Unicode")))
        << ini.mid(at).toStdString();
    logon.Form_Activate();
    EXPECT_TRUE(logon.loggedOn());
    EXPECT_EQ(currentDatabase(), db->name);
}

// A site's own name for the driver counts by its library; an entry of another library does not,
// whatever its name; with only the ANSI library registered, that entry is the one New takes.
TEST_F(DriverEntries, AnEntryOfAnyNameByItsLibrary) {
    // Neither entry has one of the driver's usual names: the first points at the real ANSI
    // library, the second at a path that merely has psql in it.
    configure(QStringLiteral("[Site Driver]\nDriver=%1\n\n[Other Driver]\nDriver=/usr/lib/libpsql-like.so\n\n").arg(ansiLib));
    EXPECT_EQ(basMisc::PostgreSQLDriverEntry(), "Site Driver");
    frmODBCLogon logon;
    logon.Form_Load(QStringList{});
    EXPECT_GE(logon.cboDSNList->findText("site_named"), 0);
    // No entry called "PostgreSQL ANSI" is registered in this test, so the name in the datasource
    // is enough here; "Site Driver" in the test above, also unregistered, was not.
    EXPECT_GE(logon.cboDSNList->findText("deb_ansi"), 0) << "named as the driver is";
    EXPECT_EQ(logon.cboDSNList->findText("other_kind"), -1);
}
