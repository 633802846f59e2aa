#pragma once
// DataGrid: a list in report view over a host's recordset, one column per shown field, with a
// tool panel and an edit panel through which records are added, changed and deleted. The grid
// keeps a second reference to the host's recordset: a row click moves that recordset to the
// row's record, and the recordset's change notifications reload the list. Events reach the
// host as plain callbacks that run to their end before the grid goes on, which is how a host's
// Cancel flags take effect.
//
// The list position of a row is its record's position in the recordset at all times: the grid
// removes and appends rows exactly where its recordset removes and appends records, so the
// record the host reads is always the one of the selected row.
#include "platform/ado/Ado.h"
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTreeWidget;
class QTreeWidgetItem;
class PropertyBag;

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // ---- Properties ----
    bool HideFirstColumn() const { return m_hideFirstColumn; }
    void setHideFirstColumn(bool v);
    QString ColumnWidths() const { return m_columnWidths; }
    void setColumnWidths(const QString& v);
    QString HeaderText() const { return m_headerText; }
    void setHeaderText(const QString& v);
    bool ViewHeaders() const { return m_viewHeaders; }
    void setViewHeaders(bool v);
    bool ViewTools() const { return m_viewTools; }
    void setViewTools(bool v);
    qint32 RowCount() const;
    qint32 CurrentRow() const;     // 1-based; 0 when no row is selected
    qint32 EditMode() const { return m_editMode; }
    // Keeps the reference (notifications now come from this recordset) and loads the list.
    void setRecordset(const ado::Recordset& rs);
    ado::Recordset Recordset() const { return m_Recordset; }
    // Set only through the saved properties: Add, Edit and Delete stay disabled.
    bool LockData() const { return m_lockData; }

    // ---- Editing methods: false when the request cannot be handed on ----
    bool DeleteRecord();
    bool AddRecord();
    bool EditRecord();
    bool SaveUpdate();
    bool CancelUpdate();

    // ---- Saved properties ----
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // ---- Events to the host ----
    std::function<void()> DblClick;
    std::function<void(qint32 RowNumber, const QStringList& RowData)> RowClick;
    std::function<void(qint32 ColumnNumber, const QString& HeaderText)> HeaderClick;
    std::function<void(qint32 RowNumber, const QStringList& RowData, bool& Cancel)> BeforeDelete;
    std::function<void(const QStringList& RowData)> AfterDelete;
    std::function<void(bool& Cancel)> BeforeAdd;
    std::function<void(const QStringList& RowData, bool Cancelled)> AfterAdd;
    std::function<void(qint32 RowNumber, const QStringList& RowData, bool& Cancel)> BeforeEdit;
    std::function<void(const QStringList& NewRowData, const QStringList& OrigRowData, bool Cancelled)> AfterEdit;
    std::function<void(qint32 FieldNumber, const QString& FieldName, QVariant& FieldData, bool& CancelField,
                       bool& CancelUpdate)>
        ValidateField;
    using MouseHandler = std::function<void(qint16 Button, qint16 Shift, float x, float y)>;
    MouseHandler MouseDown, MouseMove, MouseUp;
    // A property was assigned through the grid's interface (the host saves it).
    std::function<void(const QString& name)> PropertyChanged;

    // ---- Handlers of the child controls (public so hosts and tests can drive them) ----
    void lvData_ItemClick(QTreeWidgetItem* item);
    void lvData_ColumnClick(int column);
    void lvData_DblClick();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdRefresh_Click();

    // The child controls, for hosts that place tooltips and for tests.
    QTreeWidget* list() const { return lvData; }
    QLabel* info() const { return lblInfo; }
    QPushButton* button(const QString& name) const;
    QWidget* editPanel() const { return picEdit; }
    QList<QPlainTextEdit*> fieldBoxes() const { return txtField; }
    QList<QLabel*> fieldLabels() const { return lblField; }
    QScrollBar* scrollBar() const { return scScroll; }
    qint32 NextRow() const { return m_nextRow; }
    // The key of the row at a 1-based position ("R3", "N7", "U2"); empty when none.
    QString RowKey(qint32 position) const;
    void selectRow(qint32 position);   // marks the row selected without a click

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Display
    void LoadGrid();
    void Layout();
    void onRecordsetChange(int reason);
    QList<int> shownFields() const;
    QStringList rowData(QTreeWidgetItem* item) const;
    QString positionText() const;
    void setCounter(const QString& text);
    void applyEditRule();
    void rewriteColumnWidths();
    void moveToPosition(qint32 position);  // the recordset to the record of a list position
    int selectedPosition() const;          // 1-based, 0 for none
    QTreeWidgetItem* selectedItem() const;
    int fieldOfBox(int box) const;
    void mouseEvent(const MouseHandler& h, QEvent* e);

    // Editing
    void BuildEditBox();
    void HideEditBox();
    void fillBoxes();
    void txtField_GotFocus(int index);
    void txtField_Change(int index);
    void scScroll_Change(int value);
    void clearMarks();
    void runSave();

    ado::Recordset m_Recordset;
    int m_listener = 0;
    bool m_selfChange = false;   // the grid's own recordset calls: their notifications load nothing

    bool m_viewTools = true, m_viewHeaders = true, m_lockData = false, m_hideFirstColumn = false;
    QString m_headerText, m_columnWidths;
    qint32 m_editMode = 0;
    qint32 m_nextRow = 1;

    QTreeWidget* lvData = nullptr;
    QWidget* picTools = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdEdit = nullptr, *cmdDelete = nullptr, *cmdRefresh = nullptr,
                *cmdSave = nullptr, *cmdCancel = nullptr;
    QLabel* lblInfo = nullptr;
    QWidget* picEdit = nullptr;
    QScrollBar* scScroll = nullptr;
    QWidget* picScroll = nullptr;
    QList<QLabel*> lblField;
    QList<QPlainTextEdit*> txtField;
    QList<bool> m_marks;
    bool m_filling = false;
};
