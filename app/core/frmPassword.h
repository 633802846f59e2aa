#pragma once
// The logged-on user's own password change.
#include <QWidget>

class QLineEdit;
class QPushButton;

class frmPassword : public QWidget {
    Q_OBJECT
public:
    explicit frmPassword(QWidget* parent = nullptr);

    QLineEdit* txtCurrent = nullptr;
    QLineEdit* txtNew = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QPushButton* cmdOK = nullptr;

    void Form_Load();
    void cmdOK_Click();

    // The ALTER USER statement that sets `password` for `user` on the session's server.
    static QString PasswordStatement(const QString& user, const QString& password);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
