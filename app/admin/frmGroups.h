#pragma once
// The groups window: the server's user groups in a grid with the member names of the
// selected group, and refresh, create, drop, and adding or removing the chosen user.
#include "GridBrowser.h"

class Kx_AdoSelector;
class QPlainTextEdit;

class frmGroups : public admin::GridBrowser {
    Q_OBJECT
public:
    explicit frmGroups(QWidget* parent = nullptr);

    void cmdRefresh_Click() override;
    void cmdCreate_Click();
    void cmdDrop_Click();
    void cmdAddUser_Click();
    void cmdRemoveUser_Click();
    void dgGroups_RowClick();

    QPlainTextEdit* txtUsers = nullptr;
    Kx_AdoSelector* kxsUsers = nullptr;

protected:
    QString ListQuery() const override;

private:
    void changeMember(bool add);
};
