/*
 * Shows the groups in a grid and, below it, the member names of the current one, and changes
 * groups and memberships. The grid, its recordset m_rs and the common refresh and drop steps come
 * from GridBrowser, which gets its texts and sizes from kind() and its query from ListQuery.
 * Selecting a row or refreshing leads to dgGroups_RowClick, which turns the member ids of the
 * current record into names. Both membership buttons run changeMember, which ends in a refresh so
 * that the member box is filled anew.
 */
#include "frmGroups.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include "controls/grid/DataGrid.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmAddGroup.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Twips.h"
#include "platform/ui/Dialogs.h"
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
// Settings for the base window. nameColumn must be a column that ListQuery returns. The headers
// name just two columns, while the query also fetches group_members for the member box.
admin::GridKind kind() {
    admin::GridKind k;
    k.windowName = QStringLiteral("frmGroups");
    k.caption = QStringLiteral("Groups");
    k.gridName = QStringLiteral("dgGroups");
    k.gridTip = QStringLiteral("List the user groups on the system.");
    k.headerText = QStringLiteral("Group Name;Group ID");
    k.columnWidths = QStringLiteral("2600;2600");
    k.popupName = QStringLiteral("mnuCTXGroups");
    k.refreshStatus = QStringLiteral("Retrieving Group Information...");
    k.noRightsText = QStringLiteral("You do not have sufficient authorisation to modify User Groups!");
    k.cursorType = ado::adOpenDynamic;
    k.widthTwips = 5850;
    k.heightTwips = 4845;
    k.minWidthTwips = 5850;
    k.minHeightTwips = 4845;
    k.nameColumn = QStringLiteral("group_name");
    k.dropWord = QStringLiteral("group");
    k.dropTitle = QStringLiteral("Confirm Group Delete");
    k.dropStatus = QStringLiteral("Dropping Group...");
    k.dropKeyword = QStringLiteral("DROP GROUP ");
    return k;
}
} // namespace

frmGroups::frmGroups(QWidget* parent) : GridBrowser(kind(), parent) {
    txtUsers = new QPlainTextEdit(this);
    txtUsers->setObjectName(QStringLiteral("txtUsers"));
    txtUsers->setReadOnly(true);
    txtUsers->setToolTip(QStringLiteral("List the users that are members of the selected group."));
    QPalette p = txtUsers->palette();
    // The box takes the colour of a button as its background, so it does not look like a field to
    // type in.
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    txtUsers->setPalette(p);
    body()->addWidget(txtUsers, 1);
    auto* upper = new QHBoxLayout;
    addButton(upper, QStringLiteral("cmdAddUser"), QStringLiteral("&Add User"),
              QStringLiteral("Add the selected user to the selected group."), [this] { cmdAddUser_Click(); });
    addButton(upper, QStringLiteral("cmdRemoveUser"), QStringLiteral("&Remove User"),
              QStringLiteral("Remove the selected user from the selected group."), [this] { cmdRemoveUser_Click(); });
    addButton(upper, QStringLiteral("cmdCreate"), QStringLiteral("&Create Group"), {}, [this] { cmdCreate_Click(); });
    addButton(upper, QStringLiteral("cmdDrop"), QStringLiteral("&Drop Group"), {}, [this] { cmdDrop_Click(); });
    upper->addStretch();
    body()->addLayout(upper);
    auto* lower = new QHBoxLayout;
    kxsUsers = new Kx_AdoSelector(this);
    kxsUsers->setObjectName(QStringLiteral("kxsUsers"));
    kxsUsers->setToolTip(QStringLiteral("Select a user to add or remove from a group."));
    kxsUsers->setSelectorType(dbSelector);
    kxsUsers->setSQL(QStringLiteral("SELECT user_name, user_name FROM corvane_users ORDER BY user_name"));
    kxsUsers->setMinimumWidth(forms::TwipsToPixels(2445));
    lower->addWidget(kxsUsers);
    addButton(lower, QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"), {}, [this] { cmdRefresh_Click(); });
    lower->addStretch();
    body()->addLayout(lower);
    // The row number and texts from the grid are ignored: dgGroups_RowClick reads the current
    // record of m_rs instead.
    grid()->RowClick = [this](qint32, const QStringList&) { dgGroups_RowClick(); };
    // The trap covers just the loading of the user selector; Form_Load stands outside it and after
    // it. The connection must be set before LoadList.
    platform::trap(where(QStringLiteral("Form_Load")), [&] {
        kxsUsers->setConnect(basGlobal::gConnectString);
        kxsUsers->LoadList();
    });
    Form_Load();
}

// Both variants return the same column names. dgGroups_RowClick reads group_members and
// changeMember reads group_name, so a renamed column has to be changed there and in kind() as
// well.
QString frmGroups::ListQuery() const {
    // the built-in pg_* roles of modern servers are built-in, not groups of the users'
    if (basGlobal::gServerProfile.modern())
        return QStringLiteral("SELECT group_members, group_name, group_id FROM corvane_groups WHERE group_id > %1::pg_catalog.oid "
                              "ORDER BY group_name")
            .arg(LAST_SYSTEM_OID());
    return QStringLiteral("SELECT group_members, group_name, group_id FROM corvane_groups ORDER BY group_name");
}

// The callback fills the member box from the record that is current after the reload.
void frmGroups::cmdRefresh_Click() { Refresh(QStringLiteral("cmdRefresh_Click"), [this] { dgGroups_RowClick(); }); }

// Without a current record (recordset closed, empty, or standing before the first or after the
// last row) the box is emptied, so that it does not go on showing the members of another group.
void frmGroups::dgGroups_RowClick() {
    if (!m_rs.IsOpen() || m_rs.EOF_() || m_rs.BOF()) {
        txtUsers->clear();
        return;
    }
    platform::trap(
        where(QStringLiteral("dgGroups_RowClick")),
        [&] {
            basMisc::BeginStatus(QStringLiteral("Retrieving Group Members..."));
            QString members;
            const QString list = m_rs.Fields(QStringLiteral("group_members")).Text();
            // Strips the braces of the array text: "{100,101}" has 9 characters, and the 7 from
            // position 1 give "100,101". A null or otherwise too short text gives an empty string.
            const QString inner = list.size() >= 2 ? list.mid(1, list.size() - 2) : QString();
            static const QRegularExpression id(QStringLiteral("^\\d+$"));
            // The empty case is handled apart because splitting an empty string yields one empty
            // entry, which the id check would reject. So "{}" means no members and no query.
            for (const QString& member : inner.isEmpty() ? QStringList() : inner.split(QLatin1Char(','))) {
                // the ids come from the server's own array text: numbers, and only numbers are sent
                if (!id.match(member).hasMatch())
                    throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Unexpected member id: ") + member,
                                          QStringLiteral("Corvane"));
                // One query for each member. Both forms must name the column username, which is
                // read below.
                const QString sql = basGlobal::gServerProfile.modern()
                                        ? QStringLiteral("SELECT pg_catalog.pg_get_userbyid(%1::pg_catalog.oid) AS username").arg(member)
                                        : QStringLiteral("SELECT pg_get_userbyid('%1') AS username").arg(member);
                ado::Recordset rs = basMisc::OpenLogged(sql);
                members += rs.Fields(QStringLiteral("username")).Text() + QStringLiteral(", ");
                rs.Close();
            }
            // Takes off the last separator: "ann, bob, " becomes "ann, bob". The text is put in
            // the box after the loop, once all names are there.
            if (members.size() > 2 && members.endsWith(QLatin1String(", "))) members.chop(2);
            txtUsers->setPlainText(members);
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmGroups::cmdCreate_Click() {
    CreateWith(QStringLiteral("cmdCreate_Click"), [] { forms::Show(forms::DefaultInstance<frmAddGroup>()); });
}

void frmGroups::cmdDrop_Click() { DropSelected(QStringLiteral("cmdDrop_Click")); }

// Common path of both membership buttons; add chooses the wording and the SQL. The rights are
// tested only when a group is selected, and the user is looked at after that. These early returns
// come before BeginStatus, so they leave no status open.
void frmGroups::changeMember(bool add) {
    const QString procedure = add ? QStringLiteral("cmdAddUser_Click") : QStringLiteral("cmdRemoveUser_Click");
    platform::trap(
        where(procedure),
        [&] {
            const QString group = Selected(QStringLiteral("group_name"));
            if (group.isEmpty() || !SuperUserTest()) return;
            const QString user = kxsUsers->Text();
            if (user.isEmpty()) {
                Refuse(add ? QStringLiteral("You must select a user to add!") : QStringLiteral("You must select a user to remove!"));
                kxsUsers->setFocus();
                return;
            }
            basMisc::BeginStatus(add ? QStringLiteral("Adding User to Group...") : QStringLiteral("Dropping User from Group..."));
            // For group staff and user ann this gives ALTER GROUP staff ADD USER ann, or DROP USER
            // ann when removing, with both names passed through QuoteIdent. The blanks around the
            // key words are needed, since the parts are simply joined.
            const QString sql = QStringLiteral("ALTER GROUP ") + basMisc::QuoteIdent(group) +
                                (add ? QStringLiteral(" ADD USER ") : QStringLiteral(" DROP USER ")) + basMisc::QuoteIdent(user);
            // Shown before it is run, so the SQL view holds the statement even when the server
            // rejects it.
            basMisc::SetSQLView(sql);
            basMisc::ExecuteLogged(sql);
            // Reloads the groups, as group_members in the open recordset still holds the list from
            // before the change.
            cmdRefresh_Click();
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmGroups::cmdAddUser_Click() { changeMember(true); }
void frmGroups::cmdRemoveUser_Click() { changeMember(false); }
