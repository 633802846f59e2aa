// Groups are created with their members, listed without the built-in roles, changed member by member and dropped.
#include "AdminFixture.h"
#include "controls/grid/DataGrid.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmAddGroup.h"
#include "frmGroups.h"
#include "platform/forms/Forms.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

using admintest::Admin;

namespace {
// A name that is not in the list ticks nothing and raises no failure, so a missing role shows up
// only in the checks that follow.
void tick(QListWidget* list, const QString& name) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == name) list->item(i)->setCheckState(Qt::Checked);
}
// Rows count from 1 so that 0 can mean "not listed"; callers subtract 1 to get the tree's own
// index.
int rowOf(DataGrid* g, const QString& name) {
    for (int i = 0; i < g->RowCount(); ++i)
        if (g->list()->topLevelItem(i)->text(0) == name) return i + 1;
    return 0;
}
} // namespace

TEST_F(Admin, GroupRoundTrip) {
    // The quote inside bob's name makes every statement that names him depend on doubled quotes.
    const QString alice = makeRole("alice"), bob = makeRole("bo\"b"), carol = makeRole("carol");
    const QString group = admintest::role("staff");
    // The window creates this group, not makeRole, so it is added to roles by hand; TearDown then
    // drops it even if the test stops early.
    roles << group;

    auto* editor = forms::DefaultInstance<frmAddGroup>();
    EXPECT_FALSE(editor->txtID->isEnabled()) << "modern servers choose the id";
    EXPECT_FALSE(editor->lblIDNote->text().isEmpty());
    editor->txtName->setText("two words");
    editor->cmdCreate_Click();
    EXPECT_EQ(answers.prompts(), QStringList{"Group names may not contain spaces!"});
    editor->txtName->setText(group);
    tick(editor->lstUsers, alice);
    tick(editor->lstUsers, bob);
    const QString members = QString("\"%1\", \"%2\"").arg(alice, QString(bob).replace("\"", "\"\""));
    EXPECT_EQ(surface.sql, "CREATE GROUP \"" + group + "\" WITH \r\n  USER " + members);
    {
        // where the server still takes an id, the preview shows it on a line of its own
        const ServerProfile modern = basGlobal::gServerProfile;
        // The preview follows the global profile, so pretending to be 7.1 is enough to bring out
        // the SYSID line. The real profile must be back before cmdCreate_Click sends a statement
        // to the actual server.
        basGlobal::gServerProfile.major = 7;
        basGlobal::gServerProfile.minor = 1;
        editor->txtID->setText("102");
        EXPECT_EQ(surface.sql, "CREATE GROUP \"" + group + "\" WITH \r\n  SYSID 102 \r\n  USER " + members);
        basGlobal::gServerProfile = modern;
    }
    editor->cmdCreate_Click();
    // Membership is read from the catalogue, not from the window, and sorted by name so that the
    // joined text is predictable.
    EXPECT_EQ(psql(QStringLiteral("SELECT string_agg(m.rolname, ',' ORDER BY m.rolname) FROM pg_auth_members a JOIN pg_roles g ON "
                                  "g.oid = a.roleid JOIN pg_roles m ON m.oid = a.member WHERE g.rolname = '%1'")
                       .arg(group)),
              alice + "," + bob);
    EXPECT_EQ(psql(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = '%1'").arg(group)), "f");

    // the groups window was opened by the create; the built-in roles are not in it
    auto* w = qobject_cast<frmGroups*>(forms::FindByName("frmGroups"));
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < w->grid()->RowCount(); ++i)
        EXPECT_FALSE(w->grid()->list()->topLevelItem(i)->text(0).startsWith("pg_"));
    const int row = rowOf(w->grid(), group);
    ASSERT_GT(row, 0);
    // Clicking the row is what fills txtUsers with the group's members.
    w->grid()->lvData_ItemClick(w->grid()->list()->topLevelItem(row - 1));
    EXPECT_EQ(w->txtUsers->toPlainText(), alice + ", " + bob);

    // members one by one; no user chosen sends nothing
    w->cmdAddUser_Click();
    EXPECT_EQ(answers.prompts().last(), "You must select a user to add!");
    w->kxsUsers->LoadList();
    w->kxsUsers->setText(carol);
    // The row is looked up and clicked again before each step, so the test does not rely on the
    // list keeping its order or selection after a change.
    w->grid()->lvData_ItemClick(w->grid()->list()->topLevelItem(rowOf(w->grid(), group) - 1));
    w->cmdAddUser_Click();
    EXPECT_EQ(surface.sql, "ALTER GROUP \"" + group + "\" ADD USER \"" + carol + "\"");
    EXPECT_EQ(psql(QStringLiteral("SELECT pg_has_role('%1', '%2', 'MEMBER')").arg(carol, group)), "t");
    w->grid()->lvData_ItemClick(w->grid()->list()->topLevelItem(rowOf(w->grid(), group) - 1));
    w->kxsUsers->setText(alice);
    w->cmdRemoveUser_Click();
    EXPECT_EQ(psql(QStringLiteral("SELECT pg_has_role('%1', '%2', 'MEMBER')").arg(alice, group)), "f");
    // Carol was added and alice removed, so bob and carol are left.
    w->grid()->lvData_ItemClick(w->grid()->list()->topLevelItem(rowOf(w->grid(), group) - 1));
    EXPECT_EQ(w->txtUsers->toPlainText(), bob + ", " + carol);

    // The scripted No must leave the role on the server; the same click answered Yes then removes
    // it from both server and list.
    answers.answers = {ui::vbNo};
    w->cmdDrop_Click();
    EXPECT_EQ(answers.messages.back().prompt, "Are you sure you wish to delete group '" + group + "'?");
    EXPECT_EQ(psql(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = '%1'").arg(group)), "1");
    answers.answers = {ui::vbYes};
    w->cmdDrop_Click();
    EXPECT_EQ(psql(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = '%1'").arg(group)), "0");
    EXPECT_EQ(rowOf(w->grid(), group), 0);
    EXPECT_EQ(psql("SELECT count(*) FROM corvane_rev_log"), "0") << "group changes stay out of the revision log";
    // Admin::TearDown ends the session but unloads no window, so the test does it here.
    forms::Unload(w);
}
