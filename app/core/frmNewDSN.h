#pragma once
// The new-datasource dialog of the logon dialog: a user or system datasource of the
// PostgreSQL driver for a server, port and database.
#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class frmODBCLogon;

class frmNewDSN : public QDialog {
    Q_OBJECT
public:
    explicit frmNewDSN(frmODBCLogon* owner);

    QLineEdit* txtName = nullptr;
    QLineEdit* txtServer = nullptr;
    QLineEdit* txtDatabase = nullptr;
    QLineEdit* txtPort = nullptr;
    std::array<QPushButton*, 2> cmdCreate{};   // 0 user datasource, 1 system datasource

    void Form_Load();
    void cmdCreate_Click(int Index);

private:
    frmODBCLogon* m_logon;
};
