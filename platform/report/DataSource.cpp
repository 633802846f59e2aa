/*
 * Puts recordset rows and saved report rows behind one interface of cells addressed by row and
 * column. The two factory functions choose the adapter, and columnIndex is built on the virtual
 * methods, so it works for both.
 */
#include "DataSource.h"

namespace report {

// When two columns have names that differ only in case, the one further left wins.
int DataSource::columnIndex(const QString& name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

namespace {

class RsSource : public DataSource {
public:
    explicit RsSource(ado::Recordset rs) : m_rs(std::move(rs)) {
        // The names are copied once, so the column count and names stay as they were when the
        // source was made.
        for (int i = 0; i < m_rs.FieldCount(); ++i) m_names << m_rs.Fields(i).Name();
    }
    long long rowCount() const override { return m_rs.rowCount(); }
    int columnCount() const override { return int(m_names.size()); }
    QString columnName(int col) const override { return m_names.value(col); }
    bool isNull(long long row, int col) const override { return m_rs.cellIsNull(row, col); }
    QString text(long long row, int col) const override { return m_rs.cellText(row, col); }

private:
    ado::Recordset m_rs;   // a reference: the report keeps the rows alive
    QStringList m_names;
};

class Saved : public DataSource {
public:
    explicit Saved(SavedData d) : m_d(std::move(d)) {}
    long long rowCount() const override { return m_d.rows.size(); }
    int columnCount() const override { return int(m_d.columns.size()); }
    QString columnName(int col) const override { return m_d.columns.value(col); }
    // Row must lie within rowCount, as it is not checked. A column past the end of a short row
    // reads as NULL, because value() then yields an empty optional.
    bool isNull(long long row, int col) const override { return !m_d.rows[row].value(col).has_value(); }
    QString text(long long row, int col) const override { return m_d.rows[row].value(col).value_or(QString()); }

private:
    SavedData m_d;
};

} // namespace

std::shared_ptr<DataSource> RecordsetSource(const ado::Recordset& rs) {
    // Tested before the adapter is built, because its constructor already reads the fields.
    if (!rs || !rs.IsOpen())
        throw platform::Error(platform::err::NotAllowedClosed,
                              QStringLiteral("Operation is not allowed when the object is closed."),
                              QStringLiteral("Report Engine"));
    return std::make_shared<RsSource>(rs);
}

std::shared_ptr<DataSource> SavedSource(const SavedData& saved) { return std::make_shared<Saved>(saved); }

} // namespace report
