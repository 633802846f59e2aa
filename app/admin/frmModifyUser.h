#pragma once
// The modify-user window: a new password and the expiry of one user, previewed while the user
// types and sent on Apply. The password stored on the server is never read: empty boxes keep it.
#include <QList>
#include <QWidget>

class QCalendarWidget;
class QCheckBox;
class QLineEdit;
class QPushButton;

class frmModifyUser : public QWidget {
    Q_OBJECT
public:
    explicit frmModifyUser(QWidget* parent = nullptr);

    // Fills the window for the user; a failed fill leaves it for nobody (Apply disabled).
    void ModifyUser(QString& szUser);
    void txtPassword_Change(int index);
    void calUser_DateClick();
    void chkExpires_Click();
    void cmdApply_Click();
    void Gen_SQL();

    QString szUsername;
    QList<QLineEdit*> txtPassword;
    QCalendarWidget* calUser = nullptr;
    // Whether the account expires at all; cleared, Apply sets no expiry (and lifts one there was).
    QCheckBox* chkExpires = nullptr;
    QPushButton* cmdApply = nullptr;

private:
    bool m_hadExpiry = false;
};
