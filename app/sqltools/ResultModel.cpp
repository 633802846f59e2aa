/*
 * Serves a recordset's rows to a view and lays the row editor's edits over them. Each lookup of a
 * value goes through cell, which has sourceOf turn the shown row into a source number and then
 * picks the added row, the changed row or the recordset's own value. Until the first removal the
 * order is computed from m_base; after it, the list that materialize wrote into m_order decides.
 * load starts over and drops edits and order alike.
 */
#include "ResultModel.h"
#include "Status.h"
#include <QColor>
#include <QFont>

namespace sqltools {

void ResultModel::load(const ado::Recordset& rs) {
    beginResetModel();
    m_rs = rs;
    m_names.clear();
    m_types.clear();
    m_order.clear();
    m_added.clear();
    m_changed.clear();
    m_reordered = false;
    m_base = 0;
    // A null or closed recordset leaves a model with no columns and no rows, since everything was
    // emptied above.
    if (rs && rs.IsOpen()) {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            m_names << rs.Fields(i).Name();
            m_types << rs.Fields(i).Type();
        }
        m_base = rs.rowsFetched();
    }
    endResetModel();
}

bool ResultModel::moreRows() const { return m_rs && m_rs.IsOpen() && m_rs.moreRows(); }

void ResultModel::fetchMore(int rows) {
    if (!moreRows()) return;
    const qint64 before = m_base;
    m_rs.fetchMore(rows);
    const qint64 now = m_rs.rowsFetched();
    if (now <= before) return;
    // New rows of the result stand before the rows the editor added.
    const int at = m_reordered ? int(m_order.size()) : int(before);
    // The recordset has already grown, but rowCount still answers from m_base or m_order, so the
    // view sees the old count until the lines below. Going from 100 to 150 rows without m_order
    // announces rows 100 to 149.
    beginInsertRows({}, at, at + int(now - before) - 1);
    if (m_reordered)
        for (qint64 s = before; s < now; ++s) m_order.push_back(s);
    m_base = now;
    endInsertRows();
}

// Reads in batches of up to 1048576 rows, each announced to the view as an insertion of its own.
void ResultModel::fetchAll() {
    while (moreRows()) fetchMore(1 << 20);
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return int(m_reordered ? qint64(m_order.size()) : m_base + qint64(m_added.size()));
}

int ResultModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_names.size()); }

// Without m_order the recordset's rows come first: with m_base 100, row 100 gives -1 and row 101
// gives -2, which stand for m_added[0] and m_added[1]. The row must lie below rowCount.
qint64 ResultModel::sourceOf(int row) const {
    if (m_reordered) return m_order[size_t(row)];
    return row < m_base ? row : -1 - (row - m_base);
}

Cell ResultModel::cell(int row, int col) const {
    const qint64 s = sourceOf(row);
    if (s < 0) return m_added[size_t(-1 - s)][size_t(col)];
    if (!m_changed.isEmpty()) {
        // Changes are keyed by recordset row, not by shown row, so a removal further up does not
        // shift them.
        const auto it = m_changed.constFind(s);
        if (it != m_changed.constEnd()) return (*it)[size_t(col)];
    }
    if (m_rs.cellIsNull(s, col)) return {QString(), true};
    return {m_rs.cellText(s, col), false};
}

Row ResultModel::row(int r) const {
    Row out;
    out.reserve(size_t(m_names.size()));
    for (int c = 0; c < m_names.size(); ++c) out.push_back(cell(r, c));
    return out;
}

namespace {
bool numericType(int t) {
    switch (t) {
    case ado::adTinyInt: case ado::adSmallInt: case ado::adInteger: case ado::adBigInt:
    case ado::adSingle: case ado::adDouble: case ado::adNumeric: case ado::adDecimal:
        return true;
    default:
        return false;
    }
}
} // namespace

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        // NULL reads as such, set apart (grey, italic) from an empty text. A cell shows the
        // beginning of a long value: laying out megabytes for one line of the list would
        // stall the viewer; the row editor and the exporters have it whole.
        const Cell c = cell(index.row(), index.column());
        if (c.isNull) return QStringLiteral("NULL");
        return role == Qt::DisplayRole ? basMisc::ShownText(c.text, 1000, 4) : basMisc::ShownText(c.text);
    }
    case Qt::ForegroundRole:
        if (cell(index.row(), index.column()).isNull) return QColor(Qt::gray);
        return {};
    case Qt::FontRole:
        if (cell(index.row(), index.column()).isNull) {
            QFont f;
            f.setItalic(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (numericType(m_types.value(index.column()))) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole) return m_names.value(section);
    if (o == Qt::Horizontal && role == Qt::UserRole) return headerKey(section);
    return QAbstractTableModel::headerData(section, o, role);
}

QString ResultModel::headerKey(int col) const {
    return QStringLiteral("C%1:%2").arg(col).arg(m_types.value(col));
}

// The cells replace the whole row, so they need one entry for each column; cell later indexes them
// by column.
void ResultModel::setRow(int r, const Row& cells) {
    const qint64 s = sourceOf(r);
    if (s < 0) m_added[size_t(-1 - s)] = cells;
    else m_changed.insert(s, cells);
    emit dataChanged(index(r, 0), index(r, int(m_names.size()) - 1));
}

void ResultModel::appendRow(const Row& cells) {
    const int r = rowCount();
    beginInsertRows({}, r, r);
    m_added.push_back(cells);
    // The negated size is the code of the row just added: after the third push it is -3, which
    // cell reads as m_added[2].
    if (m_reordered) m_order.push_back(-qint64(m_added.size()));
    endInsertRows();
}

// Writes out the order that sourceOf computes, because a computed order cannot have gaps. Three
// recordset rows and two added ones give 0, 1, 2, -1, -2; removing row 1 then leaves 0, 2, -1, -2.
void ResultModel::materialize() {
    if (m_reordered) return;
    m_order.resize(size_t(m_base) + m_added.size());
    for (qint64 i = 0; i < m_base; ++i) m_order[size_t(i)] = i;
    for (size_t k = 0; k < m_added.size(); ++k) m_order[size_t(m_base) + k] = -1 - qint64(k);
    m_reordered = true;
}

void ResultModel::removeRow(int r) {
    beginRemoveRows({}, r, r);
    materialize();
    // Only the order entry goes. The row stays in m_added or m_changed, so the codes of the other
    // added rows keep pointing at the right index.
    m_order.erase(m_order.begin() + r);
    endRemoveRows();
}

} // namespace sqltools
