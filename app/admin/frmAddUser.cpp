/*
 * Gathers the settings of a new account and turns them into the statement that creates it. The
 * constructor builds the controls and then runs Form_Load; FillChoices sets the defaults and loads
 * the groups. Edits go to Gen_SQL for the preview, while the button goes through Create. Preview
 * and statement both take their input from chosen(), so they work from the same values.
 * BuildStatement holds the checks that can refuse the input.
 */
#include "frmAddUser.h"
#include "Statements.h"
#include "Status.h"
#include "UserStatements.h"
#include "basGlobal.h"
#include "controls/selector/Kx_AdoSelector.h"
#include "frmUsers.h"
#include <QCalendarWidget>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The values go in by position, so their order must follow the members of users::NewUser. The
// confirmation, txtUser[2], is not part of it; BuildStatement compares it beforehand.
users::NewUser chosen(const frmAddUser& w) {
    return {w.txtUser[0]->text(), w.txtUser[1]->text(), w.kxsUser[0]->Text(), w.kxsUser[1]->Text(), w.kxsUser[2]->Text(),
            w.calUser->selectedDate()};
}
} // namespace

frmAddUser::frmAddUser(QWidget* parent) : ObjectEditor({QStringLiteral("frmAddUser"), QStringLiteral("Add a User"), 4335, 4980, {}}, parent) {
    const char* names[] = {"Username", "Password", "Confirm Password"};
    const char* tips[] = {"Enter a username for the new user", "Enter a password for the new user",
                          "Enter the new password again to confirm it"};
    // The position in txtUser gives a box its meaning: chosen() and BuildStatement rely on 0, 1
    // and 2 as name, password and confirmation.
    for (int i = 0; i < 3; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtUser_%1").arg(i));
        t->setToolTip(QLatin1String(tips[i]));
        if (i > 0) t->setEchoMode(QLineEdit::Password);
        form()->addRow(QLatin1String(names[i]), t);
        connect(t, &QLineEdit::textChanged, this, [this, i] { txtUser_Change(i); });
        txtUser << t;
    }
    calUser = new QCalendarWidget(this);
    calUser->setObjectName(QStringLiteral("calUser"));
    form()->addRow(QStringLiteral("Account expiry"), calUser);
    connect(calUser, &QCalendarWidget::clicked, this, [this] { calUser_DateClick(); });
    for (int i = 0; i < 3; ++i) kxsUser << new Kx_AdoSelector(this);
    const char* selectorTips[] = {"Can the new user create databases?", "Can the new user create other users?", ""};
    for (int i = 0; i < 3; ++i) {
        kxsUser[i]->setObjectName(QStringLiteral("kxsUser_%1").arg(i));
        if (*selectorTips[i]) kxsUser[i]->setToolTip(QLatin1String(selectorTips[i]));
        connect(kxsUser[i], &Kx_AdoSelector::ItemSelected, this, [this, i] { kxsUser_ItemSelected(i); });
    }
    // The rows are not in index order: the group selector is number 2 but stands first.
    form()->addRow(QStringLiteral("Group"), kxsUser[2]);
    form()->addRow(QStringLiteral("Create dbs"), kxsUser[0]);
    form()->addRow(QStringLiteral("Superuser"), kxsUser[1]);
    cmdCreate = addCreateButton(QStringLiteral("cmdCreate"), QStringLiteral("&Create User"),
                                QStringLiteral("Create the new user with the information supplied"), [this] { cmdCreate_Click(); });
    // Last, because FillChoices needs the selectors and the calendar. In this constructor a
    // virtual call already reaches the overrides here; from the base constructor it would not.
    Form_Load();
}

void frmAddUser::FillChoices() {
    basMisc::BeginStatus(QStringLiteral("Retrieving Groups..."));
    for (int i = 0; i < 2; ++i) {
        kxsUser[i]->setSelectorType(lstSelector);
        // The two lists pair up by position: No with 0, Yes with 1. The "0" set after loading
        // therefore makes No the default for both rights.
        kxsUser[i]->setDisplayList(QStringLiteral("No;Yes;"));
        kxsUser[i]->setIndexList(QStringLiteral("0;1;"));
        kxsUser[i]->LoadList();
        kxsUser[i]->setText(QStringLiteral("0"));
    }
    const QDate today = QDate::currentDate();
    // Days before today cannot be picked. The proposed expiry lies 90 days ahead: opened on 1
    // March, the calendar stands on 30 May.
    calUser->setMinimumDate(today);
    calUser->setSelectedDate(today.addDays(90));
    kxsUser[2]->setConnect(basGlobal::gConnectString);
    // the built-in roles of modern servers are no groups a user is put in
    kxsUser[2]->setSQL(basGlobal::gServerProfile.modern()
                           ? QStringLiteral("SELECT groname, groname FROM pg_catalog.pg_group WHERE grosysid > %1::pg_catalog.oid "
                                            "ORDER BY groname")
                                 .arg(LAST_SYSTEM_OID())
                           : QStringLiteral("SELECT groname, groname FROM pg_group ORDER BY groname"));
    kxsUser[2]->LoadList();
    basMisc::EndStatus();
}

void frmAddUser::txtUser_Change(int) { Gen_SQL(); }
void frmAddUser::kxsUser_ItemSelected(int) { Gen_SQL(); }
void frmAddUser::calUser_DateClick() { Gen_SQL(); }

QString frmAddUser::PreviewSQL() const { return users::CreatePreview(chosen(*this), basGlobal::gServerProfile); }

// The password check comes first since it needs no query. A refusal returns what Refuse gives in
// place of a statement.
std::optional<QString> frmAddUser::BuildStatement() {
    if (txtUser[1]->text() != txtUser[2]->text()) return Refuse(QStringLiteral("The passwords entered do not match!"));
    basMisc::BeginStatus(QStringLiteral("Loading Existing Usernames..."));
    // roles share one name space on modern servers: a group's name is taken as well
    ado::Recordset rs = basMisc::OpenLogged(basGlobal::gServerProfile.modern()
                                                ? QStringLiteral("SELECT rolname FROM pg_catalog.pg_roles")
                                                : QStringLiteral("SELECT \"usename\" FROM \"pg_shadow\""),
                                            ado::adOpenDynamic);
    bool exists = false;
    // Stops at the first match. The comparison is exact, so "Bob" does not clash with "bob".
    for (; rs.IsOpen() && !rs.EOF_() && !exists; rs.MoveNext()) exists = rs.Fields(0).Text() == txtUser[0]->text();
    basMisc::EndStatus();
    if (exists) return Refuse(QStringLiteral("The username entered already exists!"));
    return users::CreateStatement(chosen(*this), basGlobal::gServerProfile);
}

// Changes of users stay out of the revision log.
void frmAddUser::RunCreate(const QString& sql) { basMisc::ExecuteLogged(sql); }

void frmAddUser::cmdCreate_Click() { Create(QStringLiteral("cmdCreate_Click")); }

void frmAddUser::RefreshBrowser() { RefreshBrowserOf<frmUsers>(); }
