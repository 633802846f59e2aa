/*
 * Grants or revokes privileges on several tables, sequences and views for several users and groups
 * at once. Refresh_Lists fills the three lists from the queries of classQueries() and resets the
 * choices; the ticks in the lists and boxes are then the state the rest works from.
 * ChosenStatements turns that state into SQL, both for the preview in Gen_SQL and for
 * cmdApply_Click, so what is shown is also what is sent. Handlers that change many ticks hold back
 * the signals and call Gen_SQL once at the end. After a successful Apply the lists are read again
 * to show the new ACLs.
 */
#include "frmPrivileges.h"
#include "MakeControl.h"
#include "SqlHelpers.h"
#include "Statements.h"
#include "Status.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include "platform/forms/Layout.h"
#include "platform/ui/Dialogs.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using forms::TwipsToPixels;

namespace {
const QString kWhere = QStringLiteral("frmPrivileges, ");
// Extra data kept on column 0 of each class row: the type and the schema. The schema has no column
// of its own in the list, so this is the one place it is held.
constexpr int kTypeRole = Qt::UserRole + 1, kSchemaRole = Qt::UserRole + 2;

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    return basMisc::MakeControl<QPushButton>(QLatin1String(name), tip, caption, parent);
}

QListWidget* nameList(QWidget* parent, const char* name, const QString& tip) {
    auto* l = basMisc::MakeControl<QListWidget>(QLatin1String(name), tip, parent);
    // The user and group queries carry no ORDER BY; the order of the names comes from here.
    l->setSortingEnabled(true);
    return l;
}

// The class queries: the 7.x texts, or their equivalents with the schema of each class.
struct ClassQueries {
    // Refresh_Lists reads the columns by position. The first three queries give name and ACL, and
    // on modern servers the schema as a third column; the last two give just a name. A changed
    // column order has to be followed there.
    QString tables, sequences, views, users, groups;
};

// Objects with an oid up to the last system oid are left out of the class queries, and so are the
// program's own corvane_ objects. The limit is turned into text once and put into each query that
// needs it.
ClassQueries classQueries() {
    const ServerProfile& p = basGlobal::gServerProfile;
    const QString last = QString::number(LAST_SYSTEM_OID());
    if (!p.modern())
        return {QStringLiteral("SELECT DISTINCT ON (table_name) table_name, table_acl FROM corvane_tables WHERE table_name NOT "
                               "LIKE 'corvane_%' AND table_name NOT LIKE 'pg_%' AND table_oid > ") + last,
                QStringLiteral("SELECT relname, relacl FROM pg_class WHERE relname NOT LIKE 'corvane_%' AND oid > ") + last +
                    QStringLiteral(" AND relkind = 'S'"),
                QStringLiteral("SELECT view_name, view_acl FROM corvane_views WHERE view_name NOT LIKE 'corvane_%' AND view_oid > ") +
                    last,
                QStringLiteral("SELECT user_name FROM corvane_users"), QStringLiteral("SELECT group_name FROM corvane_groups")};
    // Same rows and columns from the catalogues themselves, visible on the search path, with
    // each class's schema so that the statements name exactly the class shown.
    const QString rel = QStringLiteral(
        " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relname NOT LIKE "
        "'corvane_%' AND c.oid > %1::pg_catalog.oid AND pg_catalog.pg_table_is_visible(c.oid)").arg(last);
    // The visibility test drops a class that is hidden by one of the same name earlier on the
    // search path. Partitioned tables ('p') are listed with the tables, and materialized views
    // ('m') with the views.
    return {QStringLiteral("SELECT c.relname AS table_name, c.relacl AS table_acl, n.nspname AS table_schema") + rel +
                QStringLiteral(" AND c.relkind IN ('r', 'p') AND c.relname NOT LIKE 'pg_%' ORDER BY c.relname"),
            QStringLiteral("SELECT c.relname, c.relacl, n.nspname") + rel + QStringLiteral(" AND c.relkind = 'S' ORDER BY c.relname"),
            QStringLiteral("SELECT c.relname AS view_name, c.relacl AS view_acl, n.nspname AS view_schema") + rel +
                QStringLiteral(" AND c.relkind IN ('v', 'm') ORDER BY c.relname"),
            // pg_roles shows no password, so any user may read it; the built-in pg_* roles
            // (none of which logs on) are left out of the groups
            QStringLiteral("SELECT rolname AS user_name FROM pg_catalog.pg_roles WHERE rolcanlogin"),
            QStringLiteral("SELECT rolname AS group_name FROM pg_catalog.pg_roles WHERE NOT rolcanlogin AND oid > %1::pg_catalog.oid")
                .arg(last)};
}
} // namespace

// Builds the controls, connects them, sets the tab order and then loads the data. The order
// matters in two places: the Grant button is ticked only after the controls ChosenStatements reads
// exist, and Form_Load comes last because it touches nearly all of them.
frmPrivileges::frmPrivileges(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPrivileges"));
    setWindowTitle(QStringLiteral("Privileges"));

    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* label0 = new QLabel(QStringLiteral("Class Names:"), this);
    label0->setObjectName(QStringLiteral("Label1_0"));
    chkAll = basMisc::MakeControl<QCheckBox>(QStringLiteral("chkAll"), QStringLiteral("Select to apply privileges to all classes"),
                                             QStringLiteral("&All"), this);
    head->addWidget(label0);
    head->addWidget(chkAll);
    head->addStretch();
    top->addLayout(head);

    lvClass = basMisc::MakeControl<QTreeWidget>(QStringLiteral("lvClass"), QString(), this);
    lvClass->setRootIsDecorated(false);
    lvClass->setHeaderLabels({QStringLiteral("Class Name"), QStringLiteral("Type"), QStringLiteral("ACL")});
    lvClass->setColumnWidth(0, TwipsToPixels(2500));
    lvClass->setColumnWidth(1, TwipsToPixels(1000));
    lvClass->setColumnWidth(2, TwipsToPixels(2500));
    // at the least size the class list, the one most used, still shows several rows
    lvClass->setMinimumHeight(TwipsToPixels(1500));
    top->addWidget(lvClass, 1);

    auto* picControls = new QWidget(this);
    picControls->setObjectName(QStringLiteral("picControls"));
    auto* grid = new QGridLayout(picControls);
    grid->setContentsMargins(0, 0, 0, 0);
    lstUsers = nameList(picControls, "lstUsers", QStringLiteral("Select individual users to grant privileges to"));
    lstGroups = nameList(picControls, "lstGroups", QString());
    cmdAllUsers = button(picControls, "cmdAllUsers", QStringLiteral("&Select All"), QStringLiteral("Select All Users"));
    cmdNoUsers = button(picControls, "cmdNoUsers", QStringLiteral("&Deselect All"), QStringLiteral("Deselect All Users"));
    cmdAllGroups = button(picControls, "cmdAllGroups", QStringLiteral("&Select All"), QStringLiteral("Select All Groups"));
    cmdNoGroups = button(picControls, "cmdNoGroups", QStringLiteral("&Deselect All"), QStringLiteral("Deselect All Groups"));
    auto* label1 = new QLabel(QStringLiteral("User Names:"), picControls);
    auto* label4 = new QLabel(QStringLiteral("Group Names:"), picControls);
    auto* userButtons = new QVBoxLayout;
    userButtons->addWidget(label1);
    userButtons->addWidget(cmdAllUsers);
    userButtons->addWidget(cmdNoUsers);
    userButtons->addStretch();
    auto* groupButtons = new QVBoxLayout;
    groupButtons->addWidget(label4);
    groupButtons->addWidget(cmdAllGroups);
    groupButtons->addWidget(cmdNoGroups);
    groupButtons->addStretch();
    grid->addLayout(userButtons, 0, 0);
    grid->addWidget(lstUsers, 0, 1);
    grid->addLayout(groupButtons, 1, 0);
    grid->addWidget(lstGroups, 1, 1);
    chkPublic = basMisc::MakeControl<QCheckBox>(QStringLiteral("chkPublic"), QStringLiteral("Set privileges to 'PUBLIC'"),
                                                QStringLiteral("&Public"), picControls);
    // The direction puts the caption to the left of the box. It would also turn the meaning of
    // AlignLeft around, so AlignAbsolute is needed to keep the box at the left edge.
    chkPublic->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(chkPublic, 2, 0, 1, 2, Qt::AlignLeft | Qt::AlignAbsolute);

    auto* bottom = new QHBoxLayout;
    auto* fraPrivilege = new QGroupBox(QStringLiteral("Privilege"), picControls);
    fraPrivilege->setObjectName(QStringLiteral("fraPrivilege"));
    auto* privGrid = new QGridLayout(fraPrivilege);
    // The index is the meaning of a box in the whole class: 0 is All and 5 is Rule.
    // ChosenStatements, chkPrivilege_Click and Refresh_Lists depend on this order.
    const char* captions[] = {"All", "Select", "Insert", "Update", "Delete", "Rule"};
    const char* words[] = {"ALL", "SELECT", "INSERT", "UPDATE", "DELETE", "RULE"};
    for (int i = 0; i < 6; ++i) {
        auto* c = basMisc::MakeControl<QCheckBox>(
            QStringLiteral("chkPrivilege_%1").arg(i),
            i == 0 ? QStringLiteral("Grant/Revoke ALL Privileges") : QStringLiteral("Grant/Revoke %1 Privilege").arg(QLatin1String(words[i])),
            QLatin1String(captions[i]), fraPrivilege);
        // Fills two columns of three rows from top to bottom: index 4, Delete, goes to row 1,
        // column 1.
        privGrid->addWidget(c, i % 3, i / 3);
        chkPrivilege << c;
        connect(c, &QCheckBox::toggled, this, [this, i] { chkPrivilege_Click(i); });
    }
    auto* fraAction = new QGroupBox(QStringLiteral("Action"), picControls);
    fraAction->setObjectName(QStringLiteral("fraAction"));
    auto* actions = new QVBoxLayout(fraAction);
    optAction << basMisc::MakeControl<QRadioButton>(QStringLiteral("optAction_0"), QStringLiteral("Select to Grant the specified privileges"),
                                                    QStringLiteral("Grant"), fraAction)
              << basMisc::MakeControl<QRadioButton>(QStringLiteral("optAction_1"), QStringLiteral("Select to Revoke the specified privileges"),
                                                    QStringLiteral("Revoke"), fraAction);
    for (QRadioButton* o : optAction) {
        o->setLayoutDirection(Qt::RightToLeft);
        actions->addWidget(o);
        // A switch from Grant to Revoke toggles both buttons. Only the one going on rebuilds the
        // preview, so it is built once and with the new action.
        connect(o, &QRadioButton::toggled, this, [this](bool on) { if (on) Gen_SQL(); });
    }
    // This already fires the handler above and so runs Gen_SQL. The lists, chkPublic and the
    // privilege boxes must exist by now.
    optAction[0]->setChecked(true);
    cmdApply = button(picControls, "cmdApply", QStringLiteral("&Apply Privileges"),
                      QStringLiteral("Apply the selected privileges to the selected classes"));
    bottom->addWidget(fraPrivilege);
    bottom->addWidget(fraAction);
    bottom->addStretch();
    bottom->addWidget(cmdApply, 0, Qt::AlignBottom);
    grid->addLayout(bottom, 3, 0, 1, 2);
    top->addWidget(picControls);

    connect(chkAll, &QCheckBox::toggled, this, [this] { chkAll_Click(); });
    connect(chkPublic, &QCheckBox::toggled, this, [this] { chkPublic_Click(); });
    connect(cmdAllUsers, &QPushButton::clicked, this, [this] { cmdAllUsers_Click(); });
    connect(cmdNoUsers, &QPushButton::clicked, this, [this] { cmdNoUsers_Click(); });
    connect(cmdAllGroups, &QPushButton::clicked, this, [this] { cmdAllGroups_Click(); });
    connect(cmdNoGroups, &QPushButton::clicked, this, [this] { cmdNoGroups_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    // itemChanged also fires for ticks set by code, not just for clicks. Code that changes several
    // items therefore blocks the signals of its list.
    connect(lvClass, &QTreeWidget::itemChanged, this, [this] { Gen_SQL(); });
    connect(lstUsers, &QListWidget::itemChanged, this, [this] { Gen_SQL(); });
    connect(lstGroups, &QListWidget::itemChanged, this, [this] { Gen_SQL(); });

    // Tab goes as the eye does: each list's buttons stand to its left and come before it
    QList<QWidget*> chain{chkAll, lvClass, cmdAllUsers, cmdNoUsers, lstUsers, cmdAllGroups, cmdNoGroups, lstGroups, chkPublic};
    for (QCheckBox* c : chkPrivilege) chain << c;
    for (QRadioButton* o : optAction) chain << o;
    chain << cmdApply;
    // setTabOrder links two widgets at a time, so the chain is made of neighbouring pairs, from
    // the first widget to the last.
    for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);

    Form_Load();
}

// Refresh_Lists catches its own query errors, so Gen_SQL is reached even when a list could not be
// read.
void frmPrivileges::Form_Load() {
    platform::trap(kWhere + QStringLiteral("Form_Load"), [&] {
        basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
        forms::SetTwipsSize(this, 6360, 5970);
        Refresh_Lists();
        Gen_SQL();
    });
}

// Adds one unticked row. A null ACL is shown as an empty text, and the schema is empty where the
// server query gives none. The item is set up before it joins the list, so its tick and data raise
// no itemChanged.
void frmPrivileges::addClass(const QString& name, const QString& type, const QVariant& acl, const QString& schema) {
    auto* item = new QTreeWidgetItem({name, type, acl.isNull() ? QString() : acl.toString()});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, kTypeRole, type);
    item->setData(0, kSchemaRole, schema);
    lvClass->addTopLevelItem(item);
}

// Loads the lists again and takes back the choices: ticks are removed and controls enabled. The
// choice between Grant and Revoke is left as it was.
void frmPrivileges::Refresh_Lists() {
    // Held to the end of the method. The name items are created inside their lists, so each tick
    // box set on them would otherwise rebuild the preview.
    const QSignalBlocker b1(lvClass), b2(lstUsers), b3(lstGroups);
    lvClass->clear();
    lstUsers->clear();
    lstGroups->clear();
    // These boxes are not blocked, so clearing a ticked one runs its handler. The lists are empty
    // by then, and the preview built on the way has no class in it.
    for (QCheckBox* c : {chkAll, chkPublic}) c->setChecked(false);
    for (QCheckBox* c : chkPrivilege) c->setChecked(false);
    for (QCheckBox* c : chkPrivilege) c->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{lvClass, lstUsers, lstGroups, cmdAllUsers, cmdNoUsers, cmdAllGroups, cmdNoGroups})
        w->setEnabled(true);
    // RULE does nothing on modern servers: the box is not offered there
    const bool rule = privileges::RuleWorks(basGlobal::gServerProfile);
    // Has to follow the loop that enables all the boxes, or Rule would be offered again.
    chkPrivilege[5]->setEnabled(rule);
    chkPrivilege[5]->setToolTip(rule ? QStringLiteral("Grant/Revoke RULE Privilege")
                                     : QStringLiteral("The server has no RULE privilege any more; it is not sent."));
    platform::trap(
        kWhere + QStringLiteral("Refresh_Lists"),
        [&] {
            basMisc::BeginStatus(QStringLiteral("Retrieving Class User & Group Names..."));
            const ClassQueries q = classQueries();
            const bool schemas = basGlobal::gServerProfile.modern();
            // Runs one query and hands each row to the callback. If the query gives no open
            // recordset the list simply stays empty.
            auto read = [&](const QString& sql, const std::function<void(ado::Recordset&)>& row) {
                ado::Recordset rs = basMisc::OpenLogged(sql);
                if (!rs.IsOpen()) return;
                for (; !rs.EOF_(); rs.MoveNext()) row(rs);
                rs.Close();
            };
            read(q.tables, [&](ado::Recordset& rs) {
                // The third column is asked for only on modern servers; the older queries do not
                // return one.
                addClass(rs.Fields(0).Text(), QStringLiteral("Table"), rs.Fields(1).Value(), schemas ? rs.Fields(2).Text() : QString());
            });
            read(q.sequences, [&](ado::Recordset& rs) {
                addClass(rs.Fields(0).Text(), QStringLiteral("Sequence"), rs.Fields(1).Value(), schemas ? rs.Fields(2).Text() : QString());
            });
            read(q.views, [&](ado::Recordset& rs) {
                addClass(rs.Fields(0).Text(), QStringLiteral("View"), rs.Fields(1).Value(), schemas ? rs.Fields(2).Text() : QString());
            });
            auto addName = [](QListWidget* list, const QString& name) {
                auto* item = new QListWidgetItem(name, list);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            };
            read(q.users, [&](ado::Recordset& rs) { addName(lstUsers, rs.Fields(0).Text()); });
            read(q.groups, [&](ado::Recordset& rs) { addName(lstGroups, rs.Fields(0).Text()); });
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
    // The lists' signals were blocked, so the preview is rebuilt by hand. It stands outside the
    // trap and also runs after a failed query.
    Gen_SQL();
}

// Returns the ticked classes in list order, with the type and schema stored by addClass. Ticks
// count even while the list is disabled, which is what makes "All" work.
QList<privileges::ClassRef> frmPrivileges::checkedClasses() const {
    QList<privileges::ClassRef> out;
    for (int i = 0; i < lvClass->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lvClass->topLevelItem(i);
        if (it->checkState(0) == Qt::Checked)
            out.append({it->text(0), it->data(0, kTypeRole).toString(), it->data(0, kSchemaRole).toString()});
    }
    return out;
}

QStringList frmPrivileges::checkedNames(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text();
    return out;
}

// The one place where the ticks become statements. It checks nothing: with no class, grantee or
// privilege chosen the empty lists are passed on, which happens for the preview. cmdApply_Click
// refuses these cases before it sends anything.
QStringList frmPrivileges::ChosenStatements() const {
    QStringList grantees;
    // Public takes the place of the names. Ticks left in the disabled lists are ignored here, not
    // removed.
    if (chkPublic->isChecked()) {
        grantees << privileges::PublicGrantee();
    } else {
        for (const QString& u : checkedNames(lstUsers)) grantees << privileges::UserGrantee(u);
        for (const QString& g : checkedNames(lstGroups)) grantees << privileges::GroupGrantee(g);
    }
    QStringList words;
    // All is sent as the single word ALL, although the other boxes are ticked along with it.
    if (chkPrivilege[0]->isChecked()) {
        words << QStringLiteral("ALL");
    } else {
        // The words start at box 1, hence i - 1. With Select and Delete ticked, boxes 1 and 4 pick
        // names[0] and names[3], giving SELECT and DELETE.
        const char* names[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "RULE"};
        for (int i = 1; i <= 5; ++i)
            if (chkPrivilege[i]->isChecked()) words << QLatin1String(names[i - 1]);
    }
    return privileges::Statements(optAction[0]->isChecked(), checkedClasses(), grantees, words, basGlobal::gServerProfile);
}

// One statement to a line. An error in building the text is trapped here, so it does not spread
// into the signal handlers that call this.
void frmPrivileges::Gen_SQL() {
    platform::trap(kWhere + QStringLiteral("Gen_SQL"), [&] { basMisc::SetSQLView(ChosenStatements().join(QStringLiteral("\r\n"))); });
}

// Refuses an incomplete choice, then runs the statements. The checks follow the window from top to
// bottom; each failing one shows a message, moves the focus to the control concerned and ends the
// method before anything is sent.
void frmPrivileges::cmdApply_Click() {
    const QString where = kWhere + QStringLiteral("cmdApply_Click");
    auto refuse = [](const QString& text, QWidget* focus) {
        ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Error"));
        focus->setFocus();
    };
    if (checkedClasses().isEmpty()) return refuse(QStringLiteral("You must select at least one class!"), lvClass);
    // Public alone is enough of a grantee, in which case the two lists are not looked at.
    if (!chkPublic->isChecked() && checkedNames(lstUsers).isEmpty() && checkedNames(lstGroups).isEmpty())
        return refuse(QStringLiteral("You must select at least one user or group!"), lstUsers);
    // All counts as a privilege here, since box 0 is among those tested.
    if (std::none_of(chkPrivilege.begin(), chkPrivilege.end(), [](QCheckBox* c) { return c->isChecked(); }))
        return refuse(QStringLiteral("You must select at least one privilege!"), chkPrivilege[0]);
    const bool done = platform::trap(
        where,
        [&] {
            basMisc::BeginStatus(QStringLiteral("Applying Privileges..."));
            // The list of statements is built once, before the first one runs. They are sent one
            // after another, and an error leaves the loop, so the statements after it are not
            // sent.
            for (const QString& sql : ChosenStatements()) basMisc::ExecuteChange(sql, basMisc::SqlView::Leave);
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
    // Reads the ACLs as they now are, which also removes the ticks. After an error the choice
    // stays in place, so it can be corrected and applied again.
    if (done) Refresh_Lists();
}

// Ticking "All" ticks every class and locks the list, so none can be taken out while it is on.
// Clearing it only unlocks the list: the ticks stay and can then be removed one by one.
void frmPrivileges::chkAll_Click() {
    if (chkAll->isChecked()) {
        // Without this each row would rebuild the whole preview: 200 classes would mean 200
        // rebuilds instead of the single one below.
        const QSignalBlocker block(lvClass);
        for (int i = 0; i < lvClass->topLevelItemCount(); ++i) lvClass->topLevelItem(i)->setCheckState(0, Qt::Checked);
        lvClass->setEnabled(false);
    } else {
        lvClass->setEnabled(true);
    }
    Gen_SQL();
}

// Box 0 governs the others; boxes 1 to 5 just rebuild the preview. Ticking All ticks and locks the
// other boxes. Clearing it unlocks them with their ticks kept, so "everything but Delete" is
// reached by clearing All and then Delete.
void frmPrivileges::chkPrivilege_Click(int index) {
    if (index == 0) {
        const bool all = chkPrivilege[0]->isChecked();
        const bool rule = privileges::RuleWorks(basGlobal::gServerProfile);
        for (int i = 1; i <= 5; ++i) {
            if (i == 5 && !rule) continue;  // never offered where it does nothing
            // Keeps setChecked from calling this method again for each box; the preview is rebuilt
            // once at the end.
            const QSignalBlocker block(chkPrivilege[i]);
            if (all) chkPrivilege[i]->setChecked(true);
            chkPrivilege[i]->setEnabled(!all);
        }
    }
    Gen_SQL();
}

// Locks the lists and their buttons while Public is on, as the names then have no effect. Their
// ticks are kept and count again once Public is cleared.
void frmPrivileges::chkPublic_Click() {
    const bool on = chkPublic->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lstUsers, lstGroups, cmdAllUsers, cmdNoUsers, cmdAllGroups, cmdNoGroups})
        w->setEnabled(!on);
    Gen_SQL();
}

// Sets all ticks of one list for the four select and deselect buttons. With the signals blocked
// the preview is rebuilt once, after the last item, and not for each name.
void frmPrivileges::setChecked(QListWidget* list, bool on) {
    {
        const QSignalBlocker block(list);
        for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    Gen_SQL();
}

void frmPrivileges::cmdAllUsers_Click() { setChecked(lstUsers, true); }
void frmPrivileges::cmdNoUsers_Click() { setChecked(lstUsers, false); }
void frmPrivileges::cmdAllGroups_Click() { setChecked(lstGroups, true); }
void frmPrivileges::cmdNoGroups_Click() { setChecked(lstGroups, false); }
