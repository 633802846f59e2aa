#include "frmRexec.h"
#include "Status.h"
#include "basGlobal.h"
#include "controls/rexec/Kx_rExec.h"
#include "platform/err/Err.h"
#include "platform/forms/Layout.h"
#include "platform/forms/DialogKeys.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHostAddress>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

frmRexec::frmRexec(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmRexec"));
    setWindowTitle(QStringLiteral("Remote Execute"));

    txtHost = new QLineEdit(this);
    txtHost->setObjectName(QStringLiteral("txtHost"));
    txtHost->setToolTip(QStringLiteral("Enter the TCP/IP node name of the remote host."));
    txtUID = new QLineEdit(this);
    txtUID->setObjectName(QStringLiteral("txtUID"));
    txtUID->setToolTip(QStringLiteral("Enter a username to log on to the remote host with."));
    txtPWD = new QLineEdit(this);
    txtPWD->setObjectName(QStringLiteral("txtPWD"));
    txtPWD->setEchoMode(QLineEdit::Password);
    cmdExecute = new QPushButton(QStringLiteral("&Execute"), this);
    cmdExecute->setObjectName(QStringLiteral("cmdExecute"));
    cmdExecute->setToolTip(QStringLiteral("Execute the command on the remote host."));
    cmdExecute->setDefault(true);
    txtCmd = new QLineEdit(this);
    txtCmd->setObjectName(QStringLiteral("txtCmd"));
    txtCmd->setToolTip(QStringLiteral("Enter the command to execute on the remote host."));
    txtOP = new QPlainTextEdit(this);
    txtOP->setObjectName(QStringLiteral("txtOP"));
    txtOP->setToolTip(QStringLiteral("This textbox displays the output received from the host."));
    txtOP->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtOP->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtOP->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed(QStringLiteral("Fixedsys"), 9);
    fixed.setStyleHint(QFont::TypeWriter);   // where Fixedsys is not installed, the fixed-pitch face
    fixed.setFixedPitch(true);
    txtOP->setFont(fixed);
    Remmick = new Kx_rExec(this);
    Remmick->setObjectName(QStringLiteral("Remmick"));
    Remmick->hide();   // its face means nothing to the user

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Remote Host:"), this), 0, 0);
    grid->addWidget(txtHost, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Username:"), this), 1, 0);
    grid->addWidget(txtUID, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password:"), this), 2, 0);
    grid->addWidget(txtPWD, 2, 1);
    grid->addWidget(cmdExecute, 1, 2, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Command:"), this), 3, 0);
    grid->addWidget(txtCmd, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addWidget(new QLabel(QStringLiteral("Command Output:"), this));
    box->addWidget(txtOP, 1);

    // Enter in any box presses the default button; outside a dialog that takes a hand.
    for (QLineEdit* e : {txtHost, txtUID, txtPWD, txtCmd})
        connect(e, &QLineEdit::returnPressed, cmdExecute, &QPushButton::click);
    connect(cmdExecute, &QPushButton::clicked, this, [this] { cmdExecute_Click(); });
    connect(txtHost, &QLineEdit::textChanged, this, [this] { txtHost_Change(); });
    setTabOrder(txtHost, txtUID);
    setTabOrder(txtUID, txtPWD);
    setTabOrder(txtPWD, cmdExecute);
    setTabOrder(cmdExecute, txtCmd);
    Form_Load();
}

bool frmRexec::IsLocalHost(const QString& host) {
    const QString h = host.trimmed();
    if (h.isEmpty() || h.startsWith(QLatin1Char('/'))) return true;   // the server's socket folder
    if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    if (h.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress a(h);
    return !a.isNull() && a.isLoopback();
}

void frmRexec::Form_Load() {
    platform::trap(QStringLiteral("frmRexec, Form_Load"), [this] {
        forms::SetTwipsSize(this, 4365, 3075, 4365, 3075);
        // Escape closes; Enter already runs the command from each box (returnPressed)
        forms::SetDialogKeys(this, nullptr);
        basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
        txtUID->setText(basGlobal::gUsername);
        QString host = basGlobal::gConnection.Property(QStringLiteral("Server Name")).toString();
        // The database password goes to the remote host in clear text: offer it only where it
        // does not leave this machine.
        const bool local = IsLocalHost(host);
        if (local) {
            txtPWD->setText(basGlobal::gPassword);
            m_offeredPassword = basGlobal::gPassword;
        }
        if (host.startsWith(QLatin1Char('/'))) host = QStringLiteral("localhost");
        txtHost->setText(host);
    });
}

void frmRexec::txtHost_Change() {
    // The offered password leaves with a change to a host elsewhere, unless the user typed one.
    if (m_offeredPassword.isEmpty() || txtPWD->text() != m_offeredPassword) return;
    if (IsLocalHost(txtHost->text())) return;
    txtPWD->clear();
    m_offeredPassword.clear();
}

bool frmRexec::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QWidget::event(e);
}

void frmRexec::Form_Activate() { txtCmd->setFocus(); }



void frmRexec::cmdExecute_Click() {
    // The control runs one call at a time; Enter pressed again during a run waits for it.
    if (m_running) return;
    QPointer<frmRexec> self(this);
    // after the call, nothing of the window is touched unless it is still there
    const auto done = [&] {
        if (!self) return;
        m_running = false;
        cmdExecute->setEnabled(true);
    };
    platform::trap(
        QStringLiteral("frmRexec, cmdExecute_Click"),
        [&] {
            m_running = true;
            cmdExecute->setEnabled(false);
            basMisc::BeginStatus(QStringLiteral("Executing command on remote host..."));
            Remmick->setHostname(txtHost->text());
            Remmick->setUsername(txtUID->text());
            Remmick->setPassword(txtPWD->text());
            const QString out = Remmick->rExec(txtCmd->text());
            done();
            if (self) txtOP->setPlainText(QString(out).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            basMisc::EndStatus();
        },
        [&] {
            done();
            basMisc::EndStatus();
        });
}

void frmRexec::closeEvent(QCloseEvent* e) {
    // a command still running ends with the window
    Remmick->Cancel();
    QWidget::closeEvent(e);
}
