// Grants and revokes reach the server as the privileges window previews them, with only the privileges each class has.
#include "AdminFixture.h"
#include "PrivilegeStatements.h"
#include "frmPrivileges.h"
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

using admintest::Admin;
using namespace privileges;

namespace {
// Only the version is set; the other fields keep the defaults of ServerProfile.
ServerProfile profile(int major, int minor) {
    ServerProfile p;
    p.major = major;
    p.minor = minor;
    return p;
}

// Classes sit in a tree and grantees in a plain list, hence two overloads. Neither reports a name
// it cannot find.
void tick(QTreeWidget* list, const QString& name) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name) list->topLevelItem(i)->setCheckState(0, Qt::Checked);
}
void tick(QListWidget* list, const QString& name) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == name) list->item(i)->setCheckState(Qt::Checked);
}
} // namespace

// Runs without a session: Statements gets the server's version as an argument, so old and modern
// servers can be compared without having either.
TEST(PrivilegeStatements, BuiltForEachServer) {
    // The quote in "t\"1" and the two schemas show whether names are quoted and qualified; the
    // sequence shows whether privileges are filtered by class.
    const QList<ClassRef> mixed{{"t\"1", "Table", "public"}, {"s", "Sequence", "app"}};
    const QStringList grantees{UserGrantee("al\"ice"), GroupGrantee("staff")};
    struct Case {
        ServerProfile p;
        bool grant;
        QStringList words;
        QStringList expected;
    } cases[] = {
        // 7.x: the classes together, RULE sent, bare names
        {profile(7, 1), true, {"SELECT", "RULE"},
         {"GRANT SELECT ON \"t\"\"1\", \"s\" TO \"al\"\"ice\"", "GRANT RULE ON \"t\"\"1\", \"s\" TO \"al\"\"ice\"",
          "GRANT SELECT ON \"t\"\"1\", \"s\" TO GROUP \"staff\"", "GRANT RULE ON \"t\"\"1\", \"s\" TO GROUP \"staff\""}},
        // modern: qualified names, no RULE, a sequence only where it has the privilege
        {profile(15, 4), false, {"SELECT", "INSERT", "RULE"},
         {"REVOKE SELECT ON \"public\".\"t\"\"1\", \"app\".\"s\" FROM \"al\"\"ice\"",
          "REVOKE INSERT ON \"public\".\"t\"\"1\" FROM \"al\"\"ice\"",
          "REVOKE SELECT ON \"public\".\"t\"\"1\", \"app\".\"s\" FROM GROUP \"staff\"",
          "REVOKE INSERT ON \"public\".\"t\"\"1\" FROM GROUP \"staff\""}},
        {profile(15, 4), true, {"ALL"},
         {"GRANT ALL ON \"public\".\"t\"\"1\", \"app\".\"s\" TO \"al\"\"ice\"",
          "GRANT ALL ON \"public\".\"t\"\"1\", \"app\".\"s\" TO GROUP \"staff\""}},
    };
    // Order matters in the comparison: all privileges of one grantee come before the next grantee.
    // In the 15.4 revoke, RULE is dropped and INSERT leaves out the sequence, so three words and
    // two grantees give four statements, not six.
    for (const Case& c : cases) EXPECT_EQ(Statements(c.grant, mixed, grantees, c.words, c.p), c.expected);
    // a sequence alone gets no statement for a privilege it lacks
    EXPECT_EQ(Statements(true, {{"s", "Sequence", "public"}}, {PublicGrantee()}, {"DELETE", "UPDATE"}, profile(15, 4)),
              QStringList{"GRANT UPDATE ON \"public\".\"s\" TO public"});
    // a name holding the old placeholder text reaches the statement unchanged
    EXPECT_EQ(Statements(true, {{"*#-privilege-#*", "Table", ""}}, {PublicGrantee()}, {"SELECT"}, profile(7, 0)),
              QStringList{"GRANT SELECT ON \"*#-privilege-#*\" TO public"});
}

TEST_F(Admin, GrantAndRevokeAreCheckedOnTheServer) {
    const QString user = makeRole("priv_user"), group = makeRole("priv_group", "NOLOGIN");
    // The serial column creates items_id_seq by itself. pg_like_seq must be listed although its
    // name starts like a system object's, while elsewhere.hidden must not, its schema being off
    // the search path.
    psql("CREATE TABLE items (id serial PRIMARY KEY, name text); CREATE SEQUENCE counter; CREATE VIEW item_names AS SELECT name FROM items;"
         "CREATE SCHEMA elsewhere; CREATE TABLE elsewhere.hidden (a int); CREATE SEQUENCE pg_like_seq;");
    // Switched on so that the granted statements land in corvane_rev_log, which is read back
    // below.
    basGlobal::gTracking = true;
    frmPrivileges w;
    // the lists: user classes visible on the path, tables first, the helper set left out
    QStringList classes;
    for (int i = 0; i < w.lvClass->topLevelItemCount(); ++i)
        classes << w.lvClass->topLevelItem(i)->text(0) + "/" + w.lvClass->topLevelItem(i)->text(1);
    EXPECT_EQ(classes, (QStringList{"items/Table", "counter/Sequence", "items_id_seq/Sequence", "pg_like_seq/Sequence",
                                    "item_names/View"}));
    EXPECT_FALSE(w.chkPrivilege[5]->isEnabled()) << "RULE is not offered where it does nothing";
    EXPECT_TRUE(surface.sql.isEmpty());

    // nothing chosen: the checks in their order
    w.cmdApply_Click();
    // One choice is added before each further Apply, so each click gets past one check and stops
    // at the next. These ticks stay set and become part of the grant below.
    tick(w.lvClass, "items");
    w.cmdApply_Click();
    tick(w.lstUsers, user);
    w.cmdApply_Click();
    EXPECT_EQ(answers.prompts(), (QStringList{"You must select at least one class!", "You must select at least one user or group!",
                                              "You must select at least one privilege!"}));

    tick(w.lvClass, "counter");
    tick(w.lstGroups, group);
    w.chkPrivilege[1]->setChecked(true);
    w.chkPrivilege[2]->setChecked(true);
    // INSERT names items alone because a sequence has no such privilege; SELECT covers both
    // classes. Two privileges for two grantees make four statements, the user's first.
    const QStringList expected{
        "GRANT SELECT ON \"public\".\"items\", \"public\".\"counter\" TO \"" + user + "\"",
        "GRANT INSERT ON \"public\".\"items\" TO \"" + user + "\"",
        "GRANT SELECT ON \"public\".\"items\", \"public\".\"counter\" TO GROUP \"" + group + "\"",
        "GRANT INSERT ON \"public\".\"items\" TO GROUP \"" + group + "\""};
    EXPECT_EQ(surface.sql, expected.join("\r\n"));
    w.cmdApply_Click();
    // Asks the server itself whether the privilege holds, answering "t" or "f"; fn chooses between
    // the table and sequence checks.
    auto has = [&](const QString& who, const QString& fn, const QString& cls, const QString& priv) {
        return psql(QStringLiteral("SELECT %1('%2', '%3', '%4')").arg(fn, who, cls, priv));
    };
    for (const QString& who : {user, group}) {
        EXPECT_EQ(has(who, "has_table_privilege", "public.items", "SELECT"), "t");
        EXPECT_EQ(has(who, "has_table_privilege", "public.items", "INSERT"), "t");
        EXPECT_EQ(has(who, "has_table_privilege", "public.items", "DELETE"), "f");
        EXPECT_EQ(has(who, "has_sequence_privilege", "public.counter", "SELECT"), "t");
        EXPECT_EQ(has(who, "has_sequence_privilege", "public.counter", "UPDATE"), "f");
    }
    // Each statement has its own row in the log, in the order sent, so the rows joined by a
    // newline must equal the preview's list.
    EXPECT_EQ(psql("SELECT string_agg(query, E'\\n' ORDER BY event_timestamp) FROM corvane_rev_log"), expected.join("\n"));
    // after Apply: lists read again with the new ACLs, every choice cleared, the SQL view empty
    EXPECT_TRUE(surface.sql.isEmpty());
    // Tables come first, so item 0 is items; column 2 holds its ACL, which now has to name the
    // user.
    EXPECT_TRUE(w.lvClass->topLevelItem(0)->text(2).contains(user)) << w.lvClass->topLevelItem(0)->text(2).toStdString();
    EXPECT_FALSE(w.chkPrivilege[1]->isChecked());

    // revoke ALL from the user on the sequence alone
    w.optAction[1]->setChecked(true);
    tick(w.lvClass, "counter");
    tick(w.lstUsers, user);
    w.chkPrivilege[0]->setChecked(true);
    EXPECT_TRUE(w.chkPrivilege[1]->isChecked());
    EXPECT_FALSE(w.chkPrivilege[1]->isEnabled());
    // Only counter appears, which also proves that Apply cleared the earlier tick on items.
    EXPECT_EQ(w.ChosenStatements(), QStringList{"REVOKE ALL ON \"public\".\"counter\" FROM \"" + user + "\""});
    w.cmdApply_Click();
    EXPECT_EQ(has(user, "has_sequence_privilege", "public.counter", "SELECT"), "f");
    // The earlier grant on the table must survive, as the revoke named only the sequence.
    EXPECT_EQ(has(user, "has_table_privilege", "public.items", "SELECT"), "t");
    EXPECT_TRUE(w.optAction[1]->isChecked()) << "the action stays";
}

TEST_F(Admin, RefusedStatementStopsTheRestAndKeepsTheChoices) {
    // The suffixes a and b fix the order of the two users, and groups come after users, so the
    // refused statement falls in the middle of three.
    const QString first = makeRole("priv_a"), second = makeRole("priv_b"), group = makeRole("priv_g", "NOLOGIN");
    psql("CREATE TABLE items (id int)");
    frmPrivileges w;
    tick(w.lvClass, "items");
    tick(w.lstUsers, first);
    tick(w.lstUsers, second);
    tick(w.lstGroups, group);
    // PUBLIC stands in for the ticked names without clearing them, which is why one statement is
    // expected now and three once it is unticked.
    w.chkPublic->setChecked(true);
    EXPECT_FALSE(w.lstUsers->isEnabled());
    EXPECT_TRUE(w.ChosenStatements().isEmpty()) << "no privilege chosen yet";
    w.chkPrivilege[1]->setChecked(true);
    EXPECT_EQ(w.ChosenStatements(), QStringList{"GRANT SELECT ON \"public\".\"items\" TO public"});
    w.chkPublic->setChecked(false);  // the names ticked underneath count again
    ASSERT_EQ(w.ChosenStatements().size(), 3);
    // Dropped behind the window's back: its list still holds the name, so the second GRANT is
    // built and the server refuses it.
    testenv::psql("postgres", QStringLiteral("DROP ROLE \"%1\"").arg(second));
    w.cmdApply_Click();
    // The first grant stays in force, as nothing rolls it back; the group's statement comes after
    // the refused one and is never sent.
    EXPECT_EQ(psql(QStringLiteral("SELECT has_table_privilege('%1', 'public.items', 'SELECT')").arg(first)), "t");
    EXPECT_EQ(psql(QStringLiteral("SELECT has_table_privilege('%1', 'public.items', 'SELECT')").arg(group)), "f");
    // Must be an ASSERT, since back() on an empty list would be undefined.
    ASSERT_FALSE(answers.messages.empty());
    EXPECT_TRUE(answers.messages.back().prompt.endsWith("Function: frmPrivileges, cmdApply_Click"));
    EXPECT_TRUE(w.chkPrivilege[1]->isChecked()) << "the choices stay after a failure";
}
