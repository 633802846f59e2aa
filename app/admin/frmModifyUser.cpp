/*
 * Changes the password and expiry of one existing account. ModifyUser has to be called first: it
 * reads the present expiry and sets szUsername, and while that is empty Gen_SQL and cmdApply_Click
 * return at once. Edits rebuild the preview through Gen_SQL; Apply checks the passwords, sends the
 * statement, refreshes the user list and closes the window. m_hadExpiry keeps what the server had,
 * so that the statement helpers can tell an expiry being lifted from one that never was.
 */
#include "frmModifyUser.h"
#include "SqlText.h"
#include "Statements.h"
#include "Status.h"
#include "StatusSurface.h"
#include "UserStatements.h"
#include "basGlobal.h"
#include "frmUsers.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/forms/DialogKeys.h"
#include "platform/ui/Dialogs.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kWhere = QStringLiteral("frmModifyUser, ");
}

frmModifyUser::frmModifyUser(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmModifyUser"));
    setWindowTitle(QStringLiteral("Modify User"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    const char* labels[] = {"Password:", "Confirm Password:"};
    const char* tips[] = {"Enter a new password for the user", "Confirm the new password for the user"};
    for (int i = 0; i < 2; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtPassword_%1").arg(i));
        t->setToolTip(QLatin1String(tips[i]));
        t->setEchoMode(QLineEdit::Password);
        form->addRow(QLatin1String(labels[i]), t);
        connect(t, &QLineEdit::textChanged, this, [this, i] { txtPassword_Change(i); });
        txtPassword << t;
    }
    chkExpires = new QCheckBox(QStringLiteral("Account expires"), this);
    chkExpires->setObjectName(QStringLiteral("chkExpires"));
    chkExpires->setToolTip(QStringLiteral("Clear to give the account no expiry date"));
    calUser = new QCalendarWidget(this);
    calUser->setObjectName(QStringLiteral("calUser"));
    form->addRow(QStringLiteral("Expiry date:"), chkExpires);
    form->addRow(QString(), calUser);
    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    // Stays disabled until ModifyUser has loaded a user.
    cmdApply->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdApply);
    outer->addLayout(row);
    connect(calUser, &QCalendarWidget::clicked, this, [this] { calUser_DateClick(); });
    connect(chkExpires, &QCheckBox::toggled, this, [this] { chkExpires_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
    forms::SetTwipsSize(this, 4290, 3945);
    forms::SetDialogKeys(this, cmdApply);
}

// Resets the window, then loads the user, and takes on the name only after everything was read. An
// error on the way thus leaves szUsername empty and Apply disabled. The argument must not be
// szUsername itself, which is cleared before the name is used.
void frmModifyUser::ModifyUser(QString& szUser) {
    // whatever happens below, the window no longer applies to the user it showed before
    szUsername.clear();
    cmdApply->setEnabled(false);
    setWindowTitle(QStringLiteral("Modify User"));
    for (QLineEdit* t : txtPassword) {
        const QSignalBlocker block(t);
        t->clear();
    }
    platform::trap(
        kWhere + QStringLiteral("ModifyUser"),
        [&] {
            basMisc::BeginStatus(QStringLiteral("Retrieving User Info..."));
            // only the expiry: the stored password (a hash on modern servers) never comes to the client
            const QString sql = basGlobal::gServerProfile.modern()
                                    ? QStringLiteral("SELECT rolvaliduntil AS valuntil FROM pg_catalog.pg_roles WHERE rolname = ") +
                                          basMisc::QuoteLiteral(szUser)
                                    : QStringLiteral("SELECT valuntil FROM pg_shadow WHERE usename = ") + basMisc::QuoteLiteral(szUser);
            ado::Recordset rs = basMisc::OpenLogged(sql);
            // No row means there is no such user. The error leaves the block before the name is
            // set.
            if (!rs.IsOpen() || rs.EOF_())
                throw platform::Error(platform::err::NoCurrentRecord, QStringLiteral("The user ") + szUser + QStringLiteral(" does not exist."),
                                      QStringLiteral("Corvane"));
            const ado::Field until = rs.Fields(QStringLiteral("valuntil"));
            QDate expiry;
            // 'infinity' is no expiry, as an empty one
            if (!until.IsNull() && !until.Text().isEmpty() && until.Text() != QLatin1String("infinity")) {
                const QVariant v = until.Value();
                // The value may arrive as a date-time or as text. From text the part before the
                // first blank is parsed: "2031-05-04 00:00:00" gives 4 May 2031.
                expiry = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date()
                                                            : QDate::fromString(until.Text().section(QLatin1Char(' '), 0, 0), Qt::ISODate);
                // A date that can't be read is an error, not "no expiry": otherwise the window
                // would show an account without expiry although the server holds one.
                if (!expiry.isValid())
                    throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("Corvane"));
            }
            rs.Close();
            // A null, empty or 'infinity' value left the date invalid, which gives false here.
            // 2031-05-04 gives true, 9999-12-31 gives false.
            m_hadExpiry = expiry.isValid() && expiry.year() < 9999;  // infinity reads as 9999-12-31
            {
                // The signal is held back because its handler belongs to a click by the user. The
                // calendar is therefore enabled or disabled by hand below.
                const QSignalBlocker block(chkExpires);
                chkExpires->setChecked(m_hadExpiry);
            }
            calUser->setEnabled(m_hadExpiry);
            // Without an expiry the calendar keeps the date it had; it is disabled and not used
            // until the box is ticked.
            if (m_hadExpiry) calUser->setSelectedDate(expiry);
            setWindowTitle(QStringLiteral("Modify User - ") + szUser);
            // Must come before Gen_SQL, which does nothing while the name is empty.
            szUsername = szUser;
            cmdApply->setEnabled(true);
            basMisc::EndStatus();
            Gen_SQL();
        },
        [] { basMisc::EndStatus(); });
}

void frmModifyUser::txtPassword_Change(int) { Gen_SQL(); }
void frmModifyUser::calUser_DateClick() { Gen_SQL(); }

void frmModifyUser::chkExpires_Click() {
    calUser->setEnabled(chkExpires->isChecked());
    Gen_SQL();
}

// An absent date stands for "no expiry" and is passed along with m_hadExpiry. The two passwords
// are not compared here, so the preview follows the first box even while the second is incomplete.
void frmModifyUser::Gen_SQL() {
    if (szUsername.isEmpty()) return;
    const std::optional<QDate> expires = chkExpires->isChecked() ? std::optional<QDate>(calUser->selectedDate()) : std::nullopt;
    basMisc::SetSQLView(users::AlterPreview(szUsername, txtPassword[0]->text(), expires, m_hadExpiry));
}

// Sends the change and closes the window if that worked. The password check comes before any
// contact with the server, and a mismatch leaves the entries as they are.
void frmModifyUser::cmdApply_Click() {
    if (szUsername.isEmpty()) return;
    if (txtPassword[0]->text() != txtPassword[1]->text()) {
        ui::MsgBox(QStringLiteral("The passwords entered do not match!"), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Error"));
        return;
    }
    // Set as the last step of the block, so it stays false after an error at any point, the
    // refresh of the list included.
    bool done = false;
    platform::trap(
        kWhere + QStringLiteral("cmdApply_Click"),
        [&] {
            basMisc::BeginStatus(QStringLiteral("Updating User..."));
            const std::optional<QDate> expires =
                chkExpires->isChecked() ? std::optional<QDate>(calUser->selectedDate()) : std::nullopt;
            // a name stands bare only when it is none of the server's own key words
            QStringList keyWords = users::LegacyKeyWords();
            // From 8.4 on the server is asked for its key words, and they replace the built-in
            // list entirely; below that the built-in list is used.
            if (basGlobal::gServerProfile.atLeast(8, 4)) {
                keyWords.clear();
                ado::Recordset rs = basMisc::OpenLogged(users::KeyWordsQuery());
                for (; !rs.EOF_(); rs.MoveNext()) keyWords << rs.Fields(0).Text();
                rs.Close();
            }
            const QString sql =
                users::AlterStatement(szUsername, txtPassword[0]->text(), expires, m_hadExpiry, basGlobal::gServerProfile, keyWords);
            basMisc::ExecuteLogged(sql);  // user changes stay out of the revision log
            // Opens the user list if need be and reloads it, so that it shows the new expiry.
            frmUsers* list = forms::DefaultInstance<frmUsers>();
            forms::Show(list);
            list->cmdRefresh_Click();
            basMisc::EndStatus();
            done = true;
        },
        [] { basMisc::EndStatus(); });
    // After an error the window stays open with what was typed.
    if (!done) return;
    // Both boxes are empty here, as they were found equal above. The rest of the change has been
    // sent; the message concerns the password alone.
    if (txtPassword[0]->text().isEmpty())
        ui::MsgBox(QStringLiteral("The password was not changed because it cannnot be set to a null value."),
                   ui::vbOKOnly | ui::vbInformation, QStringLiteral("Warning"));
    // Last, since the password box is still read just above.
    forms::Unload(this);
}
