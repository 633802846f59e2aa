// The table browser's node click: the details frame of the node's kind, filled from the cached
// recordsets, and at the first table click after a refresh the child nodes of every table.
#include "frmTables.h"
#include "Statements.h"
#include "Status.h"
#include "TableQueries.h"
#include "TableText.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr int RowRole = Qt::UserRole + 1;   // the node's row in its cached recordset

int col(const ado::Recordset& rs, const QString& name) {
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    throw platform::Error(platform::err::ItemNotFound, QStringLiteral("Item cannot be found in the collection: ") + name);
}

QString cell(const ado::Recordset& rs, int row, const QString& name) { return rs.cellText(row, col(rs, name)); }

// Multi-line boxes are built with CR LF; the box itself keeps LF.
void setLines(QPlainTextEdit* box, const QString& text) { box->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))); }

int rowOf(const QTreeWidgetItem* node) {
    bool ok = false;
    const int r = node->data(0, RowRole).toInt(&ok);
    return ok ? r : -1;
}

void openCached(ado::Recordset& rs, const QString& sql) {
    basMisc::LogLine(QStringLiteral("Executing: ") + sql);
    rs.Open(sql, basGlobal::gConnection, ado::adOpenStatic, ado::adLockReadOnly);
}

void backToFirst(ado::Recordset& rs) {
    if (rs.IsOpen() && rs.rowCount() > 0) rs.MoveFirst();
}

} // namespace

void frmTables::trvBrowser_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    platform::trap(
        QStringLiteral("frmTables, trvBrowser_NodeClick"),
        [&] {
            repaint();
            switch (KeyedTree::Kind(node).unicode()) {
            case 'T': showTable(node); break;
            case 'F': showColumn(node); break;
            case 'C': showCheck(node); break;
            case 'O': showForeignKey(node); break;
            case 'P': showKey(node, rsPrimaryKeys, m_primaryRows, txtPrimaryOID, txtPrimaryColumns, txtPrimaryComments); break;
            case 'U': showKey(node, rsUniques, m_uniqueRows, txtUniqueOID, txtUniqueColumns, txtUniqueComments); break;
            case 'D':
                fraDetails->HideOthers(fraDatasource);
                showDatasource(basGlobal::gConnection.CommandTimeout());
                fraDetails->Show(fraDatasource);
                showVersion();
                break;
            default: break;
            }
            node->setExpanded(true);
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmTables::showTable(QTreeWidgetItem* node) {
    basMisc::BeginStatus(QStringLiteral("Retrieving Table Info..."));
    fraDetails->HideOthers(fraTable);
    const TableInfo* t = tableOf(node);
    if (t && rsTables.IsOpen() && t->row < rsTables.rowCount()) {
        const int r = t->row;
        txtOID->setText(cell(rsTables, r, QStringLiteral("table_oid")));
        txtOwner->setText(cell(rsTables, r, QStringLiteral("table_owner")));
        txtPermissions->setText(cell(rsTables, r, QStringLiteral("table_acl")));
        if (tables::IsUnreadable(t->name)) {
            txtRows->setText(QStringLiteral("Unknown"));
        } else {
            ado::Recordset rs = basMisc::OpenLogged(tables::CountQuery(t->quoted()));
            txtRows->setText(rs.EOF_() ? QStringLiteral("Unknown") : rs.Fields(QStringLiteral("records")).Text());
            rs.Close();
        }
        txtIndexes->setText(cell(rsTables, r, QStringLiteral("table_has_indexes")));
        txtRules->setText(cell(rsTables, r, QStringLiteral("table_has_rules")));
        txtShared->setText(cell(rsTables, r, QStringLiteral("table_is_shared")));
        txtTriggers->setText(cell(rsTables, r, QStringLiteral("table_has_triggers")));
        txtPrimaryKey->setText(cell(rsTables, r, QStringLiteral("table_has_primarykey")));
        setLines(txtComments, cell(rsTables, r, QStringLiteral("table_comments")));
    }
    loadChildren();
    basMisc::EndStatus();
    fraDetails->Show(fraTable);
}

// Each closed child recordset is opened and its nodes added; one already open is left alone, so
// a load that failed part-way is completed by the next click without adding nodes twice.
void frmTables::loadChildren() {
    const bool system = chkTables->isChecked();
    // Whatever was added before a failure still reaches the tree.
    struct Guard {
        KeyedTree* t;
        ~Guard() {
            t->EndBatch();
            t->setUpdatesEnabled(true);
        }
    } guard{trvBrowser};
    trvBrowser->setUpdatesEnabled(false);
    trvBrowser->BeginBatch();
    if (!rsColumns.IsOpen()) {
        openCached(rsColumns, tables::ColumnsQuery(chkFields->isChecked(), system));
        addColumnNodes();
    }
    if (!rsChecks.IsOpen()) {
        openCached(rsChecks, tables::ChecksQuery(system));
        addCheckNodes();
    }
    if (!rsForeignKeys.IsOpen()) {
        openCached(rsForeignKeys, tables::ForeignKeysQuery(system));
        addForeignKeyNodes();
    }
    if (!rsPrimaryKeys.IsOpen()) {
        openCached(rsPrimaryKeys, tables::PrimaryKeysQuery(system));
        addKeyNodes(rsPrimaryKeys, QLatin1Char('P'), 6, m_primaryRows);
    }
    if (!rsUniques.IsOpen()) {
        openCached(rsUniques, tables::UniquesQuery(system));
        addKeyNodes(rsUniques, QLatin1Char('U'), 7, m_uniqueRows);
    }
}

void frmTables::addColumnNodes() {
    const int cTable = col(rsColumns, QStringLiteral("table_oid")), cKey = col(rsColumns, QStringLiteral("column_oid")),
              cName = col(rsColumns, QStringLiteral("column_name"));
    const long long n = rsColumns.rowCount();
    for (long long r = 0; r < n; ++r) {
        QTreeWidgetItem* parent = trvBrowser->Find(QStringLiteral("T:") + rsColumns.cellText(r, cTable));
        if (!parent) continue;   // a table the filter hides, or one made since the refresh
        if (QTreeWidgetItem* c = trvBrowser->AddUnder(parent, QStringLiteral("F:") + rsColumns.cellText(r, cKey), rsColumns.cellText(r, cName), 3))
            c->setData(0, RowRole, int(r));
    }
    backToFirst(rsColumns);
}

void frmTables::addCheckNodes() {
    const int cTable = col(rsChecks, QStringLiteral("check_table_oid")), cOid = col(rsChecks, QStringLiteral("check_oid")),
              cName = col(rsChecks, QStringLiteral("check_name"));
    const long long n = rsChecks.rowCount();
    for (long long r = 0; r < n; ++r) {
        QTreeWidgetItem* parent = trvBrowser->Find(QStringLiteral("T:") + rsChecks.cellText(r, cTable));
        if (!parent) continue;
        QString name = rsChecks.cellText(r, cName);
        if (name.isEmpty()) name = QStringLiteral("Unamed Check");
        if (QTreeWidgetItem* c = trvBrowser->AddUnder(parent, QStringLiteral("C:") + rsChecks.cellText(r, cOid), name, 4))
            c->setData(0, RowRole, int(r));
    }
    backToFirst(rsChecks);
}

void frmTables::addForeignKeyNodes() {
    const int cTable = col(rsForeignKeys, QStringLiteral("tgrelid")), cOid = col(rsForeignKeys, QStringLiteral("oid")),
              cName = col(rsForeignKeys, QStringLiteral("tgconstrname"));
    const long long n = rsForeignKeys.rowCount();
    for (long long r = 0; r < n; ++r) {
        QTreeWidgetItem* parent = trvBrowser->Find(QStringLiteral("T:") + rsForeignKeys.cellText(r, cTable));
        if (!parent) continue;
        QString name = rsForeignKeys.cellText(r, cName);
        if (name.isEmpty()) name = QStringLiteral("Unamed Foreign Key");
        if (QTreeWidgetItem* c = trvBrowser->AddUnder(parent, QStringLiteral("O:") + rsForeignKeys.cellText(r, cOid), name, 5))
            c->setData(0, RowRole, int(r));
    }
    backToFirst(rsForeignKeys);
}

// One node per index, under its table: found by the table's identifier where the server gives
// it, else by name (the first table node of that text).
void frmTables::addKeyNodes(ado::Recordset& rs, QChar kind, int image, QHash<qint64, QList<int>>& rows) {
    rows.clear();
    const int cOid = col(rs, QStringLiteral("index_oid")), cName = col(rs, QStringLiteral("index_name")),
              cTable = col(rs, QStringLiteral("index_table"));
    int cTableOid = -1;
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).Name().compare(QStringLiteral("index_table_oid"), Qt::CaseInsensitive) == 0) cTableOid = i;
    QHash<QString, QTreeWidgetItem*> byName;
    if (cTableOid < 0) {
        QTreeWidgetItem* root = trvBrowser->Find(rootKey());
        for (int i = 0; root && i < root->childCount(); ++i) {
            QTreeWidgetItem* t = root->child(i);
            if (KeyedTree::Kind(t) == QLatin1Char('T') && !byName.contains(t->text(0))) byName.insert(t->text(0), t);
        }
    }
    const long long n = rs.rowCount();
    for (long long r = 0; r < n; ++r) {
        const QString oid = rs.cellText(r, cOid);
        rows[oid.toLongLong()] << int(r);
        QTreeWidgetItem* parent = cTableOid >= 0 ? trvBrowser->Find(QStringLiteral("T:") + rs.cellText(r, cTableOid))
                                                 : byName.value(rs.cellText(r, cTable), nullptr);
        if (!parent) continue;
        trvBrowser->AddUnder(parent, QString(kind) + QLatin1Char(':') + oid, rs.cellText(r, cName), image);
    }
    backToFirst(rs);
}

void frmTables::showColumn(QTreeWidgetItem* node) {
    basMisc::BeginStatus(QStringLiteral("Retrieving Attribute Definition..."));
    fraDetails->HideOthers(fraColumn);
    const int r = rowOf(node);
    if (rsColumns.IsOpen() && r >= 0 && r < rsColumns.rowCount()) {
        txtColOID->setText(cell(rsColumns, r, QStringLiteral("column_oid")));
        txtNumber->setText(cell(rsColumns, r, QStringLiteral("column_position")));
        const QString type = cell(rsColumns, r, QStringLiteral("column_type"));
        txtLength->setText(tables::ColumnLengthText(type, cell(rsColumns, r, QStringLiteral("column_length")).toLongLong()));
        txtNotNull->setText(cell(rsColumns, r, QStringLiteral("column_not_null")));
        txtType->setText(type);
        txtDefault->setText(cell(rsColumns, r, QStringLiteral("column_default")));
        setLines(txtColComments, cell(rsColumns, r, QStringLiteral("column_comments")));
    }
    fraDetails->Show(fraColumn);
}

void frmTables::showCheck(QTreeWidgetItem* node) {
    basMisc::BeginStatus(QStringLiteral("Retrieving Check Definition..."));
    fraDetails->HideOthers(fraCheck);
    const int r = rowOf(node);
    if (rsChecks.IsOpen() && r >= 0 && r < rsChecks.rowCount()) {
        txtCheckOID->setText(cell(rsChecks, r, QStringLiteral("check_oid")));
        setLines(txtCheckDefinition, cell(rsChecks, r, QStringLiteral("check_definition")));
        setLines(txtCheckComments, cell(rsChecks, r, QStringLiteral("check_comments")));
    }
    fraDetails->Show(fraCheck);
}

void frmTables::showForeignKey(QTreeWidgetItem* node) {
    basMisc::BeginStatus(QStringLiteral("Retrieving Foreign Key Definition..."));
    fraDetails->HideOthers(fraForeign);
    txtForeignTable->clear();
    txtForeignColumns->clear();
    txtLocalColumns->clear();
    const int r = rowOf(node);
    if (rsForeignKeys.IsOpen() && r >= 0 && r < rsForeignKeys.rowCount()) {
        txtForeignOID->setText(cell(rsForeignKeys, r, QStringLiteral("oid")));
        const QVariant raw = rsForeignKeys.cellValue(r, col(rsForeignKeys, QStringLiteral("tgargs")));
        const QByteArray bytes = raw.typeId() == QMetaType::QByteArray ? raw.toByteArray() : raw.toString().toLatin1();
        const bool modern = basGlobal::gServerProfile.modern();
        const tables::ForeignKeyArgs fk =
            tables::ParseForeignKeyArgs(bytes, cell(rsForeignKeys, r, QStringLiteral("tgnargs")).toInt(), modern);
        txtForeignTable->setText(fk.referencedTable);
        setLines(txtLocalColumns, tables::NumberedLines(fk.localColumns));
        setLines(txtForeignColumns, tables::NumberedLines(fk.foreignColumns));
        setLines(txtForeignComments, cell(rsForeignKeys, r, QStringLiteral("comments")));
    }
    fraDetails->Show(fraForeign);
}

void frmTables::showKey(QTreeWidgetItem* node, ado::Recordset& rs, const QHash<qint64, QList<int>>& rows, QLineEdit* oid,
                        QPlainTextEdit* columns, QPlainTextEdit* comments) {
    const bool primary = KeyedTree::Kind(node) == QLatin1Char('P');
    basMisc::BeginStatus(primary ? QStringLiteral("Retrieving Primary Key Definition...")
                                 : QStringLiteral("Retrieving Unique Constraint Definitions..."));
    QWidget* own = primary ? static_cast<QWidget*>(fraPrimary) : static_cast<QWidget*>(fraUnique);
    fraDetails->HideOthers(own);
    columns->clear();
    QString list;
    if (rs.IsOpen()) {
        for (int r : rows.value(KeyedTree::Key(node).mid(2).toLongLong())) {
            oid->setText(cell(rs, r, QStringLiteral("index_oid")));
            setLines(comments, cell(rs, r, QStringLiteral("index_comments")));
            list += cell(rs, r, QStringLiteral("column_name")) + QStringLiteral("\r\n");
        }
    }
    setLines(columns, list);
    fraDetails->Show(own);
}
