/*
 * Builds the SQL texts that list indexes and their columns, and runs none of them. Each public
 * function first asks the session's server profile whether the server is modern: older ones are
 * read through the corvane_indexes view, newer ones from pg_catalog. Both branches must return the
 * same column names in the same order, since a caller cannot tell which one it got. The small
 * helpers above supply pieces shared by the newer texts: Yes/No columns, the join to the program's
 * comments and the computed column key.
 */
#include "IndexQueries.h"
#include "SystemFilter.h"
#include "basGlobal.h"

namespace schema {
namespace {

bool modern() { return basGlobal::gServerProfile.modern(); }

// A condition that is null falls to the ELSE branch and reads "No", so the column is never null.
// The casts give both branches the type text.
QString yesNo(const QString& condition) {
    return QStringLiteral("CASE WHEN ") + condition + QStringLiteral(" THEN 'Yes'::pg_catalog.text ELSE 'No'::pg_catalog.text END");
}

// The program's comments of user objects, one per key.
QString descJoin(const QString& key) {
    // DISTINCT ON keeps one row per objoid, so several comments under one key cannot multiply the
    // rows of the outer query. The LEFT JOIN keeps objects without a comment, with a null
    // description. The caller's key should be an int8 expression, as both uses here are.
    return QStringLiteral(" LEFT JOIN (SELECT DISTINCT ON (objoid) objoid, description FROM corvane_desc ORDER BY objoid) d ON d.objoid = ") + key;
}

// The key of an index's column, which has no identifier of its own on these servers.
const QString ColumnKey = QStringLiteral(
    "(4294967296::pg_catalog.int8 + a.attrelid::pg_catalog.int8 * 2048::pg_catalog.int8 + (a.attnum + 16)::pg_catalog.int8)");

// DISTINCT ON folds the view's rows, one per indexed column, into one per index. It needs an ORDER
// BY that starts with index_name, which IndexListQuery appends.
const QString IndexColumns7 = QStringLiteral(
    "SELECT DISTINCT ON(index_name) index_oid, index_name, index_table, index_is_unique, index_is_primary, index_is_lossy, "
    "index_comments FROM corvane_indexes");

} // namespace

QString IndexListQuery(bool showSystem) {
    if (!modern()) {
        // The parentheses keep WHERE and its conditions together: with system indexes shown, both
        // are left out and ORDER BY follows the FROM clause directly.
        return IndexColumns7 +
               (showSystem ? QString() : QStringLiteral(" WHERE ") + SystemConditions(QStringLiteral("index_name"), QStringLiteral("index_oid"))) +
               QStringLiteral(" ORDER BY index_name");
    }
    // Comments come from two places: up to the last system OID from the server's own
    // obj_description, above it from corvane_desc through the join. WHERE always has the
    // visibility test here, so the system filter is added with AND.
    return QStringLiteral("SELECT DISTINCT ON (i.relname) i.oid AS index_oid, i.relname AS index_name, c.relname AS index_table, ") +
           yesNo(QStringLiteral("x.indisunique")) + QStringLiteral(" AS index_is_unique, ") + yesNo(QStringLiteral("x.indisprimary")) +
           QStringLiteral(" AS index_is_primary, 'No'::pg_catalog.text AS index_is_lossy, CASE WHEN i.oid <= ") +
           OidConstant(LAST_SYSTEM_OID()) +
           QStringLiteral(" THEN pg_catalog.obj_description(i.oid, 'pg_class') ELSE d.description END AS index_comments "
                          "FROM pg_catalog.pg_index x JOIN pg_catalog.pg_class i ON i.oid = x.indexrelid "
                          "JOIN pg_catalog.pg_class c ON c.oid = x.indrelid") +
           descJoin(QStringLiteral("i.oid::pg_catalog.int8")) + QStringLiteral(" WHERE pg_catalog.pg_table_is_visible(i.oid)") +
           (showSystem ? QString() : QStringLiteral(" AND ") + SystemConditions(QStringLiteral("i.relname"), QStringLiteral("i.oid"))) +
           QStringLiteral(" ORDER BY i.relname");
}

// Lists the columns of all visible indexes, system ones included; there is no showSystem filter,
// so a caller picks its index by index_oid or index_name.
QString IndexColumnsQuery() {
    if (!modern()) {
        return QStringLiteral("SELECT index_oid, index_name, column_oid, column_name, column_position, column_type, column_length, "
                              "column_comments FROM corvane_indexes ORDER BY column_position");
    }
    // ta: the table column an index column stands for (none for an expression); indkey counts from 0
    return QStringLiteral("SELECT i.oid AS index_oid, i.relname AS index_name, ") + ColumnKey +
           QStringLiteral(" AS column_oid, a.attname AS column_name, a.attnum AS column_position, t.typname AS column_type, "
                          "CASE WHEN t.typlen = -1 AND COALESCE(ta.atttypmod, a.atttypmod) = -1 THEN 0 WHEN t.typlen = -1 THEN "
                          "CASE WHEN t.typname IN ('bpchar'::pg_catalog.name, 'char'::pg_catalog.name, 'varchar'::pg_catalog.name) "
                          "THEN COALESCE(ta.atttypmod, a.atttypmod) - 4 ELSE COALESCE(ta.atttypmod, a.atttypmod) END "
                          "ELSE t.typlen::pg_catalog.int4 END AS column_length, d.description AS column_comments "
                          "FROM pg_catalog.pg_index x JOIN pg_catalog.pg_class i ON i.oid = x.indexrelid "
                          "JOIN pg_catalog.pg_attribute a ON a.attrelid = i.oid AND a.attnum > 0 AND NOT a.attisdropped "
                          "LEFT JOIN pg_catalog.pg_attribute ta ON ta.attrelid = x.indrelid AND ta.attnum = x.indkey[a.attnum - 1] "
                          "AND ta.attnum > 0 JOIN pg_catalog.pg_type t ON t.oid = COALESCE(ta.atttypid, a.atttypid)") +
           descJoin(ColumnKey) + QStringLiteral(" WHERE pg_catalog.pg_table_is_visible(i.oid) ORDER BY column_position");
}

} // namespace schema
