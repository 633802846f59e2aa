#pragma once
// The result viewer: one window per result, the rows of an open recordset in a grid, and an
// editor that adds, changes and deletes rows when they come from one plain table.
#include "ResultModel.h"
#include "platform/ado/Ado.h"
#include <QTimer>
#include <QWidget>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTableView;

class frmSQLOutput : public QWidget {
    Q_OBJECT
public:
    explicit frmSQLOutput(QWidget* parent = nullptr);
    ~frmSQLOutput() override;

    // Takes the recordset (kept until the window closes, never written through), finds out
    // whether its rows can be edited and loads the grid.
    void Display(ado::Recordset& rsQuery);

    void Form_Load();
    void Form_Unload();
    void lvData_ItemClick();
    // Reads the next rows of a result that is still arriving, between the user's events.
    void tmrRows_Timer();

    // The row editor.
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdCancel_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void txtField_Change(int index);
    void txtField_GotFocus(int index);

    // State the callers and tests read.
    QString szTable;
    QString szWhere;
    bool bEditable = false;

    QTableView* lvData = nullptr;
    sqltools::ResultModel* model = nullptr;
    QWidget* picTools = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblInfo = nullptr;
    QWidget* picEdit = nullptr;      // the edit panel, a scroll area over the rows
    QWidget* picScroll = nullptr;    // its fields
    QScrollBar* scScroll = nullptr;  // its scroll bar
    std::vector<QLabel*> lblField;
    std::vector<QPlainTextEdit*> txtField;
    std::vector<bool> txtFieldTag;   // "Y": changed since filled

    // The selected row (0-based), -1 when none.
    void fitColumns();
    int selectedRow() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LoadGrid();
    void BuildEditBox();
    void HideEditBox();
    void showCounter();
    // The rest of a result still arriving, read before the row editor works on the whole of it.
    void readAllRows();
    void selectRow(int row);
    QString boxText(int i) const;
    void saveAdd();
    void saveEdit();
    // The WHERE part that names row r by every column, within the query's own condition.
    QString rowWhere(int r) const;
    // Asks the catalogue whether a name of the query is an ordinary table.
    bool isPlainTable(const QString& asWritten, const QString& bare) const;

    ado::Recordset m_rs;
    bool m_filling = false;
    QTimer* tmrRows = nullptr;
};
