// The logon dialog opens the one session from the command line, the saved values or the user, and refuses or reports failed logons.
#include "LogonFixture.h"
#include "ServerChecks.h"
#include "SqlText.h"
#include "frmODBCLogon.h"
#include "utilities/KxUtils.h"
#include <QComboBox>
#include <QLineEdit>
#include <unistd.h>

using namespace logontest;
using basGlobal::gConnection;

namespace {
// Reads one saved setting; the fallback "(none)" tells a value that was never written from one
// saved as an empty string.
QString reg(const QString& name) {
    return KxUtils::instance().RegRead(KxUtils::HKEY_CURRENT_USER, QStringLiteral("Software\\Corvane"), name, QStringLiteral("(none)"));
}
} // namespace

// Goes the whole way from the program's command line to an open session, then checks each place
// that keeps a trace of it: the globals, the status panels and the saved settings.
TEST_F(LogonTest, CommandLineOfThreeWordsLogsOnAtOnce) {
    testenv::TestDatabase db(QStringLiteral("cmdline"));
    // The datasource is given in upper case to show that it is matched without regard to case, and
    // that gDatasource and the saved value take the listed spelling.
    basGlobal::gCommandLine = QStringList{db.dsn().toUpper(), pg().su, pg().suPassword};
    ASSERT_TRUE(basMisc::ShowLogon(nullptr));   // the real modal show: logs on when activated

    EXPECT_TRUE(answers.messages.empty()) << answers.prompts().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(gConnection.IsOpen());
    EXPECT_EQ(currentDatabase(), db.name);
    EXPECT_EQ(basGlobal::gDatasource, db.dsn());
    EXPECT_EQ(basGlobal::gUsername, pg().su);
    EXPECT_EQ(basGlobal::gPassword, pg().suPassword);
    EXPECT_EQ(basGlobal::gServerProfile.major, 15);
    EXPECT_EQ(basGlobal::gServerProfile.lastSystemOid, 16383u);
    EXPECT_EQ(panels.panels.value(1), QStringLiteral("Ready"));
    EXPECT_EQ(panels.panels.value(3), QStringLiteral("Connected to: ") + db.dsn());
    EXPECT_EQ(panels.panels.value(4), QStringLiteral("Username: ") + pg().su);
    EXPECT_EQ(reg(QStringLiteral("DataSource")), db.dsn());
    EXPECT_EQ(reg(QStringLiteral("Username")), pg().su);
    // Only datasource and user are saved; the fallback here shows that no password was written.
    EXPECT_EQ(reg(QStringLiteral("Password")), QStringLiteral("(none)"));

    // a later dialog (a database switch) takes datasource and user again, but not the password
    frmODBCLogon again;
    again.Form_Load();
    EXPECT_EQ(again.cboDSNList->currentText(), db.dsn());
    EXPECT_EQ(again.txtUID->text(), pg().su);
    EXPECT_TRUE(again.txtPWD->text().isEmpty());
}

// Form_Load is given zero to four words and has to sort them into datasource, user and password,
// filling in saved or listed values where a word is missing.
TEST_F(LogonTest, CommandLineWordsFillTheFields) {
    testenv::TestDatabase a(QStringLiteral("words_a")), b(QStringLiteral("words_b"));
    // Only the user is saved, so a row without a user word shows this name, while one without a
    // usable datasource falls back to the list.
    KxUtils::instance().RegWrite(KxUtils::HKEY_CURRENT_USER, QStringLiteral("Software\\Corvane"), QStringLiteral("Username"),
                                 KxUtils::ValString, QStringLiteral("saved_user"));
    struct Case {
        QStringList words;
        QString dsn, uid, pwd;
    };
    // An empty dsn means that the first listed datasource is expected. A missing user word and an
    // empty one differ: the first row has none and takes saved_user, while the last has an empty
    // one and leaves the field blank, its third word becoming the password.
    const std::vector<Case> cases = {
        {{}, QString(), QStringLiteral("saved_user"), QString()},   // no saved datasource: the first listed
        {{b.dsn().toUpper()}, b.dsn(), QStringLiteral("saved_user"), QString()},
        {{b.dsn(), QStringLiteral("someone")}, b.dsn(), QStringLiteral("someone"), QString()},
        {{QStringLiteral("no_such_dsn"), QStringLiteral("u"), QStringLiteral("p")}, QString(), QStringLiteral("u"), QStringLiteral("p")},
        // two blanks between datasource and user: an empty user word, the user lands in the password
        {{a.dsn(), QString(), pg().su, pg().suPassword}, a.dsn(), QString(), pg().su},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that the true checked below comes from this Form_Load and not
        // from an earlier one.
        basGlobal::gCmdLinePwdUsed = false;
        frmODBCLogon dlg;
        dlg.Form_Load(c.words);
        // A second form reads the list by itself, so the expected first item does not come from
        // the dialog under test.
        frmODBCLogon listing;
        listing.GetDSNsAndDrivers();
        const QString wantDsn = c.dsn.isEmpty() ? listing.cboDSNList->itemText(0) : c.dsn;
        EXPECT_EQ(dlg.cboDSNList->currentText(), wantDsn) << c.words.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(dlg.txtUID->text(), c.uid);
        EXPECT_EQ(dlg.txtPWD->text(), c.pwd);
        EXPECT_TRUE(basGlobal::gCmdLinePwdUsed);
        // The row with user u and password p is left out: with no field missing, activation would
        // go on to a real logon attempt.
        if (c.uid.isEmpty() || c.pwd.isEmpty()) {
            dlg.Form_Activate();   // something missing: no logon by itself
            EXPECT_FALSE(gConnection.IsOpen());
        }
    }
    EXPECT_TRUE(reports.empty());
}

// Puts foreign, blank and differently cased names into odbc.ini and checks what the list keeps,
// and in which order.
TEST_F(LogonTest, ListHoldsOnlyPostgreSQLDatasourcesSorted) {
    testenv::TestDatabase db(QStringLiteral("list"));
    testenv::addDatasource(QStringLiteral("AAA_first_%1").arg(::getpid()), db.name);
    {
        QFile f(testenv::odbcIniPath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        // The second section names the PostgreSQL driver, so only its name of three blanks can
        // keep it out of the list; the first is out for its driver.
        f.write("[aaa_other_driver]\nDriver=SQLite3\nDatabase=/tmp/x.db\n\n[   ]\nDriver=PostgreSQL\n\n");
    }
    frmODBCLogon dlg;
    dlg.Form_Load(QStringList{});
    QStringList items;
    for (int i = 0; i < dlg.cboDSNList->count(); ++i) items << dlg.cboDSNList->itemText(i);
    EXPECT_FALSE(items.contains(QStringLiteral("aaa_other_driver")));
    EXPECT_FALSE(items.contains(QStringLiteral("   ")));
    EXPECT_TRUE(items.contains(db.dsn()));
    QStringList sorted = items;
    // Case is ignored, so b comes before C although C has the lower character code. The stable
    // sort keeps names that compare equal in the order listed, so such a pair is not taken for an
    // error.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(items, sorted);
    EXPECT_EQ(dlg.cboDSNList->currentIndex(), 0);
}

TEST_F(LogonTest, WrongPasswordIsRefusedAndEndsThePreviousSession) {
    testenv::TestDatabase db(QStringLiteral("wrongpw"));
    // Opens a session first, so that the closed connection after the refusal shows the old one
    // ended, not that there never was one.
    basMisc::Logon(db.dsn(), pg().su, pg().suPassword);
    ASSERT_TRUE(gConnection.IsOpen());

    frmODBCLogon dlg;
    dlg.Form_Load(QStringList{db.dsn(), pg().su, QStringLiteral("not the password")});
    dlg.Form_Activate();
    EXPECT_FALSE(dlg.loggedOn());
    EXPECT_FALSE(gConnection.IsOpen());
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].prompt, QStringLiteral("Incorrect Password - Connection to datasource: ") + db.dsn() + QStringLiteral(" failed!"));
    EXPECT_EQ(answers.messages[0].icon(), ui::vbCritical);
    EXPECT_EQ(answers.messages[0].title, QStringLiteral("Connection Error"));
    EXPECT_EQ(panels.panels.value(1), QStringLiteral("Not connected."));
    // The refused password is selected, so the user's next keystroke replaces it.
    EXPECT_EQ(dlg.txtPWD->selectedText(), QStringLiteral("not the password"));
    EXPECT_TRUE(reports.empty());
    // the last successful session still stands in the globals
    EXPECT_EQ(basGlobal::gPassword, pg().suPassword);
    // The connect string already holds the refused attempt while gPassword still has the last good
    // one; after a failed logon the two do not belong together.
    EXPECT_TRUE(basGlobal::gConnectString.contains(QStringLiteral("not the password")));

    // the user types the right one
    dlg.txtPWD->setText(pg().suPassword);
    dlg.cmdOK_Click();
    EXPECT_TRUE(dlg.loggedOn());
    EXPECT_TRUE(gConnection.IsOpen());
}

// A failure other than a wrong password takes another path: it goes to the error reporter, with no
// message box of the dialog's own.
TEST_F(LogonTest, UnreachableDatasourceIsReportedAndTheDialogStays) {
    const QString dsn = QStringLiteral("t_missingdb_%1").arg(::getpid());
    // Server, user and password are right and only the database is missing, so the error has to be
    // told apart from a refused password.
    testenv::addDatasource(dsn, QStringLiteral("no_such_database_%1").arg(::getpid()));
    frmODBCLogon dlg;
    dlg.Form_Load(QStringList{dsn, pg().su, pg().suPassword});
    // Were the name not listed, the dialog would fall back to its first item and the test would
    // try another datasource.
    ASSERT_EQ(dlg.cboDSNList->currentText(), dsn);
    dlg.Form_Activate();
    EXPECT_FALSE(dlg.loggedOn());
    EXPECT_FALSE(gConnection.IsOpen());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].where, QStringLiteral("frmODBCLogon, cmdOK_Click"));
    EXPECT_NE(reports[0].error.Number, platform::err::AuthenticationFailed);
    EXPECT_TRUE(answers.messages.empty());
    // The password stays in the field, so the user can pick another datasource and try again.
    EXPECT_EQ(dlg.txtPWD->text(), pg().suPassword);

    // a name the driver manager does not know, and no datasource at all, fail the same way
    for (const QString& name : {QStringLiteral("no_such_dsn_%1").arg(::getpid()), QString()}) {
        try {
            basMisc::Logon(name, pg().su, pg().suPassword);
            // Reached only if Logon did not throw, which is a failure in itself.
            ADD_FAILURE() << "logged on to " << name.toStdString();
        } catch (const platform::Error& e) {
            EXPECT_NE(e.Number, platform::err::AuthenticationFailed) << e.Description.toStdString();
        }
        EXPECT_FALSE(gConnection.IsOpen());
    }
}

TEST_F(LogonTest, PlainUserLogsOn) {
    testenv::TestDatabase db(QStringLiteral("plain"));
    // The superuser logs on first so that SuperUser has a true answer to remember; the last line
    // of the test shows that the next session does not get it.
    basMisc::Logon(db.dsn(), pg().su, pg().suPassword);
    EXPECT_TRUE(basMisc::SuperUser());
    frmODBCLogon dlg;
    dlg.Form_Load(QStringList{db.dsn(), pg().user, pg().userPassword});
    dlg.Form_Activate();
    ASSERT_TRUE(dlg.loggedOn());
    EXPECT_EQ(basGlobal::gUsername, pg().user);
    ado::Recordset rs;
    // Asks the server itself who is logged on, independent of the globals and of SuperUser.
    rs.Open(QStringLiteral("SELECT current_user, usesuper FROM pg_user WHERE usename = current_user"), gConnection);
    EXPECT_EQ(rs.Fields(0).Text(), pg().user);
    EXPECT_FALSE(rs.Fields(1).Value().toBool());
    // the remembered answer belonged to the previous session
    EXPECT_FALSE(basMisc::SuperUser());
}

TEST_F(LogonTest, PasswordWithSeparatorsCannotChangeTheConnectString) {
    testenv::TestDatabase db(QStringLiteral("semi"));
    const QString role = QStringLiteral("semi_%1").arg(::getpid());
    // Written plainly into the connect string, this would end the password at pa and go on with
    // DSN=x as a setting of its own; the two checks of gConnectString below look for exactly that.
    const QString password = QStringLiteral("pa;DSN=x;ss}{w");
    // The password is repeated inside the SQL text, so a change to it has to be made in both
    // places. It holds no single quote, which would end the literal.
    db.psql(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'pa;DSN=x;ss}{w';").arg(role));
    frmODBCLogon dlg;
    dlg.Form_Load(QStringList{db.dsn(), role, password});
    dlg.Form_Activate();
    EXPECT_TRUE(dlg.loggedOn());
    EXPECT_EQ(currentDatabase(), db.name);
    EXPECT_EQ(ado::connectionStringValue(basGlobal::gConnectString, QStringLiteral("PWD")), password);
    EXPECT_EQ(ado::connectionStringValue(basGlobal::gConnectString, QStringLiteral("DSN")), db.dsn());
    gConnection.Close();
    db.psql(QStringLiteral("DROP ROLE %1;").arg(role));
}

// The driver decodes %xx and + in a value that is not braced: every password must reach the
// server exactly as typed, and user names with the string's own characters too.
TEST_F(LogonTest, PasswordsAndUserNamesReachTheServerAsTyped) {
    testenv::TestDatabase db(QStringLiteral("pwenc"));
    const QString pid = QString::number(::getpid());
    struct Case {
        QString user, password;
    };
    // A plain + would decode to a blank and x%41y to xAy, while %zz is no valid escape. {whole}
    // looks like a value that is already braced, and the others put a semicolon or a lone brace
    // into the user name, the password or both.
    const std::vector<Case> cases = {
        {QStringLiteral("plus_") + pid, QStringLiteral("a+b+c1")},
        {QStringLiteral("pct_") + pid, QStringLiteral("x%41y")},
        {QStringLiteral("badpct_") + pid, QStringLiteral("x%zz%")},
        {QStringLiteral("{brace_") + pid + QStringLiteral("}"), QStringLiteral("{whole}")},
        {QStringLiteral("se;mi_") + pid, QStringLiteral("p;w=1")},
        {QStringLiteral("op{en_") + pid, QStringLiteral("}x{")},
        {QStringLiteral("clo}se_") + pid, QStringLiteral("%2B+")},
    };
    // The roles go whatever an assertion below leaves behind (the cluster is shared).
    struct Roles {
        const testenv::TestDatabase& db;
        // Filled before each CREATE ROLE, so a role is on the list even if the test ends right
        // after creating it; IF EXISTS covers one that was never made.
        QStringList names;
        // roles is declared after db and so destroyed before it: the reference is still valid and
        // the test's database is still there for psql.
        ~Roles() {
            for (const QString& n : names) db.psql(QStringLiteral("DROP ROLE IF EXISTS %1;").arg(basMisc::QuoteIdent(n)), true);
        }
    } roles{db, {}};
    for (const Case& c : cases) {
        roles.names << c.user;
        db.psql(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2;").arg(basMisc::QuoteIdent(c.user), basMisc::QuoteLiteral(c.password)));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE((c.user + QLatin1Char(' ') + c.password).toStdString());
        try {
            basMisc::Logon(db.dsn(), c.user, c.password);
        } catch (const platform::Error& e) {
            // Recorded as a failure and followed by continue, so one bad password does not hide
            // the result for the others.
            ADD_FAILURE() << e.Description.toStdString();
            continue;
        }
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT current_user, current_database()"), gConnection);
        EXPECT_EQ(rs.Fields(0).Text(), c.user);
        EXPECT_EQ(rs.Fields(1).Text(), db.name);
        EXPECT_EQ(ado::connectionStringValue(basGlobal::gConnectString, QStringLiteral("PWD")), c.password);
        // the driver's completed string encodes the password its own way
        EXPECT_EQ(gConnection.ConnectionValue(QStringLiteral("PWD")), c.password);
        // the list selectors open connections of their own with the session's string
        ado::Connection other;
        // Proves that gConnectString is complete by itself: a connection that knows nothing of the
        // session logs on with it, special characters included.
        EXPECT_NO_THROW(other.Open(basGlobal::gConnectString));
        if (other.IsOpen()) other.Close();
        gConnection.Close();
    }
}

// Cancelling asks for the end of the program and must not save what was typed into the dialog.
TEST_F(LogonTest, CancelEndsTheProcessAndKeepsTheSavedValues) {
    testenv::TestDatabase db(QStringLiteral("cancel"));
    // This logon leaves the datasource and user that the last two checks expect to find saved.
    basMisc::Logon(db.dsn(), pg().su, pg().suPassword);
    frmODBCLogon dlg;
    dlg.Form_Load(QStringList{});
    // Differs from the saved user, so a Cancel that stored the fields would show up below.
    dlg.txtUID->setText(QStringLiteral("someone_else"));
    dlg.cmdCancel_Click();
    // The fixture counts the request and the process keeps running, so the state after Cancel can
    // be checked.
    EXPECT_EQ(endRequests, 1);
    EXPECT_EQ(basGlobal::gAbort, -1);
    EXPECT_FALSE(dlg.loggedOn());
    EXPECT_EQ(reg(QStringLiteral("Username")), pg().su);
    EXPECT_EQ(reg(QStringLiteral("DataSource")), db.dsn());
}
