/*
 * Lists the server's user accounts in a grid and offers to create, drop or modify them. Most of
 * the work is done by the base class GridBrowser; this code gives it a description of the window,
 * the list query and the buttons. Refresh, create and drop pass straight to base methods, while
 * modify is carried out here.
 */
#include "frmUsers.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "StatusSurface.h"
#include "controls/grid/DataGrid.h"
#include "frmAddUser.h"
#include "frmModifyUser.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
admin::GridKind kind() {
    admin::GridKind k;
    k.windowName = QStringLiteral("frmUsers");
    k.caption = QStringLiteral("Users");
    k.gridName = QStringLiteral("dgUsers");
    // Headings and widths are parallel lists with five entries each: the third column is "Create
    // dbs" at 1000. Their order has to match the columns that ListQuery returns.
    k.headerText = QStringLiteral("Username;User ID;Create dbs;Superuser;Valid until");
    k.columnWidths = QStringLiteral("1500;1000;1000;1000;2000");
    k.popupName = QStringLiteral("mnuCTXUsers");
    k.refreshStatus = QStringLiteral("Retrieving User Information...");
    k.noRightsText = QStringLiteral("You do not have sufficient authorisation to modify user accounts!");
    k.widthTwips = 7000;
    k.heightTwips = 3735;
    k.minWidthTwips = 5145;
    k.minHeightTwips = 3000;
    // Must be a column of the list query; cmdModify_Click reads the same column by name.
    k.nameColumn = QStringLiteral("user_name");
    k.dropWord = QStringLiteral("user");
    k.dropTitle = QStringLiteral("Confirm User Delete");
    k.dropStatus = QStringLiteral("Dropping User...");
    k.dropKeyword = QStringLiteral("DROP USER ");
    return k;
}
} // namespace

frmUsers::frmUsers(QWidget* parent) : GridBrowser(kind(), parent) {
    auto* row = new QHBoxLayout;
    addButton(row, QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"), QStringLiteral("Refresh the list of users"),
              [this] { cmdRefresh_Click(); });
    addButton(row, QStringLiteral("cmdCreate"), QStringLiteral("&Create User"), QStringLiteral("Create a new user"),
              [this] { cmdCreate_Click(); });
    addButton(row, QStringLiteral("cmdDrop"), QStringLiteral("&Drop User"), QStringLiteral("Delete the selected user"),
              [this] { cmdDrop_Click(); });
    addButton(row, QStringLiteral("cmdModify"), QStringLiteral("&Modify User"), QStringLiteral("Modify the selected user"),
              [this] { cmdModify_Click(); });
    row->addStretch();
    body()->addLayout(row);
    // A double click takes the same way as the Modify button, so it passes the same rights check.
    grid()->DblClick = [this] { cmdModify_Click(); };
    // Called last, once the buttons and the double click are in place.
    Form_Load();
}

// The star takes the columns in the order corvane_users defines them, so a change there shifts the
// cells under the fixed headings.
QString frmUsers::ListQuery() const { return QStringLiteral("SELECT * FROM corvane_users ORDER BY user_name"); }

void frmUsers::cmdRefresh_Click() { Refresh(QStringLiteral("cmdRefresh_Click")); }

void frmUsers::cmdCreate_Click() {
    CreateWith(QStringLiteral("cmdCreate_Click"), [] { forms::Show(forms::DefaultInstance<frmAddUser>()); });
}

void frmUsers::cmdDrop_Click() { DropSelected(QStringLiteral("cmdDrop_Click")); }

void frmUsers::cmdModify_Click() {
    platform::trap(where(QStringLiteral("cmdModify_Click")), [&] {
        const QString name = Selected(QStringLiteral("user_name"));
        // With no user selected the handler ends quietly, before the rights are tested.
        if (name.isEmpty()) return;
        if (!SuperUserTest()) return;
        frmModifyUser* w = forms::DefaultInstance<frmModifyUser>();
        QString user = name;
        // The user is handed over before the window is shown.
        w->ModifyUser(user);
        forms::Show(w);
    });
}
