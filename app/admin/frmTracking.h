#pragma once
// The revision tracking window: the revision log in a grid, the switch and version of the
// tracking that LogQuery stamps on every schema change, the upgrade script writer and the
// clearing of the log.
#include "platform/ado/Ado.h"
#include <QWidget>

class DataGrid;
class Kx_AdoSelector;
class QLineEdit;
class QPushButton;

class frmTracking : public QWidget {
    Q_OBJECT
public:
    explicit frmTracking(QWidget* parent = nullptr);

    void Form_Load();
    void kxsTracking_ItemSelected(const QString& Item, const QString& ItemText);
    void txtTracking_Change();
    void cmdClearLog_Click();
    void cmdGenerate_Click();

    DataGrid* grdLog = nullptr;
    Kx_AdoSelector* kxsTracking = nullptr;
    QLineEdit* txtTracking = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClearLog = nullptr;
    ado::Recordset rsLog;

private:
    void openLog();   // reads the revision log into the grid
    bool m_superuser = false;
    bool m_filling = false;   // the load is putting the stored options into the controls
};
