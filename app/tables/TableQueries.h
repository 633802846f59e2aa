#pragma once
// The catalogue reads of the table browser, its designer and the constraint builder, for the
// server of the session: the 7.x texts on 7.x servers, and on newer servers equivalents with
// the same column names in the same order, read from pg_catalog directly (so a relation or
// function planted in a schema of the search path takes no part), over the tables of the
// schemas on the search path.
#include <QList>
#include <QString>

namespace tables {

// One row per table: table_name, table_oid, table_owner, table_acl, table_has_indexes,
// table_has_rules, table_is_shared, table_has_triggers, table_has_primarykey, table_comments.
// On newer servers table_name is qualified by its schema where the bare name would reach
// another relation (a table of an earlier schema on the search path, or a view, sequence or
// anything else of that name there), and such a row also gives table_schema and table_relname,
// the parts of the qualified name; they are NULL where table_name is the bare name. The path is the
// schemas' oids as SearchPath reads them; left empty, the statement reads the path itself.
QString TablesQuery(bool showSystemTables, const QList<quint32>& path = {});
// The children of one listed table, by its table_oid, each kind in the order its nodes stand.
// The 7.x key texts find the table by its name (its table_name), as that server's views give it.
QString TableColumnsQuery(quint32 tableOid, bool showSystemColumns);
QString TableChecksQuery(quint32 tableOid);
QString TableForeignKeysQuery(quint32 tableOid);
// Rows per index column; newer servers add index_table_oid.
QString TablePrimaryKeysQuery(quint32 tableOid, const QString& tableName);
QString TableUniquesQuery(quint32 tableOid, const QString& tableName);

// The user tables a new table may inherit from or refer to (key table_oid, text table_name).
QString UserTablesQuery();
// The user columns of a table picked by name, in position order.
QString ReferencedColumnsQuery(const QString& tableName);

// "SELECT version()" and the row count of a table (its name as statements write it), with the
// functions bound to pg_catalog where a search path could put another schema before it.
QString VersionQuery();
// The version (column version) and on newer servers also the search path's schemas in path
// order (column search_path, their oids joined by commas), which SearchPath turns into a list.
QString VersionAndPathQuery();
QList<quint32> SearchPath(const QString& oids);
QString CountQuery(const QString& quotedTable);

} // namespace tables
