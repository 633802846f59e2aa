#pragma once
// The index browser: the indexes of the database as a tree under the datasource, each with its
// indexed columns, and the details of the clicked node in one of three frames beside it. The
// indexes come from one query per refresh; the columns of all of them from one query at the
// first index click after it. Both stay open, so later clicks are answered from memory.
#include "TreeBrowser.h"
#include "platform/ado/Ado.h"
#include <QHash>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmIndexes : public TreeBrowser {
    Q_OBJECT
public:
    explicit frmIndexes(QWidget* parent = nullptr);
    ~frmIndexes() override;

    void Form_Unload() override;
    void cmdRefresh_Click() override;
    void chkIndexes_Click();
    void trvBrowser_NodeClick(QTreeWidgetItem* node) override;
    void cmdAddIndex_Click();
    void cmdDropIndex_Click();
    void cmdComment_Click();

    QPushButton *cmdAddIndex = nullptr, *cmdDropIndex = nullptr, *cmdComment = nullptr, *cmdRefresh = nullptr;
    QCheckBox* chkIndexes = nullptr;
    QGroupBox *fraIndex = nullptr, *fraColumn = nullptr;
    QLineEdit *txtOID = nullptr, *txtTable = nullptr, *txtUnique = nullptr, *txtPrimary = nullptr, *txtLossy = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    QLineEdit *txtColOID = nullptr, *txtNumber = nullptr, *txtLength = nullptr, *txtType = nullptr;
    QPlainTextEdit* txtColComments = nullptr;

    // Open from a refresh (and, for the columns, the first index click after it) to the next.
    ado::Recordset rsIndexes, rsIndexColumns;

private:
    // The columns of rsIndexes, in the order its query lists them.
    enum IndexField { IndexOid, IndexName, IndexTable, IndexUnique, IndexPrimary, IndexLossy, IndexComments };

    void buildControls();
    void closeCached();
    void addColumnNodes();
    void showIndex(QTreeWidgetItem* node);
    void showColumn(QTreeWidgetItem* node);
    void showDatasourceNode();

    // Rows by identifier, so a click finds its row without walking the recordset.
    QHash<QString, long long> m_indexRows;    // index_oid -> row of rsIndexes
    QHash<QString, long long> m_columnRows;   // column_oid -> row of rsIndexColumns
};
