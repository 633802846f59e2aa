#pragma once
// The database browser: the databases of the logon's server with their owner, path and
// comment; create, drop (never a template or the database of the logon), comment, and user or
// system ODBC datasources for the selected database on the logon's server and port.
#include "ObjectBrowser.h"

class QPushButton;

class frmDatabases : public schema::ObjectBrowser {
    Q_OBJECT
public:
    explicit frmDatabases(QWidget* parent = nullptr);

    void cmdCreatedb_Click();
    void cmdDropdb_Click();
    void cmdUserDSN_Click();
    void cmdSystemDSN_Click();
    void lstDB_Click() { List_Click(); }

    QPushButton* cmdCreatedb = nullptr;
    QPushButton* cmdDropdb = nullptr;
    QPushButton* cmdUserDSN = nullptr;
    QPushButton* cmdSystemDSN = nullptr;
    QPushButton* cmdComment = nullptr;
    QPushButton* cmdRefresh = nullptr;

protected:
    bool DropRefused() override;
    QString DropStatement() const override;
    void RunDrop(const QString& sql) override;

private:
    void createDatasource(bool system);
};
