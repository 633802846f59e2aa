#pragma once
// The users window: the server's user accounts in a grid, with refresh, create, drop and
// modify of the selected user; the popup menu mnuCTXUsers calls the same handlers.
#include "GridBrowser.h"

class frmUsers : public admin::GridBrowser {
    Q_OBJECT
public:
    explicit frmUsers(QWidget* parent = nullptr);

    void cmdRefresh_Click() override;
    void cmdCreate_Click();
    void cmdDrop_Click();
    void cmdModify_Click();

protected:
    QString ListQuery() const override;
};
