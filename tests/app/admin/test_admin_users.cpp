// Users are created, changed and dropped on the server as the editors show them, passwords never in the clear and always able to log on.
#include "AdminFixture.h"
#include "ServerChecks.h"
#include "UserStatements.h"
#include "controls/grid/DataGrid.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmAddUser.h"
#include "frmModifyUser.h"
#include "frmUsers.h"
#include "platform/forms/Forms.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using admintest::Admin;
using testenv::logTexts;

namespace {
// Only the release number is set, so a test can ask for the SQL of any server major without
// connecting to one.
ServerProfile profile(int major) {
    ServerProfile p;
    p.major = major;
    p.minor = 0;
    return p;
}
} // namespace

TEST(UserStatements, ForEachServer) {
    // The members run name, password, createDbKey, superuserKey, group and expiry. The empty
    // password leaves out the WITH PASSWORD clause, "1" turns into CREATEDB and the empty
    // superuser key into NOCREATEUSER.
    users::NewUser u{"Al\"ice", "", "1", "", "staff", QDate(2027, 3, 4)};
    EXPECT_EQ(users::CreateStatement(u, profile(7)),
              " CREATE USER \"Al\"\"ice\" CREATEDB NOCREATEUSER IN GROUP \"staff\" VALID UNTIL '2027-03-04 01:00:00'");
    // a rights selector with nothing chosen grants nothing
    u.createDbKey = "";
    // Release 7 spells this right CREATEUSER or NOCREATEUSER, while 15 spells it SUPERUSER.
    u.superuserKey = "1";
    u.group.clear();
    EXPECT_EQ(users::CreateStatement(u, profile(15)), " CREATE USER \"Al\"\"ice\" NOCREATEDB SUPERUSER VALID UNTIL '2027-03-04 01:00:00'");
    u.password = "x'y";
    // Only the start of the verifier can be compared, because its salt is random and the rest
    // differs on each call. For release 7 the password goes out as a plain literal with its quote
    // doubled.
    EXPECT_TRUE(users::CreateStatement(u, profile(15)).contains(" WITH PASSWORD 'SCRAM-SHA-256$4096:"));
    EXPECT_TRUE(users::CreateStatement(u, profile(7)).contains(" WITH PASSWORD 'x''y'"));
    EXPECT_TRUE(users::CreatePreview(u, profile(15)).contains("\r\n  WITH PASSWORD \"******** \"\r\n"));
    EXPECT_FALSE(users::CreatePreview(u, profile(15)).contains("x'y"));

    const QStringList words = users::LegacyKeyWords();
    // Without a password or a date the flag decides: false adds no VALID UNTIL clause, so a stored
    // expiry stays, and true writes 'infinity'.
    EXPECT_EQ(users::AlterStatement("bob", "", std::nullopt, false, profile(15), words), " ALTER USER bob");
    EXPECT_EQ(users::AlterStatement("bob", "", std::nullopt, true, profile(15), words), " ALTER USER bob VALID UNTIL 'infinity'");
    EXPECT_EQ(users::AlterStatement("user", "", QDate(2027, 3, 4), false, profile(15), words),
              " ALTER USER \"user\" VALID UNTIL '2027-03-04 01:00:00'");
    // 7.x reads the month first, with the locale's separator
    EXPECT_EQ(users::AlterStatement("bob", "", QDate(2027, 3, 4), false, profile(7), words),
              " ALTER USER bob VALID UNTIL '03/04/2027 01:00:00'");
    for (const char* plain : {"bob", "_x9", "window"}) EXPECT_TRUE(users::PlainName(plain, words)) << plain;
    for (const char* quoted : {"Bob", "9x", "a b", "select", "x\"y", "public", "none"}) EXPECT_FALSE(users::PlainName(quoted, words)) << quoted;
    // The word list passed in decides, not one built into PlainName: "window" passes with the
    // legacy words above and fails once a list names it.
    EXPECT_FALSE(users::PlainName("window", {"window"}));
}

TEST_F(Admin, CreatedUsersLogOnWithTheirPasswords) {
    const QString group = makeRole("staff", "NOLOGIN");
    // Each password holds characters that are special somewhere on the way: the quote and
    // backslash in SQL literals, the semicolon, braces and double quotes in connection strings,
    // and the last one needs the same encoding on both sides.
    const QStringList passwords{"it's", "back\\slash", "semi;colon {brace} \"quote\"", "Grüße"};
    for (int i = 0; i < passwords.size(); ++i) {
        // The name has a space and capitals, so it works only where it is quoted. role() must
        // return the same name for the same text, since the membership check after the loop builds
        // the first one again.
        const QString name = admintest::role(QStringLiteral("New User%1").arg(i));
        roles << name;
        basMisc::ClearLogView();
        auto* w = new frmAddUser;
        w->txtUser[0]->setText(name);
        w->txtUser[1]->setText(passwords[i]);
        // The preview is checked after the password is typed and before it is confirmed, as it
        // follows the fields at each change.
        EXPECT_FALSE(surface.sql.contains(passwords[i]));
        EXPECT_TRUE(surface.sql.contains("WITH PASSWORD \"******** \""));
        w->txtUser[2]->setText(passwords[i]);
        w->kxsUser[0]->setText("1");
        // Just the first user joins the group, so the other passes cover creation without one.
        if (i == 0) w->kxsUser[2]->setText(group);
        w->cmdCreate_Click();
        EXPECT_TRUE(logsOn(name, passwords[i])) << passwords[i].toStdString();
        // The refused log-on gives the one before it its meaning: a server that asked for no
        // password would let both through.
        EXPECT_FALSE(logsOn(name, "wrong"));
        for (const QString& line : logTexts()) EXPECT_FALSE(line.contains(passwords[i])) << line.toStdString();
        // Key "1" in the first selector gives the true, the untouched superuser selector the
        // false, and the date is the window's default expiry of 90 days from today.
        EXPECT_EQ(psql(QStringLiteral("SELECT rolcreatedb || '|' || rolsuper || '|' || rolvaliduntil::date FROM pg_roles WHERE rolname = '%1'")
                           .arg(name)),
                  QStringLiteral("true|false|%1").arg(QDate::currentDate().addDays(90).toString(Qt::ISODate)));
    }
    EXPECT_EQ(psql(QStringLiteral("SELECT pg_has_role('%1', '%2', 'MEMBER')").arg(admintest::role("New User0"), group)), "t");
    EXPECT_EQ(psql("SELECT count(*) FROM corvane_rev_log"), "0") << "user changes stay out of the revision log";
    // the users window was opened and shows them
    auto* list = qobject_cast<frmUsers*>(forms::FindByName("frmUsers"));
    ASSERT_NE(list, nullptr);
    // The four users made above are the minimum; other roles of the cluster may be listed too.
    EXPECT_GE(list->grid()->RowCount(), 4);
}

TEST_F(Admin, AddUserRefusesBadInput) {
    auto* w = new frmAddUser;
    w->txtUser[0]->setText(testenv::cluster().su);
    w->txtUser[2]->setText("only the confirmation");
    // Both the name and the confirmation are wrong here, yet one prompt is expected: the password
    // check comes first and ends the attempt. The name is refused only at the second click.
    w->cmdCreate_Click();
    w->txtUser[2]->clear();
    w->cmdCreate_Click();
    EXPECT_EQ(answers.prompts(), (QStringList{"The passwords entered do not match!", "The username entered already exists!"}));
    // a name that differs only in letter case is another name
    const QString name = testenv::cluster().su.toUpper() + QString::number(QCoreApplication::applicationPid());
    roles << name;
    w->txtUser[0]->setText(name);
    // The same window is used again after two refusals, so a refusal must leave it open and
    // working.
    w->cmdCreate_Click();
    EXPECT_EQ(psql(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = '%1' AND rolvaliduntil IS NOT NULL").arg(name)), "1");
}

TEST_F(Admin, ModifyChangesPasswordAndExpiryOnly) {
    const QString name = makeRole("modified", "LOGIN PASSWORD 'old'");
    const QString other = makeRole("other", "LOGIN VALID UNTIL '2030-01-02'");
    // a day-first locale: the date still lands where it was picked
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // If day and month were swapped under this locale, 4 March 2027 would be stored as 2027-04-03,
    // which the last date check would show. The default locale holds for the whole process, so it
    // is set back at the end.
    auto* w = forms::DefaultInstance<frmModifyUser>();
    QString user = name;
    w->ModifyUser(user);
    EXPECT_EQ(w->windowTitle(), "Modify User - " + name);
    EXPECT_TRUE(w->txtPassword[0]->text().isEmpty()) << "the stored hash is never read";
    EXPECT_FALSE(w->chkExpires->isChecked());
    // Apply without an expiry sets none
    w->txtPassword[0]->setText("new 'one'\\");
    w->txtPassword[1]->setText("new 'one'\\");
    EXPECT_TRUE(surface.sql.contains("WITH PASSWORD \"********\""));
    w->cmdApply_Click();
    EXPECT_TRUE(logsOn(name, "new 'one'\\"));
    EXPECT_FALSE(logsOn(name, "old"));
    EXPECT_EQ(psql(QStringLiteral("SELECT rolvaliduntil IS NULL FROM pg_roles WHERE rolname = '%1'").arg(name)), "t");

    w = forms::DefaultInstance<frmModifyUser>();
    user = other;
    w->ModifyUser(user);
    EXPECT_TRUE(w->chkExpires->isChecked());
    EXPECT_EQ(w->calUser->selectedDate(), QDate(2030, 1, 2));
    // This date is picked but not applied. Had the failed fill below kept the old name, Apply
    // would write it to that role, and the check for 2030-01-02 would fail.
    w->calUser->setSelectedDate(QDate(2027, 3, 4));
    // a failed fill leaves the window applying to nobody, not to the user shown before
    user = "no such user";
    w->ModifyUser(user);
    EXPECT_TRUE(w->szUsername.isEmpty());
    EXPECT_FALSE(w->cmdApply->isEnabled());
    // Calling the handler directly gets past the disabled button, so the handler itself must also
    // do nothing when no user is loaded.
    w->cmdApply_Click();
    EXPECT_EQ(psql(QStringLiteral("SELECT rolvaliduntil::date FROM pg_roles WHERE rolname = '%1'").arg(other)), "2030-01-02");
    user = other;
    w->ModifyUser(user);
    w->calUser->setSelectedDate(QDate(2027, 3, 4));
    w->cmdApply_Click();
    EXPECT_EQ(psql(QStringLiteral("SELECT to_char(rolvaliduntil, 'YYYY-MM-DD') FROM pg_roles WHERE rolname = '%1'").arg(other)),
              "2027-03-04");
    // On a string list, contains compares whole entries, so the prompt must equal this text
    // exactly. It comes from applying a date with the password left empty, which still changes the
    // expiry.
    EXPECT_TRUE(answers.prompts().contains("The password was not changed because it cannnot be set to a null value."));
    QLocale::setDefault(QLocale::c());
}

// Names the server reserves (its own key word list, whatever release) reach exactly that role.
TEST_F(Admin, ModifyUserReachesRolesNamedLikeKeyWords) {
    for (const QString word : {"window", "fetch", "lateral", "variadic", "returning", "current_date", "user", "admin"}) {
        SCOPED_TRACE(word.toStdString());
        roles << word;
        // These names are fixed, without a suffix for the run, so a role left from an earlier run
        // is dropped first. Roles belong to the whole cluster, so any database will do for this.
        testenv::psql("postgres", QStringLiteral("DROP ROLE IF EXISTS \"%1\"; CREATE ROLE \"%1\" LOGIN").arg(word));
        auto* w = forms::DefaultInstance<frmModifyUser>();
        QString user = word;
        w->ModifyUser(user);
        w->txtPassword[0]->setText("pw " + word);
        w->txtPassword[1]->setText("pw " + word);
        w->cmdApply_Click();
        // The password contains the word, so this log-on succeeds only if the statement reached
        // this very role.
        EXPECT_TRUE(logsOn(word, "pw " + word));
        EXPECT_EQ(answers.prompts().filter("Error").size(), 0) << answers.prompts().join("\n").toStdString();
    }
}

TEST_F(Admin, UsersWindowDropsTheSelectedUserAfterAskingByName) {
    const QString name = makeRole("drop\"me");
    auto* w = forms::DefaultInstance<frmUsers>();
    // Grid rows count from 1 and list items from 0, hence the i - 1 and row - 1. Row 0 means the
    // name was not found.
    int row = 0;
    for (int i = 1; i <= w->grid()->RowCount(); ++i)
        if (w->grid()->list()->topLevelItem(i - 1)->text(0) == name) row = i;
    ASSERT_GT(row, 0);
    w->grid()->lvData_ItemClick(w->grid()->list()->topLevelItem(row - 1));
    // a double click opens the modify window for that row's user
    w->grid()->lvData_DblClick();
    auto* modify = qobject_cast<frmModifyUser*>(forms::FindByName("frmModifyUser"));
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(modify->szUsername, name);
    forms::Unload(modify);
    answers.answers = {ui::vbNo};
    w->cmdDrop_Click();
    EXPECT_EQ(answers.messages.back().prompt, "Are you sure you wish to delete user '" + name + "'?");
    EXPECT_EQ(answers.messages.back().title, "Confirm User Delete");
    EXPECT_EQ(psql(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = '%1'").arg(QString(name).replace("'", "''"))), "1");
    // The selection must outlast the earlier No, since the user is not clicked again before this
    // second attempt.
    answers.answers = {ui::vbYes};
    w->cmdDrop_Click();
    EXPECT_EQ(psql(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = '%1'").arg(name)), "0");
    // The quote inside the name is doubled and the process id ends it: with id 4711 the role
    // drop"me_4711 is dropped as "drop""me_4711".
    EXPECT_EQ(surface.sql, "DROP USER " + QString("\"drop\"\"me_%1\"").arg(QCoreApplication::applicationPid()));
    // after the refresh the first row is both selected and current
    EXPECT_EQ(w->grid()->CurrentRow(), 1);
    // The recordset and the list keep separate positions, and both must stand on the same user, or
    // a later action could take a different one from the row shown.
    EXPECT_EQ(w->recordset().Fields("user_name").Text(), w->grid()->list()->topLevelItem(0)->text(0));
    forms::Unload(w);
}

TEST_F(Admin, PlainUserIsRefusedByTheServerAndByTheWindow) {
    // the list as the server refuses it to a user without the right to read it
    psql("REVOKE SELECT ON corvane_users FROM PUBLIC");
    testenv::logOn(db(), false);
    auto* w = forms::DefaultInstance<frmUsers>();
    EXPECT_TRUE(w->Denied());
    EXPECT_EQ(answers.prompts(), QStringList{"Access Denied!"});
    EXPECT_EQ(answers.messages.back().title, ui::ProgramTitle);
    forms::Unload(w);
    // No event loop runs in the test, so pending deferred deletes are carried out by hand before
    // DefaultInstance is asked for a window again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    psql("GRANT SELECT ON corvane_users TO PUBLIC");
    w = forms::DefaultInstance<frmUsers>();
    EXPECT_FALSE(w->Denied());
    // Reading the list is allowed now, so this refusal comes from the window's own check of the
    // user's rights, before the add window opens.
    w->cmdCreate_Click();
    EXPECT_EQ(answers.prompts().last(), "You do not have sufficient authorisation to modify user accounts!");
    EXPECT_EQ(forms::FindByName("frmAddUser"), nullptr);
    forms::Unload(w);
}
