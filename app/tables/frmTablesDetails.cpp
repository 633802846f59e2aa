// The table browser's node click: the details frame of the node's kind, filled from the cached
// recordsets; and a table's child nodes, read for that table alone at its first click or
// expansion after a refresh.
#include "frmTables.h"
#include "CatalogText.h"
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

// A row number counts only within one recordset: the first column and the first check of a table
// both hold 0, and the node's kind and parent tell them apart. Key nodes carry none; their rows
// are in primaryRows and uniqueRows.
constexpr int RowRole = Qt::UserRole + 1;   // the node's row in its table's cached recordset

// Ignores case and throws when the column is absent, so a query that lacks it ends in an error
// instead of a read from a wrong column. It walks the fields on each call, so addNodes and
// addKeyNodes look their columns up once, before their loops.
int col(const ado::Recordset& rs, const QString& name) {
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    throw platform::Error(platform::err::ItemNotFound, QStringLiteral("Item cannot be found in the collection: ") + name);
}

QString cell(const ado::Recordset& rs, int row, const QString& name) { return rs.cellText(row, col(rs, name)); }

// Multi-line boxes are built with CR LF; the box itself keeps LF.
void setLines(QPlainTextEdit* box, const QString& text) { box->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))); }

// A node without the role yields an invalid QVariant, whose toInt gives 0, and 0 is a real row. ok
// tells the two apart, and -1 fails the range checks of the callers.
int rowOf(const QTreeWidgetItem* node) {
    bool ok = false;
    const int r = node->data(0, RowRole).toInt(&ok);
    return ok ? r : -1;
}

// If the query throws, the assignment is not reached and rs stays closed, which is how
// loadChildren knows what is still to be read.
void openCached(ado::Recordset& rs, const QString& sql) {
    rs = basMisc::OpenLogged(sql, ado::adOpenStatic, ado::adLockReadOnly);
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
            case 'P': showKey(node, txtPrimaryOID, txtPrimaryColumns, txtPrimaryComments); break;
            case 'U': showKey(node, txtUniqueOID, txtUniqueColumns, txtUniqueComments); break;
            case 'D':
                fraDetails->HideOthers(fraDatasource);
                showDatasource(basGlobal::gConnection.CommandTimeout());
                fraDetails->Show(fraDatasource);
                showVersion();
                break;
            default: break;
            }
            node->setExpanded(true);
            // Of the show methods called above for tables, columns, checks and keys, only
            // showTable ends its own status; the others begin one and rely on this call.
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

// Takes all but the row count from the cached row of rsTables; the count is queried afresh at each
// click. The other frames are hidden first and this one is shown once it is filled, an order the
// other show methods share.
void frmTables::showTable(QTreeWidgetItem* node) {
    basMisc::BeginStatus(QStringLiteral("Retrieving Table Info..."));
    fraDetails->HideOthers(fraTable);
    const std::optional<TableInfo> t = tableOf(node);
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
    loadChildren(node);
    basMisc::EndStatus();
    fraDetails->Show(fraTable);
}

// Opening a table node with its button or the keyboard reads what a click would, without the
// details or the row count.
void frmTables::trvBrowser_Expand(QTreeWidgetItem* node) {
    if (KeyedTree::Kind(node) != QLatin1Char('T')) return;
    const std::optional<TableInfo> t = tableOf(node);
    if (!t) return;
    // find is used because indexing the map would create an entry for a table that has not been
    // read. Returning here, before the trap, means that reopening a table already read touches no
    // status text.
    const auto it = m_children.find(KeyedTree::Key(node).mid(2).toUInt());
    if (it != m_children.end() && it->second.complete()) return;
    platform::trap(
        QStringLiteral("frmTables, trvBrowser_Expand"),
        [&] {
            basMisc::BeginStatus(QStringLiteral("Retrieving Table Info..."));
            loadChildren(node);
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

// Open is the test, not filled: a table without checks has an open rsChecks of no rows and counts
// as read.
bool frmTables::TableChildren::complete() const {
    return rsColumns.IsOpen() && rsChecks.IsOpen() && rsForeignKeys.IsOpen() && rsPrimaryKeys.IsOpen() && rsUniques.IsOpen();
}

// loadChildren makes the entry before its first query, so the pointer can also lead to a table
// read only in part; test a recordset with IsOpen before using it. The pointer holds until the
// table's entry is erased.
const frmTables::TableChildren* frmTables::childrenOf(quint32 tableOid) const {
    const auto it = m_children.find(tableOid);
    return it == m_children.end() ? nullptr : &it->second;
}

// A child node holds its own OID and perhaps a row, but not its table, so the table's OID is cut
// from the parent's key: under "T:18320" the entry sought is 18320.
frmTables::TableChildren* frmTables::ownerOf(const QTreeWidgetItem* node) {
    if (!node || !node->parent()) return nullptr;
    const auto it = m_children.find(KeyedTree::Key(node->parent()).mid(2).toUInt());
    return it == m_children.end() ? nullptr : &it->second;
}

// The five kinds in the order their nodes stand. Each closed recordset of the table is opened
// and its nodes added; one already open is left alone, so a load that failed part-way is
// completed by the next click without adding nodes twice.
void frmTables::loadChildren(QTreeWidgetItem* tableNode) {
    const std::optional<TableInfo> t = tableOf(tableNode);
    if (!t) return;
    const quint32 oid = KeyedTree::Key(tableNode).mid(2).toUInt();
    // Indexing creates an empty entry at the first visit. The reference stays good while other
    // tables are added, as an unordered_map does not move its elements.
    TableChildren& c = m_children[oid];
    if (c.complete()) return;
    // the 7.x key texts find the table by the node's text
    const QString name = tableNode->text(0);
    // Whatever was added before a failure still reaches the tree.
    struct Guard {
        KeyedTree* t;
        // Runs on a throw as well as at the normal end. The batch is closed before updates are
        // allowed again, so the tree is painted with the new nodes in place. Here t is the tree,
        // not the table of the enclosing function.
        ~Guard() {
            t->EndBatch();
            t->setUpdatesEnabled(true);
        }
    } guard{trvBrowser};
    trvBrowser->setUpdatesEnabled(false);
    trvBrowser->BeginBatch();
    if (!c.rsColumns.IsOpen()) {
        // The state of chkFields goes into the query and is thereby fixed in the cached columns:
        // changing the box later does not alter a table whose entry is kept.
        openCached(c.rsColumns, tables::TableColumnsQuery(oid, chkFields->isChecked()));
        addNodes(tableNode, c.rsColumns, QLatin1Char('F'), QStringLiteral("column_oid"), QStringLiteral("column_name"), QString(), 3);
    }
    if (!c.rsChecks.IsOpen()) {
        openCached(c.rsChecks, tables::TableChecksQuery(oid));
        addNodes(tableNode, c.rsChecks, QLatin1Char('C'), QStringLiteral("check_oid"), QStringLiteral("check_name"),
                 QStringLiteral("Unamed Check"), 4);
    }
    if (!c.rsForeignKeys.IsOpen()) {
        openCached(c.rsForeignKeys, tables::TableForeignKeysQuery(oid));
        addNodes(tableNode, c.rsForeignKeys, QLatin1Char('O'), QStringLiteral("oid"), QStringLiteral("tgconstrname"),
                 QStringLiteral("Unamed Foreign Key"), 5);
    }
    if (!c.rsPrimaryKeys.IsOpen()) {
        openCached(c.rsPrimaryKeys, tables::TablePrimaryKeysQuery(oid, name));
        addKeyNodes(tableNode, c.rsPrimaryKeys, QLatin1Char('P'), 6, c.primaryRows);
    }
    if (!c.rsUniques.IsOpen()) {
        openCached(c.rsUniques, tables::TableUniquesQuery(oid, name));
        addKeyNodes(tableNode, c.rsUniques, QLatin1Char('U'), 7, c.uniqueRows);
    }
    // All read: a table without children no longer offers to open. Changing the policy lays
    // out every node of the tree again, so it is left alone where it shows rightly already.
    if (tableNode->childCount() == 0) tableNode->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// One node per row under the table, remembering its row for the details; a key already in the
// tree adds nothing.
void frmTables::addNodes(QTreeWidgetItem* parent, ado::Recordset& rs, QChar kind, const QString& keyColumn, const QString& nameColumn,
                         const QString& unnamed, int image) {
    const int cKey = col(rs, keyColumn), cName = col(rs, nameColumn);
    const long long n = rs.rowCount();
    for (long long r = 0; r < n; ++r) {
        QString name = rs.cellText(r, cName);
        // Columns pass an empty substitute and keep the name as read; checks and foreign keys pass
        // a text that stands in for a blank name.
        if (name.isEmpty() && !unnamed.isEmpty()) name = unnamed;
        // The key joins the kind letter and the OID: a check with OID 18401 becomes "C:18401". The
        // letter keeps objects of different kinds with equal numbers apart.
        if (QTreeWidgetItem* c = trvBrowser->AddUnder(parent, QString(kind) + QLatin1Char(':') + rs.cellText(r, cKey), name, image))
            c->setData(0, RowRole, int(r));
    }
    backToFirst(rs);
}

// One node per index, from its first row; the index's rows are kept for its Columns box.
void frmTables::addKeyNodes(QTreeWidgetItem* parent, ado::Recordset& rs, QChar kind, int image, QHash<qint64, QList<int>>& rows) {
    rows.clear();
    const int cOid = col(rs, QStringLiteral("index_oid")), cName = col(rs, QStringLiteral("index_name"));
    const long long n = rs.rowCount();
    for (long long r = 0; r < n; ++r) {
        const QString oid = rs.cellText(r, cOid);
        rows[oid.toLongLong()] << int(r);
        trvBrowser->AddUnder(parent, QString(kind) + QLatin1Char(':') + oid, rs.cellText(r, cName), image);
    }
    backToFirst(rs);
}

void frmTables::showColumn(QTreeWidgetItem* node) {
    basMisc::BeginStatus(QStringLiteral("Retrieving Attribute Definition..."));
    fraDetails->HideOthers(fraColumn);
    const int r = rowOf(node);
    const TableChildren* owner = ownerOf(node);
    if (owner && owner->rsColumns.IsOpen() && r >= 0 && r < owner->rsColumns.rowCount()) {
        const ado::Recordset& rsColumns = owner->rsColumns;
        txtColOID->setText(cell(rsColumns, r, QStringLiteral("column_oid")));
        txtNumber->setText(cell(rsColumns, r, QStringLiteral("column_position")));
        const QString type = cell(rsColumns, r, QStringLiteral("column_type"));
        txtLength->setText(basMisc::ColumnLengthText(type, cell(rsColumns, r, QStringLiteral("column_length")).toLongLong()));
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
    const TableChildren* owner = ownerOf(node);
    if (owner && owner->rsChecks.IsOpen() && r >= 0 && r < owner->rsChecks.rowCount()) {
        const ado::Recordset& rsChecks = owner->rsChecks;
        // cmdComment_Click takes the object to comment on from this box, as it does from the OID
        // box of each other kind.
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
    const TableChildren* owner = ownerOf(node);
    if (owner && owner->rsForeignKeys.IsOpen() && r >= 0 && r < owner->rsForeignKeys.rowCount()) {
        const ado::Recordset& rsForeignKeys = owner->rsForeignKeys;
        txtForeignOID->setText(cell(rsForeignKeys, r, QStringLiteral("oid")));
        const QVariant raw = rsForeignKeys.cellValue(r, col(rsForeignKeys, QStringLiteral("tgargs")));
        // tgargs may come as raw bytes or as text. toLatin1 turns each character up to U+00FF back
        // into one byte, so text that holds one character per byte keeps its bytes.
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

// Serves both key kinds. The caller passes the boxes, while the frame, the recordset and the row
// lists follow from the node's letter, so the boxes passed must belong to that same kind.
void frmTables::showKey(QTreeWidgetItem* node, QLineEdit* oid, QPlainTextEdit* columns, QPlainTextEdit* comments) {
    const bool primary = KeyedTree::Kind(node) == QLatin1Char('P');
    basMisc::BeginStatus(primary ? QStringLiteral("Retrieving Primary Key Definition...")
                                 : QStringLiteral("Retrieving Unique Constraint Definitions..."));
    QWidget* own = primary ? static_cast<QWidget*>(fraPrimary) : static_cast<QWidget*>(fraUnique);
    fraDetails->HideOthers(own);
    columns->clear();
    QString list;
    const TableChildren* owner = ownerOf(node);
    if (owner && (primary ? owner->rsPrimaryKeys : owner->rsUniques).IsOpen()) {
        const ado::Recordset& rs = primary ? owner->rsPrimaryKeys : owner->rsUniques;
        const QHash<qint64, QList<int>>& rows = primary ? owner->primaryRows : owner->uniqueRows;
        // value returns an empty list for an unknown OID and adds nothing to the hash; the loop is
        // then skipped and the Columns box stays empty.
        for (int r : rows.value(KeyedTree::Key(node).mid(2).toLongLong())) {
            oid->setText(cell(rs, r, QStringLiteral("index_oid")));
            setLines(comments, cell(rs, r, QStringLiteral("index_comments")));
            // For an index on a and b the list grows to "a\r\nb\r\n", one name per row in the
            // recordset's order; setLines then reduces the breaks to LF.
            list += cell(rs, r, QStringLiteral("column_name")) + QStringLiteral("\r\n");
        }
    }
    setLines(columns, list);
    fraDetails->Show(own);
}
