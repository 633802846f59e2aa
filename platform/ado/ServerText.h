#pragma once
// Date, time and timestamp values as the server writes them. The driver reads such a value
// into its own date structure and writes it out again, whatever type the caller asks for:
// `infinity` becomes 9999-12-31 23:59:59, a year past 9999 comes out garbled and a
// timestamptz loses its offset. A query that can stand as a subquery is therefore run with
// those columns cast to text by the server; the columns keep their own types and base tables.
#include "Impl.h"

namespace ado::detail {

// A column whose values the driver rewrites.
bool driverRewrites(const ColumnInfo& c);

// Prepares `source` on `h` to learn its columns without running it (the parse runs with the
// caller's own path), when it is one query (see ado::SetSubqueryCheck).
struct ServerText {
    bool prepared = false;          // `h` holds the source prepared: execute it as it is
    QString query;                  // else, when not empty: run this instead
    std::vector<ColumnInfo> columns; // with `query`: the source's own columns (base tables when asked)
};
ServerText serverTextQuery(const std::shared_ptr<ConnectionImpl>& conn, SQLHSTMT h, const QString& source, bool withBase);

} // namespace ado::detail
