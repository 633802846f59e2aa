/*
 * Gathers a name, a set of members and, on servers before 8.1, an ID, and turns them into a CREATE
 * GROUP statement. FillChoices() loads the users and proposes an ID, and edits of the fields call
 * Gen_SQL(). PreviewSQL() accepts a half-filled form, while BuildStatement() checks the name and
 * the ID and refuses bad ones. Both ask sendsId() and MemberList(), which keeps preview and
 * statement in step on when an ID is sent and who the members are.
 */
#include "frmAddGroup.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "basGlobal.h"
#include "frmGroups.h"
#include "utilities/KxUtils.h"
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

frmAddGroup::frmAddGroup(QWidget* parent)
    : ObjectEditor({QStringLiteral("frmAddGroup"), QStringLiteral("Add Group"), 4800, 3690, {}}, parent) {
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setToolTip(QStringLiteral("Enter the name of the new group."));
    form()->addRow(QStringLiteral("Name"), txtName);
    // Stays as the proposed ID when there is no group to count on from.
    txtID = new QLineEdit(QStringLiteral("101"), this);
    txtID->setObjectName(QStringLiteral("txtID"));
    txtID->setToolTip(QStringLiteral("Enter the ID for the new group."));
    form()->addRow(QStringLiteral("Group ID"), txtID);
    lblIDNote = new QLabel(this);
    lblIDNote->setObjectName(QStringLiteral("lblIDNote"));
    lblIDNote->setWordWrap(true);
    form()->addRow(QString(), lblIDNote);
    lstUsers = new QListWidget(this);
    lstUsers->setObjectName(QStringLiteral("lstUsers"));
    lstUsers->setToolTip(QStringLiteral("Select the users who will be members of the new group."));
    form()->addRow(QStringLiteral("Members"), lstUsers);
    // Connected after the first ID text is set, so that text triggers no handler.
    connect(txtName, &QLineEdit::textChanged, this, [this] { txtName_Change(); });
    connect(txtID, &QLineEdit::textChanged, this, [this] { txtID_Change(); });
    connect(lstUsers, &QListWidget::itemChanged, this, [this] { lstUsers_Click(); });
    cmdCreate = addCreateButton(QStringLiteral("cmdCreate"), QStringLiteral("&Create Group"), QStringLiteral("Create the new group."),
                                [this] { cmdCreate_Click(); });
    // Comes last so that anything it calls in this class finds the widgets made.
    Form_Load();
}

bool frmAddGroup::sendsId() const { return !basGlobal::gServerProfile.atLeast(8, 1); }

void frmAddGroup::FillChoices() {
    if (!sendsId()) {
        // since 8.1 the server picks a role's id and ignores SYSID with a notice
        txtID->setEnabled(false);
        lblIDNote->setText(QStringLiteral("This server assigns group IDs itself and ignores the ID given here."));
    } else {
        lblIDNote->hide();
    }
    basMisc::BeginStatus(QStringLiteral("Retrieving user names..."));
    ado::Recordset rs = basMisc::OpenLogged(QStringLiteral("SELECT user_name FROM corvane_users ORDER BY user_name"));
    {
        // setFlags() and setCheckState() emit itemChanged on an item already in the list, which
        // would call Gen_SQL() again and again while the users load. The block ends with these
        // braces, so later ticks are seen.
        const QSignalBlocker block(lstUsers);
        for (; rs.IsOpen() && !rs.EOF_(); rs.MoveNext()) {
            auto* item = new QListWidgetItem(rs.Fields(QStringLiteral("user_name")).Text(), lstUsers);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    rs.Close();
    if (sendsId()) {
        rs = basMisc::OpenLogged(QStringLiteral("SELECT max(group_id) FROM corvane_groups"));
        // max() over no rows still returns one row, holding Null, so EOF_() alone does not show
        // that there are no groups. A highest ID of 120 proposes 121.
        if (rs.IsOpen() && !rs.EOF_() && !rs.Fields(0).IsNull())
            txtID->setText(QString::number(rs.Fields(0).Value().toLongLong() + 1));
        rs.Close();
    }
    basMisc::EndStatus();
}

void frmAddGroup::txtName_Change() { Gen_SQL(); }
void frmAddGroup::txtID_Change() { Gen_SQL(); }
void frmAddGroup::lstUsers_Click() { Gen_SQL(); }

QString frmAddGroup::MemberList() const {
    QStringList names;
    for (int i = 0; i < lstUsers->count(); ++i)
        if (lstUsers->item(i)->checkState() == Qt::Checked) names << basMisc::QuoteIdent(lstUsers->item(i)->text());
    return names.join(QStringLiteral(", "));
}

QString frmAddGroup::PreviewSQL() const {
    const QString members = MemberList();
    const bool id = sendsId() && !txtID->text().isEmpty();
    QString s = QStringLiteral("CREATE GROUP ") + (txtName->text().isEmpty() ? QString() : basMisc::QuoteIdent(txtName->text())) +
                QLatin1Char(' ');
    // WITH is written once, ahead of whichever clauses follow: ID 101 without members gives WITH
    // and SYSID 101, and neither gives just the name.
    if (id || !members.isEmpty()) s += QStringLiteral("WITH ");
    if (id) s += QStringLiteral("\r\n  SYSID ") + txtID->text() + QLatin1Char(' ');
    if (!members.isEmpty()) s += QStringLiteral("\r\n  USER ") + members;
    return s;
}

std::optional<QString> frmAddGroup::BuildStatement() {
    const QString name = txtName->text();
    if (name.isEmpty()) {
        // The focus goes to the field before the refusal, since returning Refuse() ends the
        // method.
        txtName->setFocus();
        return Refuse(QStringLiteral("You must enter a name for the new group!"));
    }
    if (name.contains(QLatin1Char(' '))) {
        txtName->setFocus();
        return Refuse(QStringLiteral("Group names may not contain spaces!"));
    }
    const QString members = MemberList();
    QString s = QStringLiteral(" CREATE GROUP ") + basMisc::QuoteIdent(name) + QLatin1Char(' ');
    if (sendsId()) {
        // The ID goes into the statement unquoted, so this check is there to keep anything but an
        // integer out of it.
        if (!KxUtils::instance().Validate(txtID->text(), KxUtils::vdtInteger, false)) {
            txtID->setFocus();
            return Refuse(QStringLiteral("You must enter a valid (integer) ID for the new group!"));
        }
        s += QStringLiteral("WITH SYSID ") + txtID->text() + QLatin1Char(' ');
        // The SYSID clause has already brought the WITH; the branch without an ID writes its own.
        if (!members.isEmpty()) s += QStringLiteral("USER ") + members;
    } else if (!members.isEmpty()) {
        s += QStringLiteral("WITH USER ") + members;
    }
    return s;
}

// Changes of groups stay out of the revision log.
void frmAddGroup::RunCreate(const QString& sql) { basMisc::ExecuteLogged(sql); }

void frmAddGroup::cmdCreate_Click() { Create(QStringLiteral("cmdCreate_Click")); }

// The new group belongs in the list of frmGroups, so that window is the one to refresh.
void frmAddGroup::RefreshBrowser() { RefreshBrowserOf<frmGroups>(); }
