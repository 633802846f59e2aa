// The password change checks its input in order, sets the new password on the server without logging it, and the new password logs on afterwards.
#include "LogonFixture.h"
#include "PasswordVerifier.h"
#include "SaslPrep.h"
#include "Status.h"
#include "frmPassword.h"
#include <QLineEdit>
#include <QTemporaryDir>
#include <unistd.h>

using namespace logontest;
using basGlobal::gConnection;

namespace {
// Drives the password window through its OK handler, then tests the verifier and SASLprep
// functions by themselves. The window tests log on first, fill the three fields with this helper
// and call cmdOK_Click. What the user would see ends up in answers.messages, errors end up in
// reports, and the session's own copy of the password is basGlobal::gPassword. Tests that change a
// password create a login role of their own, so the account the other tests share keeps its
// password.
void type(frmPassword& w, const QString& current, const QString& fresh, const QString& confirm) {
    w.txtCurrent->setText(current);
    w.txtNew->setText(fresh);
    w.txtConfirm->setText(confirm);
}
} // namespace

TEST_F(LogonTest, PasswordChecksRunInOrder) {
    testenv::TestDatabase db(QStringLiteral("pwcheck"));
    basMisc::Logon(db.dsn(), pg().user, pg().userPassword);
    const QString cur = pg().userPassword;
    // The message is the one expected when OK is pressed with these three field values.
    struct Case {
        QString current, fresh, confirm, message;
    };
    // Rows are built so that an earlier check hides a later one. The first row has a wrong current
    // password and also a confirmation that differs, and only the first fault may be named. The
    // second flips the case of the current password, which needs at least one letter in it to make
    // a difference. "abcde" matches its confirmation but has five characters; "abc def" has seven,
    // so only the blank can stop it.
    const std::vector<Case> cases = {
        {cur + QStringLiteral("x"), QStringLiteral("abcdefg"), QStringLiteral("other"), QStringLiteral("Incorrect Password!")},
        {cur.toUpper() == cur ? cur.toLower() : cur.toUpper(), QStringLiteral("abcdefg"), QStringLiteral("abcdefg"), QStringLiteral("Incorrect Password!")},
        {cur, QStringLiteral("abcdefg"), QStringLiteral("abcdefh"), QStringLiteral("Passwords do not match!")},
        {cur, QStringLiteral("abcde"), QStringLiteral("abcde"), QStringLiteral("Password must be at least 6 characters long!")},
        {cur, QStringLiteral("abc def"), QStringLiteral("abc def"), QStringLiteral("Illegal characters in password!")},
    };
    for (const Case& c : cases) {
        answers.messages.clear();
        frmPassword w;
        type(w, c.current, c.fresh, c.confirm);
        w.cmdOK_Click();
        // Exactly one message shows that the first failed check ends the handler. The assertion
        // also guards the index used below.
        ASSERT_EQ(answers.messages.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(answers.messages[0].prompt, c.message);
        EXPECT_EQ(answers.messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(answers.messages[0].icon(), ui::vbExclamation);
    }
    // A refused input must leave the session's password alone, and it is answered with a message
    // rather than an error report.
    EXPECT_EQ(basGlobal::gPassword, cur);
    EXPECT_TRUE(reports.empty());
}

TEST_F(LogonTest, PasswordChangeRoundTrip) {
    testenv::TestDatabase db(QStringLiteral("pwchange"));
    // Roles belong to the whole server, not to one database, so the process id keeps parallel runs
    // apart and the role has to be dropped explicitly.
    const QString role = QStringLiteral("pw_%1").arg(::getpid());
    db.psql(QStringLiteral("DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN PASSWORD 'Start#123';").arg(role));
    QTemporaryDir logs;
    // Logging is on before the logon and the change, since with it off the later searches for the
    // password would pass merely because nothing was logged.
    basGlobal::gLogging = true;
    basGlobal::gLogFile = logs.filePath(QStringLiteral("corvane.log"));
    basMisc::Logon(db.dsn(), role, QStringLiteral("Start#123"));

    // quotes and a backslash are safe in the escaped literal; exactly six characters pass
    for (const QString& fresh : {QStringLiteral("O'Re\"i\\lly"), QStringLiteral("6chars")}) {
        answers.messages.clear();
        frmPassword w;
        // Each pass types the password left by the one before: Start#123 becomes the quoted one,
        // and that becomes 6chars. This works only if the handler updates gPassword.
        type(w, basGlobal::gPassword, fresh, fresh);
        w.cmdOK_Click();
        EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports[0].error.Description.toStdString());
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0].prompt, QStringLiteral("Password successfully changed!"));
        EXPECT_EQ(answers.messages[0].title, QStringLiteral("Success!!"));
        EXPECT_EQ(answers.messages[0].icon(), ui::vbInformation);
        EXPECT_EQ(basGlobal::gPassword, fresh);
        // The connection string holds a second copy of the password. Reading it back through the
        // parser shows that the quotes and the backslash survive the way it is stored there.
        EXPECT_EQ(ado::connectionStringValue(basGlobal::gConnectString, QStringLiteral("PWD")), fresh);

        // the server keeps a verifier, and the new password logs on
        EXPECT_TRUE(db.psql(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = '%1'").arg(role)).startsWith(QStringLiteral("SCRAM-SHA-256$")));
        basMisc::Logon(db.dsn(), role, fresh);
        EXPECT_EQ(currentDatabase(), db.name);
        EXPECT_FALSE(basMisc::LogViewText().contains(fresh));
        // The statement must stay out of the log as a whole, because even without the plain
        // password it would carry the verifier.
        EXPECT_FALSE(basMisc::LogViewText().contains(QStringLiteral("ALTER USER")));
        QFile f(basGlobal::gLogFile);
        if (f.open(QIODevice::ReadOnly)) EXPECT_FALSE(f.readAll().contains(fresh.toUtf8()));
    }
    // Logon reports a refusal by throwing, so the line after it runs only if the old password was
    // accepted. The error number tells a refused password from other failures, such as a lost
    // connection.
    try {
        basMisc::Logon(db.dsn(), role, QStringLiteral("Start#123"));
        ADD_FAILURE() << "the old password still logs on";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Number, platform::err::AuthenticationFailed);
    }
    // The flag is global and would otherwise stay on for the tests that follow.
    basGlobal::gLogging = false;
    db.psql(QStringLiteral("DROP ROLE %1;").arg(role));
}

TEST_F(LogonTest, PasswordRefusedByTheServerIsReported) {
    testenv::TestDatabase db(QStringLiteral("pwrefused"));
    const QString role = QStringLiteral("pwr_%1").arg(::getpid());
    db.psql(QStringLiteral("DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN PASSWORD 'Start#123';").arg(role));
    basMisc::Logon(db.dsn(), role, QStringLiteral("Start#123"));
    // The rename leaves the open session connected, while the input still passes all local checks.
    // The failure therefore comes from the server and takes the error path instead of the message
    // path.
    db.psql(QStringLiteral("ALTER ROLE %1 RENAME TO %1_gone;").arg(role));   // the session user is no longer there
    frmPassword w;
    type(w, QStringLiteral("Start#123"), QStringLiteral("abcdefg"), QStringLiteral("abcdefg"));
    w.cmdOK_Click();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].where, QStringLiteral("frmPassword, cmdOK_Click"));
    EXPECT_TRUE(answers.messages.empty());
    // The session keeps the old password because the server did not accept the new one; gPassword
    // may change only after the statement has succeeded.
    EXPECT_EQ(basGlobal::gPassword, QStringLiteral("Start#123"));
    basGlobal::gConnection.Close();
    db.psql(QStringLiteral("DROP ROLE %1_gone;").arg(role));
}

TEST(ScramVerifier, MatchesTheServersForm) {
    // With salt and iteration count passed in, the result is fixed and can be compared as a whole.
    // Its parts are the mechanism, the count, the salt, the stored key and the server key, the
    // last three in base64.
    const QString v = basMisc::ScramVerifier(QStringLiteral("pencil"), QByteArray::fromBase64("W22ZaJ0SNY7soEsUEjb6gQ=="), 4096);
    // the password and salt of RFC 7677, keys worked out independently
    EXPECT_EQ(v, QStringLiteral("SCRAM-SHA-256$4096:W22ZaJ0SNY7soEsUEjb6gQ==$WG5d8oPm3OtcPnkdi4Uo7BkeZkBFzpcXkuLmtbsT4qY=:wfPLwcE6nTWhTAmQ7tl2KeoiWGPlZqQxSrmfPwDl2dU="));
    // any password gets a verifier; an equivalent form by SASLprep gets the same one
    const QByteArray salt = QByteArray::fromBase64("W22ZaJ0SNY7soEsUEjb6gQ==");
    // No salt is given here, so only the part up to the default count of 4096 is compared.
    EXPECT_TRUE(basMisc::ScramVerifier(QStringLiteral("naïve1")).startsWith(QStringLiteral("SCRAM-SHA-256$4096:")));
    // The soft hyphen disappears and U+2168 becomes IX, so both sides hash pencilIX. They must
    // share one salt, as the salt is part of the verifier.
    EXPECT_EQ(basMisc::ScramVerifier(QStringLiteral("pen\u00ADcil\u2168"), salt), basMisc::ScramVerifier(QStringLiteral("pencilIX"), salt));
}

TEST(SaslPrep, MapsNormalisesAndProhibitsAsTheServerDoes) {
    struct Case {
        QString in;
        // An empty optional means that SaslPrep refuses the input.
        std::optional<QString> out;
    };
    // Some rows work as pairs. The control character passes alone as pure ASCII but is refused
    // after a non-ASCII letter. A digit between two right-to-left letters is accepted, while the
    // same digit at the end is not. The last row has 800 characters of two UTF-8 bytes each, 1600
    // bytes in all.
    const std::vector<Case> cases = {
        {QStringLiteral("I\u00ADX"), QStringLiteral("IX")},          // soft hyphen mapped to nothing
        {QStringLiteral("\u00AA"), QStringLiteral("a")},             // compatibility form
        {QStringLiteral("\u2168"), QStringLiteral("IX")},
        {QStringLiteral("\uFF30\u00E4ss"), QStringLiteral("P\u00E4ss")},  // full width letter
        {QStringLiteral("a\u00A0b\u3000c"), QStringLiteral("a b c")},   // non-ASCII spaces become blanks
        {QStringLiteral("a\u0308x"), QStringLiteral("\u00E4x")},      // composed
        {QStringLiteral("\u0007"), QStringLiteral("\u0007")},       // pure ASCII is left alone
        {QStringLiteral("p\u00E4\u0007"), std::nullopt},            // a control character
        {QStringLiteral("p\u00E4\uE000"), std::nullopt},            // private use
        {QStringLiteral("p\u00E4\u0221"), std::nullopt},            // unassigned in Unicode 3.2
        {QStringLiteral("\u0627\u0031"), std::nullopt},             // right-to-left text ending left-to-right
        {QStringLiteral("\u0627b\u0628"), std::nullopt},            // right-to-left mixed with left-to-right
        {QStringLiteral("\u0627\u0031\u0628"), QStringLiteral("\u0627\u0031\u0628")},
        {QStringLiteral("\u00AD\u034F"), std::nullopt},             // nothing left
        {QString(400, QChar(0x00E9)) + QString(400, QChar(0x00E9)), std::nullopt},   // over 1024 bytes
    };
    for (const Case& c : cases) {
        const auto got = basMisc::SaslPrep(c.in);
        EXPECT_EQ(got.has_value(), c.out.has_value()) << c.in.toStdString();
        // Values are compared only when both exist; a difference in refusal was already recorded
        // by the check above.
        if (got && c.out) {
            EXPECT_EQ(*got, *c.out) << c.in.toStdString();
        }
    }
}

// The verifier is what the server derives and the client library logs on with: passwords that
// SASLprep changes, and passwords that fail it (their raw bytes count), log on after the change.
TEST_F(LogonTest, NonAsciiPasswordChangeSendsTheVerifierAndLogsOn) {
    testenv::TestDatabase db(QStringLiteral("pwutf"));
    const QString role = QStringLiteral("pwu_%1").arg(::getpid());
    db.psql(QStringLiteral("DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN PASSWORD 'Start#123';").arg(role));
    // Drops the role even when an assertion leaves the test early. It is declared after db, so it
    // is destroyed first and its reference is still valid then.
    struct Roles {
        const testenv::TestDatabase& db;
        QString name;
        ~Roles() { db.psql(QStringLiteral("DROP ROLE IF EXISTS %1;").arg(name), true); }
    } cleanup{db, role};
    basMisc::Logon(db.dsn(), role, QStringLiteral("Start#123"));
    struct Case {
        QString fresh, logon;   // the typed password, and another form that logs on too
    };
    const std::vector<Case> cases = {
        {QStringLiteral("\uFF30\u00E4ss\u00ADw\u00F6rd\uFF19"), QStringLiteral("P\u00E4ssw\u00F6rd9")},
        {QStringLiteral("na\u0308ive-\u2168"), QStringLiteral("n\u00E4ive-IX")},
        {QStringLiteral("pr\u00EFv\uE000te!"), QString()},   // fails SASLprep: the raw bytes
        {QStringLiteral("\u05D0bcdef\u05D1"), QString()},     // a bidi error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fresh.toStdString());
        // The statement is examined directly, before the window is used, to show that the verifier
        // is computed on the client and the typed password is not sent in it.
        const QString statement = frmPassword::PasswordStatement(role, c.fresh);
        EXPECT_TRUE(statement.contains(QStringLiteral("'SCRAM-SHA-256$4096:"))) << statement.toStdString();
        EXPECT_FALSE(statement.contains(c.fresh));
        answers.messages.clear();
        frmPassword w;
        type(w, basGlobal::gPassword, c.fresh, c.fresh);
        w.cmdOK_Click();
        // The streamed text is evaluated only when the assertion fails, and then reports has a
        // first element.
        ASSERT_TRUE(reports.empty()) << reports[0].error.Description.toStdString();
        ASSERT_EQ(answers.prompts(), QStringList{QStringLiteral("Password successfully changed!")});
        if (!c.logon.isEmpty()) {
            EXPECT_NO_THROW(basMisc::Logon(db.dsn(), role, c.logon));
        }
        // This must hold for the loop to go on: the next pass changes the password over this
        // session and types gPassword as the current one.
        ASSERT_NO_THROW(basMisc::Logon(db.dsn(), role, c.fresh));
    }
    // The session ends before cleanup drops the role and db goes out of scope.
    gConnection.Close();
}
