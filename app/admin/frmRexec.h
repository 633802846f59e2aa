#pragma once
// "Remote Execute": runs a command on a remote host through the remote execution control and
// shows what it printed. The host and user start from the database session; the session's
// password is offered only for the database's own machine, as rexec sends it in clear text.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Kx_rExec;

class frmRexec : public QWidget {
    Q_OBJECT
public:
    explicit frmRexec(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void cmdExecute_Click();

    // Whether a host name stands for this machine (loopback, its own name, a socket folder).
    static bool IsLocalHost(const QString& host);

    QLineEdit* txtHost = nullptr;
    QLineEdit* txtUID = nullptr;
    QLineEdit* txtPWD = nullptr;
    QPushButton* cmdExecute = nullptr;
    QLineEdit* txtCmd = nullptr;
    QPlainTextEdit* txtOP = nullptr;
    Kx_rExec* Remmick = nullptr;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void txtHost_Change();

    QString m_offeredPassword;   // the session password the load put in, while it stands there
    bool m_running = false;
};
