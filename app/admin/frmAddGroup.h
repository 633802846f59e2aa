#pragma once
// The group editor: name, group id and the members of a new group, previewed while the user
// types and created on "Create Group". Modern servers assign the id themselves: the box says
// so and the id is not sent there.
#include "app/schema/ObjectEditor.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmAddGroup : public schema::ObjectEditor {
    Q_OBJECT
public:
    explicit frmAddGroup(QWidget* parent = nullptr);

    void txtName_Change();
    void txtID_Change();
    void lstUsers_Click();
    void cmdCreate_Click();

    QLineEdit* txtName = nullptr;
    QLineEdit* txtID = nullptr;
    QLabel* lblIDNote = nullptr;
    QListWidget* lstUsers = nullptr;
    QPushButton* cmdCreate = nullptr;

    // The ticked members as quoted names joined by ", ".
    QString MemberList() const;

protected:
    void FillChoices() override;
    QString PreviewSQL() const override;
    std::optional<QString> BuildStatement() override;
    void RunCreate(const QString& sql) override;
    void RefreshBrowser() override;

private:
    bool sendsId() const;
};
