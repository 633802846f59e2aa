#pragma once
// The result grid's rows: a table model straight over the recordset's client buffer, so a
// million rows open without being copied. It starts with the rows the recordset has read and
// grows as more are fetched, so the first screen needs only the first rows. Rows the row
// editor adds, changes or removes are kept beside the buffer; the recordset itself is never
// written.
#include "platform/ado/Ado.h"
#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <vector>

namespace sqltools {

// One shown value: its display text and whether it is NULL (shown as an empty text).
struct Cell {
    QString text;
    bool isNull = false;
    bool operator==(const Cell& o) const { return isNull == o.isNull && text == o.text; }
};
using Row = std::vector<Cell>;

class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Takes the recordset's fields as the columns and the rows it has read as the rows.
    void load(const ado::Recordset& rs);
    // Whether the server holds rows not yet shown; fetchMore appends up to `rows` of them.
    bool moreRows() const;
    void fetchMore(int rows);
    void fetchAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    QString headerText(int col) const { return m_names.value(col); }
    // "C" + index + ":" + the field's data type, as the row editor reads the type back.
    QString headerKey(int col) const;
    int columnType(int col) const { return m_types.value(col); }

    Cell cell(int row, int col) const;
    Row row(int row) const;
    void setRow(int row, const Row& cells);
    void appendRow(const Row& cells);
    void removeRow(int row);

private:
    // A shown row is a row of the recordset (>= 0) or one added here (-1 - its index in m_added).
    qint64 sourceOf(int row) const;
    void materialize();

    ado::Recordset m_rs;
    QStringList m_names;
    QList<int> m_types;
    qint64 m_base = 0;                 // rows of the recordset
    bool m_reordered = false;          // m_order made on the first removal
    std::vector<qint64> m_order;
    std::vector<Row> m_added;
    QHash<qint64, Row> m_changed;      // recordset row -> the texts the editor gave it
};

} // namespace sqltools
