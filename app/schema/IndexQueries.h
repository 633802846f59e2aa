#pragma once
// The index browser's catalogue reads for the server of the session: the helper view's texts on
// 7.x servers; on newer servers equivalents with the same columns in the same order, read from
// pg_catalog directly, over the indexes visible on the search path.
#include <QString>

namespace schema {

// One row per index, ordered by name: index_oid, index_name, index_table, index_is_unique,
// index_is_primary, index_is_lossy, index_comments.
QString IndexListQuery(bool showSystem);

// One row per indexed column of every index, ordered by position: index_oid, index_name,
// column_oid, column_name, column_position, column_type, column_length, column_comments.
// On newer servers an index's own column takes the type of the table column it indexes (hash
// and gin indexes store another type), and its key is the column key of the comments.
QString IndexColumnsQuery();

} // namespace schema
