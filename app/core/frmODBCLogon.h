#pragma once
// The logon dialog: a datasource of the PostgreSQL driver, a user name and a password, taken
// from the command line, the last logon or the user. It ends with gConnection open, or ends
// the process.
#include <QDialog>
#include <QStringList>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmODBCLogon : public QDialog {
    Q_OBJECT
public:
    explicit frmODBCLogon(QWidget* owner = nullptr);

    std::array<QLabel*, 3> lblLogon{};
    QComboBox* cboDSNList = nullptr;
    QPushButton* cmdNew = nullptr;
    QLineEdit* txtUID = nullptr;
    QLineEdit* txtPWD = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;

    // Fills the fields; `words` are the command line's words (datasource, user, password).
    void Form_Load(const QStringList& words);
    void Form_Load();                 // with basGlobal::gCommandLine, else the process's arguments
    void Form_Activate();             // logs on by itself when all three fields are filled
    void Form_Resize();
    void GetDSNsAndDrivers();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdNew_Click();
    void txtUID_GotFocus();
    void txtPWD_GotFocus();

    // Whether the dialog ended with a session open.
    bool loggedOn() const { return m_loggedOn; }
    // Whether it asked for the end of the process (Cancel, a failed load).
    bool ending() const { return m_ending; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;           // Esc
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool m_loggedOn = false;
    bool m_ending = false;
};

namespace basMisc {
// Loads a new logon dialog, owned by `owner` (the main window), and shows it modally. Returns
// true with the new session open; false only where the process end was intercepted (tests).
bool ShowLogon(QWidget* owner);
}
