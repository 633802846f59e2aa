#include "frmPassword.h"
#include "Statements.h"
#include "platform/forms/Layout.h"
#include "PasswordVerifier.h"
#include "Session.h"
#include "SqlText.h"
#include "basGlobal.h"
#include "platform/forms/Forms.h"
#include "platform/err/Err.h"
#include "platform/ui/Dialogs.h"
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmPassword::frmPassword(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Change Password"));
    auto box = [this] {
        auto* t = new QLineEdit(this);
        t->setEchoMode(QLineEdit::Password);
        return t;
    };
    txtCurrent = box();
    txtNew = box();
    txtConfirm = box();
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setDefault(true);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Current Password"), txtCurrent);
    form->addRow(QStringLiteral("New Password"), txtNew);
    form->addRow(QStringLiteral("Confirm Password"), txtConfirm);
    form->addRow(cmdOK);
    // Enter reaches keyPressEvent alone (a text box passes it on): one change per key
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    Form_Load();
}

void frmPassword::Form_Load() {
    // never smaller than designed, however the frame is dragged; at first as large as its
    // layout would like
    platform::trap(QStringLiteral("frmPassword, Form_Load"), [&] {
        forms::SetTwipsSize(this, 3555, 2130, 3555, 2130);
        resize(size().expandedTo(sizeHint()));
    });
}

void frmPassword::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) cmdOK_Click();
    else QWidget::keyPressEvent(e);
}

QString frmPassword::PasswordStatement(const QString& user, const QString& password) {
    // Modern servers take the verifier: the password itself never travels in a statement the
    // server might log.
    const QString secret = basGlobal::gServerProfile.atLeast(10) ? basMisc::ScramVerifier(password) : password;
    return QStringLiteral("ALTER USER ") + basMisc::QuoteIdent(user) + QStringLiteral(" WITH PASSWORD ") +
           basMisc::QuoteLiteral(secret);
}

void frmPassword::cmdOK_Click() {
    platform::trap(QStringLiteral("frmPassword, cmdOK_Click"), [&] {
        auto refuse = [](const QString& text) { ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Error")); };
        const QString pw = txtNew->text();
        if (txtCurrent->text() != basGlobal::gPassword) return refuse(QStringLiteral("Incorrect Password!"));
        if (pw != txtConfirm->text()) return refuse(QStringLiteral("Passwords do not match!"));
        if (pw.size() < 6) return refuse(QStringLiteral("Password must be at least 6 characters long!"));
        // No double quote, apostrophe or blank (a blank would split the command line's
        // words), and no control character, which cannot be typed at a logon. A password set
        // elsewhere with such characters still logs on: the connection string braces it.
        for (const QChar c : pw)
            if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c.isSpace() || c.category() == QChar::Other_Control)
                return refuse(QStringLiteral("Illegal characters in password!"));

        // Unlogged: the password statement is neither logged nor shown in the SQL view nor kept
        // in the revision log.
        basMisc::ExecuteUnlogged(PasswordStatement(basGlobal::gUsername, pw));

        // Connections opened from now on (the list selectors') need the new password, and the
        // log masking follows it.
        basGlobal::gPassword = pw;
        basGlobal::gConnectString = basMisc::LogonConnectString(basGlobal::gDatasource, basGlobal::gUsername, pw);

        ui::MsgBox(QStringLiteral("Password successfully changed!"), ui::vbOKOnly | ui::vbInformation,
                   QStringLiteral("Success!!"));
        forms::Unload(this);
    });
}
