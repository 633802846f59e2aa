#pragma once
// The add-user window: name, password twice, expiry, group and the two rights; the statement
// previewed while the user types, sent on "Create User".
#include "app/schema/ObjectEditor.h"
#include <QList>

class Kx_AdoSelector;
class QCalendarWidget;
class QLineEdit;
class QPushButton;

class frmAddUser : public schema::ObjectEditor {
    Q_OBJECT
public:
    explicit frmAddUser(QWidget* parent = nullptr);

    void txtUser_Change(int index);
    void kxsUser_ItemSelected(int index);
    void calUser_DateClick();
    void cmdCreate_Click();

    QList<QLineEdit*> txtUser;        // 0 name, 1 password, 2 confirmation
    QCalendarWidget* calUser = nullptr;
    QList<Kx_AdoSelector*> kxsUser;   // 0 create dbs, 1 superuser, 2 group
    QPushButton* cmdCreate = nullptr;

protected:
    void FillChoices() override;
    QString PreviewSQL() const override;
    std::optional<QString> BuildStatement() override;
    void RunCreate(const QString& sql) override;
    void RefreshBrowser() override;
};
