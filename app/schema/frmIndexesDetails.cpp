// The index browser's node clicks: the details of the clicked index, indexed column or
// datasource, and the column nodes of every index at the first index click after a refresh.
#include "IndexQueries.h"
#include "CatalogText.h"
#include "Statements.h"
#include "Status.h"
#include "basGlobal.h"
#include "frmIndexes.h"
#include "platform/err/Err.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// The columns of the column query, in its order.
enum { cIndexOid, cIndexName, cColumnOid, cColumnName, cPosition, cType, cLength, cComments };

} // namespace

void frmIndexes::trvBrowser_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    platform::trap(
        QStringLiteral("frmIndexes, trvBrowser_NodeClick"),
        [&] {
            switch (KeyedTree::Kind(node).unicode()) {
            case 'I': showIndex(node); break;
            case 'F': showColumn(node); break;
            case 'D': showDatasourceNode(); break;
            default: return;
            }
            node->setExpanded(true);
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
}

void frmIndexes::showIndex(QTreeWidgetItem* node) {
    basMisc::BeginStatus(QStringLiteral("Retrieving Index Info..."));
    fraDetails->HideOthers(fraIndex);
    const auto row = m_indexRows.constFind(KeyedTree::Key(node).mid(2));
    if (row != m_indexRows.constEnd()) {
        const long long r = row.value();
        txtOID->setText(rsIndexes.cellText(r, IndexOid));
        txtTable->setText(rsIndexes.cellText(r, IndexTable));
        txtUnique->setText(rsIndexes.cellText(r, IndexUnique));
        txtPrimary->setText(rsIndexes.cellText(r, IndexPrimary));
        txtLossy->setText(rsIndexes.cellText(r, IndexLossy));
        txtComments->setPlainText(rsIndexes.cellText(r, IndexComments));
    }
    if (!rsIndexColumns.IsOpen()) addColumnNodes();
    basMisc::EndStatus();
    fraDetails->Show(fraIndex);
}

// One read for the columns of every index; a row whose index is not in the tree (hidden by the
// filter, or dropped since the refresh) or whose node is there already adds nothing.
void frmIndexes::addColumnNodes() {
    rsIndexColumns = basMisc::OpenLogged(schema::IndexColumnsQuery(), ado::adOpenStatic);
    m_columnRows.clear();
    const long long n = rsIndexColumns.rowCount();
    trvBrowser->setUpdatesEnabled(false);
    trvBrowser->BeginBatch();
    for (long long r = 0; r < n; ++r) {
        const QString columnOid = rsIndexColumns.cellText(r, cColumnOid);
        const QString name = rsIndexColumns.cellText(r, cColumnName);
        if (trvBrowser->TryAdd(QStringLiteral("I:") + rsIndexColumns.cellText(r, cIndexOid),
                               QStringLiteral("F:") + columnOid + QLatin1Char(':') + name, name, 3))
            m_columnRows.insert(columnOid, r);
    }
    trvBrowser->EndBatch();
    trvBrowser->setUpdatesEnabled(true);
    if (n > 0) rsIndexColumns.MoveFirst();
}

void frmIndexes::showColumn(QTreeWidgetItem* node) {
    basMisc::BeginStatus(QStringLiteral("Retrieving Index Column Definitions..."));
    fraDetails->HideOthers(fraColumn);
    // "F:" + column key + ":" + name: the key alone finds the row, whatever the names
    const QString key = KeyedTree::Key(node).mid(2);
    const auto row = m_columnRows.constFind(key.left(key.indexOf(QLatin1Char(':'))));
    if (row != m_columnRows.constEnd()) {
        const long long r = row.value();
        const QString type = rsIndexColumns.cellText(r, cType);
        txtColOID->setText(rsIndexColumns.cellText(r, cColumnOid));
        txtNumber->setText(rsIndexColumns.cellText(r, cPosition));
        txtLength->setText(basMisc::ColumnLengthText(type, rsIndexColumns.cellText(r, cLength).toLongLong()));
        txtType->setText(type);
        txtColComments->setPlainText(rsIndexColumns.cellText(r, cComments));
    }
    fraDetails->Show(fraColumn);
}

void frmIndexes::showDatasourceNode() {
    fraDetails->HideOthers(fraDatasource);
    showDatasource(basGlobal::gConnection.ConnectionTimeout());
    fraDetails->Show(fraDatasource);
    showVersion(true);
}
