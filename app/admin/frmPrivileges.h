#pragma once
// The privileges window: grants or revokes privileges on the user's tables, sequences and
// views to users, groups or PUBLIC, previewing the statements in the SQL view after every
// change of a choice and recording each statement it runs in the revision log.
#include "PrivilegeStatements.h"
#include <QList>
#include <QWidget>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class frmPrivileges : public QWidget {
    Q_OBJECT
public:
    explicit frmPrivileges(QWidget* parent = nullptr);

    void Form_Load();
    void Refresh_Lists();
    void Gen_SQL();
    void cmdApply_Click();
    void chkAll_Click();
    void chkPrivilege_Click(int index);
    void chkPublic_Click();
    void cmdAllUsers_Click();
    void cmdNoUsers_Click();
    void cmdAllGroups_Click();
    void cmdNoGroups_Click();

    // The statements the current choices stand for, in the order Apply runs them.
    QStringList ChosenStatements() const;

    QCheckBox* chkAll = nullptr;
    QTreeWidget* lvClass = nullptr;
    QListWidget* lstUsers = nullptr;
    QListWidget* lstGroups = nullptr;
    QPushButton *cmdAllUsers = nullptr, *cmdNoUsers = nullptr, *cmdAllGroups = nullptr, *cmdNoGroups = nullptr;
    QCheckBox* chkPublic = nullptr;
    QList<QCheckBox*> chkPrivilege;
    QList<QRadioButton*> optAction;
    QPushButton* cmdApply = nullptr;

private:
    void setChecked(QListWidget* list, bool on);
    void addClass(const QString& name, const QString& type, const QVariant& acl, const QString& schema);
    QList<privileges::ClassRef> checkedClasses() const;
    static QStringList checkedNames(const QListWidget* list);
};
