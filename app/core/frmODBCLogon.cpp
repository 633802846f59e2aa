/*
 * Lets the user choose a datasource and log on to it, or leave the program. ShowLogon loads the
 * dialog, runs it modally and reports whether a session was opened. Form_Load fills the fields
 * from the settings and the command line; once the window is shown, Form_Activate logs on by
 * itself if nothing is missing, and otherwise OK does. m_loggedOn and m_ending record how the
 * dialog ended and stop a further automatic logon. Cancel, Esc and a failed load set m_ending
 * before they ask for the end of the process.
 */
#include "Settings.h"
#include "frmODBCLogon.h"
#include "Datasources.h"
#include "Session.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include "frmNewDSN.h"
#include "platform/err/Err.h"
#include "platform/ui/Dialogs.h"
#include "utilities/KxUtils.h"
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// The cursor of a logon attempt, restored on every way out.
struct Hourglass {
    // Qt keeps override cursors on a stack, so each one set must be matched by one restore.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};
} // namespace

frmODBCLogon::frmODBCLogon(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmODBCLogon"));
    setWindowTitle(QStringLiteral("Corvane Logon"));
    // a fixed tool window without system menu, minimise or maximise buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    lblLogon[0] = new QLabel(QStringLiteral("&Datasource:"), this);
    lblLogon[1] = new QLabel(QStringLiteral("&Username:"), this);
    lblLogon[2] = new QLabel(QStringLiteral("&Password:"), this);
    cboDSNList = new QComboBox(this);
    cboDSNList->setObjectName(QStringLiteral("cboDSNList"));
    cboDSNList->setEditable(false);
    cboDSNList->setToolTip(QStringLiteral("Select a PostgreSQL datasource."));
    cmdNew = new QPushButton(QStringLiteral("&New"), this);
    // Keeps Enter on OK: a push button in a dialog is otherwise auto-default and takes Enter while
    // it has the focus.
    cmdNew->setAutoDefault(false);
    txtUID = new QLineEdit(this);
    txtUID->setObjectName(QStringLiteral("txtUID"));
    txtUID->setToolTip(QStringLiteral("Enter you username on the remote database"));
    txtPWD = new QLineEdit(this);
    txtPWD->setObjectName(QStringLiteral("txtPWD"));
    txtPWD->setEchoMode(QLineEdit::Password);
    txtPWD->setToolTip(QStringLiteral("Enter your password on the remote databae"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setToolTip(QStringLiteral("Cancel the logon and exit the program"));
    cmdCancel->setAutoDefault(false);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setToolTip(QStringLiteral("Logon with the parameters entered"));
    cmdOK->setDefault(true);
    lblLogon[0]->setBuddy(cboDSNList);
    lblLogon[1]->setBuddy(txtUID);
    lblLogon[2]->setBuddy(txtPWD);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLogon[0], 0, 0);
    grid->addWidget(cboDSNList, 0, 1);
    grid->addWidget(cmdNew, 0, 2);
    grid->addWidget(lblLogon[1], 1, 0);
    grid->addWidget(txtUID, 1, 1, 1, 2);
    grid->addWidget(lblLogon[2], 2, 0);
    grid->addWidget(txtPWD, 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdOK);
    grid->addLayout(buttons, 3, 0, 1, 3);
    // Ties the window to the layout's size hint, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    // A line edit has no signal for gaining the focus, so eventFilter watches both boxes for it.
    txtUID->installEventFilter(this);
    txtPWD->installEventFilter(this);
}

void frmODBCLogon::Form_Load() {
    using basGlobal::gCommandLine;
    // A command line set in gCommandLine wins; otherwise the process's arguments are used without
    // the first, which is the program itself.
    Form_Load(gCommandLine ? *gCommandLine : QCoreApplication::arguments().mid(1));
}

void frmODBCLogon::Form_Load(const QStringList& words) {
    const bool ok = platform::trap(QStringLiteral("frmODBCLogon, Form_Load"), [&] {
        // Must come first: the search below needs the filled list, which already has its first
        // entry selected. That entry stays when no datasource is wanted or a remembered one is
        // gone.
        GetDSNsAndDrivers();
        // The remembered user name is a default that a second word on the command line replaces
        // below.
        txtUID->setText(basMisc::ReadSetting(basMisc::settings::Username));
        // An empty first word counts as no name, so the remembered datasource is used and no
        // warning is shown.
        const bool named = !words.isEmpty() && !words[0].isEmpty();
        const QString wanted = named ? words[0] : basMisc::ReadSetting(basMisc::settings::DataSource);
        bool found = false;
        if (!wanted.isEmpty())
            for (int i = 0; i < cboDSNList->count(); ++i)
                if (cboDSNList->itemText(i).compare(wanted, Qt::CaseInsensitive) == 0) {
                    cboDSNList->setCurrentIndex(i);
                    found = true;
                }
        if (named && !found) {
            // Logging on to a database the user did not name would be wrong: nothing is
            // chosen, so nothing logs on until the user picks a datasource.
            cboDSNList->setCurrentIndex(-1);
            if (!basGlobal::gCmdLinePwdUsed)   // said once, at the first dialog
                ui::MsgBox(QStringLiteral("The datasource \"") + wanted +
                               QStringLiteral("\" given on the command line is not a PostgreSQL datasource of this "
                                              "system.\r\n\r\nChoose the datasource to log on to."),
                           ui::vbExclamation, QStringLiteral("Unknown Datasource"));
        }
        if (words.size() >= 2) txtUID->setText(words[1]);
        // The command line's password is filled in once per process. With the words sales, bob and
        // a password, the first dialog can log on by itself; a later one shows sales and bob but
        // leaves the password box empty and waits for the user.
        if (words.size() >= 3 && !basGlobal::gCmdLinePwdUsed) txtPWD->setText(words[2]);
        basGlobal::gCmdLinePwdUsed = true;
    });
    if (!ok) {
        // Set before EndProcess, so that if that call returns, ShowLogon skips exec and
        // Form_Activate does nothing.
        m_ending = true;
        basMisc::EndProcess();
    }
}

void frmODBCLogon::GetDSNsAndDrivers() {
    cboDSNList->clear();
    platform::trap(QStringLiteral("frmODBCLogon, GetDSNsAndDrivers"), [&] {
        // kept in sorted order, letter case ignored; equal names stay in listing order
        for (const QString& name : basMisc::PostgreSQLDatasources()) {
            // Walks back from the end to the place for the name. With alpha and Delta listed, Beta
            // starts at 2, passes Delta and stops behind alpha, at 1. Because the test is strictly
            // greater, equal names keep their order.
            int at = cboDSNList->count();
            while (at > 0 && cboDSNList->itemText(at - 1).compare(name, Qt::CaseInsensitive) > 0) --at;
            cboDSNList->insertItem(at, name);
        }
    });
    // Outside the trap, so it also runs after a failed listing. The combo box keeps its selection
    // on the item inserted first while others go in ahead of it, so the top entry is chosen
    // explicitly.
    cboDSNList->setCurrentIndex(cboDSNList->count() > 0 ? 0 : -1);
}

void frmODBCLogon::Form_Activate() {
    // This runs after each show and again after the new-datasource dialog, so it must do nothing
    // once a session is open or the end was requested.
    if (m_ending || m_loggedOn) return;
    const bool ok = platform::trap(QStringLiteral("frmODBCLogon, Form_Activate"), [&] {
        // A wrong password makes cmdOK_Click return normally, so the dialog stays open for another
        // try instead of ending the process.
        if (!txtPWD->text().isEmpty() && !txtUID->text().isEmpty() && !cboDSNList->currentText().isEmpty())
            cmdOK_Click();
    });
    if (!ok) {
        m_ending = true;
        basMisc::EndProcess();
    }
}

// Puts the cursor in the password box; the resulting focus event makes eventFilter select its
// text.
void frmODBCLogon::Form_Resize() {
    platform::trap(QStringLiteral("frmODBCLogon, Form_Resize"), [&] { txtPWD->setFocus(); });
}

void frmODBCLogon::cmdOK_Click() {
    platform::trap(QStringLiteral("frmODBCLogon, cmdOK_Click"), [&] {
        if (cboDSNList->currentText().isEmpty()) {
            // an empty name would let the driver manager pick its default datasource
            ui::MsgBox(QStringLiteral("Choose the datasource to log on to."), ui::vbExclamation,
                       QStringLiteral("Connection Error"));
            return;
        }
        // Created after the empty check, so that message appears with the normal cursor. Its
        // destructor also runs when an error leaves the body.
        Hourglass busy;
        try {
            basMisc::Logon(cboDSNList->currentText(), txtUID->text(), txtPWD->text());
        } catch (const platform::Error& e) {
            // A wrong password is the one error handled here; others go on to the trap around this
            // body.
            if (e.Number != platform::err::AuthenticationFailed) throw;
            // Takes the wait cursor down while the message box is open. It is set again afterwards
            // because the destructor of busy will remove one more.
            QApplication::restoreOverrideCursor();
            if (StatusSurface* s = basMisc::statusSurface()) s->setPanel(1, QStringLiteral("Not connected."));
            ui::MsgBox(QStringLiteral("Incorrect Password - Connection to datasource: ") + cboDSNList->currentText() +
                           QStringLiteral(" failed!"),
                       ui::vbOKOnly | ui::vbCritical, QStringLiteral("Connection Error"));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            txtPWD->selectAll();
            txtPWD->setFocus();
            return;
        }
        // Reached when Logon returned without an error; this flag, not the dialog's result code,
        // is what ShowLogon returns.
        m_loggedOn = true;
        accept();
    });
}

void frmODBCLogon::cmdCancel_Click() {
    platform::trap(QStringLiteral("frmODBCLogon, cmdCancel_Click"), [&] {
        basGlobal::gAbort = -1;
        m_ending = true;
        // The base version is called by name, because this class's reject() leads back to this
        // method and would recurse.
        QDialog::reject();
    });
    // Outside the trap, so the end of the process is requested even if the steps above failed.
    basMisc::EndProcess();
}

void frmODBCLogon::cmdNew_Click() {
    platform::trap(QStringLiteral("frmODBCLogon, cmdNew_Click"), [&] {
        frmNewDSN dlg(this);
        dlg.Form_Load();
        // Blocks until the dialog closes. On success it has already refilled this dialog's list
        // and selected the new datasource, so Form_Activate may log on at once if the user name
        // and password are filled in.
        dlg.exec();
    });
    // the logon dialog is active again: log on when the new datasource completes the fields
    if (isVisible()) Form_Activate();
}

void frmODBCLogon::txtUID_GotFocus() {
    platform::trap(QStringLiteral("frmODBCLogon, txtUID_GotFocus"), [&] { txtUID->selectAll(); });
}

void frmODBCLogon::txtPWD_GotFocus() {
    platform::trap(QStringLiteral("frmODBCLogon, txtPWD_GotFocus"), [&] { txtPWD->selectAll(); });
}

void frmODBCLogon::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    Form_Resize();
    // after the show has finished, as the window becomes active
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

// Sends Esc through the same path as the Cancel button; the base version alone would close the
// dialog without ending the process.
void frmODBCLogon::reject() { cmdCancel_Click(); }

bool frmODBCLogon::eventFilter(QObject* o, QEvent* e) {
    // The event is only observed: it still goes on to the line edit, and the selection waits for
    // the next turn of the event loop. With this dialog as context, a pending call is dropped if
    // the dialog is destroyed first.
    if (e->type() == QEvent::FocusIn) {
        // after the line edit's own focus handling, which would place the cursor
        if (o == txtUID) QTimer::singleShot(0, this, [this] { txtUID_GotFocus(); });
        else if (o == txtPWD) QTimer::singleShot(0, this, [this] { txtPWD_GotFocus(); });
    }
    return QDialog::eventFilter(o, e);
}

namespace basMisc {

bool ShowLogon(QWidget* owner) {
    frmODBCLogon dlg(owner);
    dlg.Form_Load();
    // After a failed load the dialog is not shown, and the result is false.
    if (!dlg.ending()) dlg.exec();
    return dlg.loggedOn();
}

} // namespace basMisc
