#pragma once
// The table browser: the tables of the database as a tree under the datasource, each with its
// columns, checks, foreign, primary and unique keys; the details of the clicked node in one of
// seven frames beside it; and the table and column commands. The tables come from one query
// per refresh; a table's children from five queries for that table alone when it is first
// clicked or expanded, kept open so that later clicks are answered from memory. Reading them
// per table keeps the first click on a database of ten thousand tables as quick as any other.
#include "TreeBrowser.h"
#include "platform/ado/Ado.h"
#include <QHash>
#include <optional>
#include <unordered_map>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmTables : public TreeBrowser {
    Q_OBJECT
public:
    explicit frmTables(QWidget* parent = nullptr);
    ~frmTables() override;

    void Form_Unload() override;
    void cmdRefresh_Click() override;
    void chkTables_Click();
    void chkFields_Click();
    void trvBrowser_NodeClick(QTreeWidgetItem* node) override;
    // A table node opened in the tree: its children are read, the details stay as they are.
    void trvBrowser_Expand(QTreeWidgetItem* node);

    // The commands on the selected node.
    void cmdAddTable_Click();
    void cmdAddColumn_Click();
    void cmdComment_Click();
    void cmdDropTable_Click();
    void cmdRenTable_Click();
    void cmdRenColumn_Click();
    void cmdData_Click();

    // A listed table as statements name it.
    struct TableInfo {
        int row = -1;          // in rsTables
        QString name;          // the relation's own name
        QString schema;        // empty on servers without schemas
        bool qualified = false;
        QString display;       // the node's text
        // The name for a statement: quoted, and qualified by its schema where the bare name
        // would reach another relation.
        QString quoted() const;
    };
    // The table of a "T:" node, read from its row of rsTables; none for any other node.
    std::optional<TableInfo> tableOf(const QTreeWidgetItem* node) const;

    // The children of one table, read at its first click or expansion after a refresh. Each
    // recordset is open once its nodes are in the tree; one whose read failed stays closed and
    // is read at the next click without adding the others' nodes twice.
    struct TableChildren {
        ado::Recordset rsColumns, rsChecks, rsForeignKeys, rsPrimaryKeys, rsUniques;
        QHash<qint64, QList<int>> primaryRows, uniqueRows;   // the rows of each index
        bool complete() const;
    };
    // nullptr for a table whose children have not been read since the refresh.
    const TableChildren* childrenOf(quint32 tableOid) const;

    QPushButton *cmdAddTable = nullptr, *cmdRenTable = nullptr, *cmdDropTable = nullptr, *cmdData = nullptr,
                *cmdRenColumn = nullptr, *cmdAddColumn = nullptr, *cmdComment = nullptr, *cmdRefresh = nullptr;
    QCheckBox *chkTables = nullptr, *chkFields = nullptr;

    QGroupBox *fraTable = nullptr, *fraColumn = nullptr, *fraCheck = nullptr, *fraForeign = nullptr,
              *fraPrimary = nullptr, *fraUnique = nullptr;
    QLineEdit *txtOID = nullptr, *txtOwner = nullptr, *txtPermissions = nullptr, *txtRows = nullptr, *txtIndexes = nullptr,
              *txtRules = nullptr, *txtShared = nullptr, *txtTriggers = nullptr, *txtPrimaryKey = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    QLineEdit *txtColOID = nullptr, *txtNumber = nullptr, *txtLength = nullptr, *txtType = nullptr, *txtNotNull = nullptr,
              *txtDefault = nullptr;
    QPlainTextEdit* txtColComments = nullptr;
    QLineEdit* txtCheckOID = nullptr;
    QPlainTextEdit *txtCheckDefinition = nullptr, *txtCheckComments = nullptr;
    QLineEdit *txtForeignOID = nullptr, *txtForeignTable = nullptr;
    QPlainTextEdit *txtLocalColumns = nullptr, *txtForeignColumns = nullptr, *txtForeignComments = nullptr;
    QLineEdit* txtPrimaryOID = nullptr;
    QPlainTextEdit *txtPrimaryColumns = nullptr, *txtPrimaryComments = nullptr;
    QLineEdit* txtUniqueOID = nullptr;
    QPlainTextEdit *txtUniqueColumns = nullptr, *txtUniqueComments = nullptr;

    // The listed tables, open from a refresh to the next; their children are in m_children.
    ado::Recordset rsTables;

private:
    void buildControls();
    void closeCached();
    void loadChildren(QTreeWidgetItem* tableNode);
    void addNodes(QTreeWidgetItem* parent, ado::Recordset& rs, QChar kind, const QString& keyColumn, const QString& nameColumn,
                  const QString& unnamed, int image);
    void addKeyNodes(QTreeWidgetItem* parent, ado::Recordset& rs, QChar kind, int image, QHash<qint64, QList<int>>& rows);
    // The children of the table a child node stands under.
    TableChildren* ownerOf(const QTreeWidgetItem* node);
    void showTable(QTreeWidgetItem* node);
    void showColumn(QTreeWidgetItem* node);
    void showCheck(QTreeWidgetItem* node);
    void showForeignKey(QTreeWidgetItem* node);
    void showKey(QTreeWidgetItem* node, QLineEdit* oid, QPlainTextEdit* columns, QPlainTextEdit* comments);
    // The selected table, or none after the "not a table" message.
    std::optional<TableInfo> selectedTable();

    // A listed table's row in rsTables and whether its name is qualified, by table OID: the
    // rest is read from the row when asked, so a refresh of many tables keeps no texts twice.
    struct TableRow {
        int row = -1;
        bool qualified = false;
    };
    QHash<quint32, TableRow> m_tables;
    int m_nameColumn = -1, m_schemaColumn = -1, m_relColumn = -1;   // in rsTables
    std::unordered_map<quint32, TableChildren> m_children;   // by table OID; references stay valid
};
