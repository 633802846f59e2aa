#pragma once
// "Psql": starts psql, connected as the session's user to a host and database the user may
// edit, in a terminal window of its own. Host and database are remembered per datasource,
// the path of psql once per machine.
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmPsql : public QWidget {
    Q_OBJECT
public:
    explicit frmPsql(QWidget* parent = nullptr);

    void Form_Load();
    void txtHost_Change();
    void txtDatabase_Change();
    void txtPath_Change();
    void cmdBrowse_Click();
    void cmdExecute_Click();

    QLineEdit* txtHost = nullptr;
    QLineEdit* txtDatabase = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QCheckBox* chkDebug = nullptr;
    QPushButton* cmdExecute = nullptr;
};
