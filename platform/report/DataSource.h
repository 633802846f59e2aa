#pragma once
// The rows a report lays out: a recordset of the session, or the rows saved in a report file.
// The engine reads cells by row and column without moving any cursor.
#include "ReportFile.h"
#include "platform/ado/Ado.h"
#include <memory>

namespace report {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual long long rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int col) const = 0;
    virtual bool isNull(long long row, int col) const = 0;
    virtual QString text(long long row, int col) const = 0;   // "" for NULL
    // The column of that name, letter case ignored; -1 when there is none.
    int columnIndex(const QString& name) const;
};

// The rows of an open recordset (all of them are on the client).
std::shared_ptr<DataSource> RecordsetSource(const ado::Recordset& rs);
std::shared_ptr<DataSource> SavedSource(const SavedData& saved);

} // namespace report
