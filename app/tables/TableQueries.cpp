#include "TableQueries.h"
#include "SqlText.h"
#include "basGlobal.h"

namespace tables {
namespace {

bool modern() { return basGlobal::gServerProfile.modern(); }
QString lastOid() { return QString::number(LAST_SYSTEM_OID()); }

// The user-table filter of the 7.x texts, with the underscore of the patterns escaped so that
// pg_ and corvane_ match as prefixes only ("pgbench_like" is a user table).
QString userFilter(const QString& oid, const QString& name) {
    return oid + QStringLiteral(" > ") + lastOid() + QStringLiteral(" AND ") + name + QStringLiteral(" NOT LIKE ") +
           basMisc::QuoteLiteral(QStringLiteral("corvane\\_%")) + QStringLiteral(" AND ") + name +
           QStringLiteral(" NOT LIKE ") + basMisc::QuoteLiteral(QStringLiteral("pg\\_%"));
}

QString typedUserFilter(const QString& c) {
    return c + QStringLiteral(".oid > ") + lastOid() + QStringLiteral("::pg_catalog.oid AND ") + c +
           QStringLiteral(".relname NOT LIKE ") + basMisc::QuoteLiteral(QStringLiteral("corvane\\_%")) +
           QStringLiteral("::pg_catalog.text AND ") + c + QStringLiteral(".relname NOT LIKE ") +
           basMisc::QuoteLiteral(QStringLiteral("pg\\_%")) + QStringLiteral("::pg_catalog.text");
}

// An identifier written as a constant of the built-in type.
QString oid(quint32 value) { return QString::number(value) + QStringLiteral("::pg_catalog.oid"); }

// The schemas of the search path (pg_catalog included) with their places in it. Given the
// path as read just before, it is written out as constants: a statement that calls
// current_schemas may not be shared among the server's parallel workers.
QString pathSchemas(const QString& alias, const QList<quint32>& path) {
    if (path.isEmpty())
        return QStringLiteral("(SELECT s.oid, s.nspname, p.pos FROM pg_catalog.pg_namespace s JOIN "
                              "pg_catalog.unnest(pg_catalog.current_schemas(true)) WITH ORDINALITY p(name, pos) ON s.nspname = p.name) ") +
               alias;
    QStringList oids;
    for (quint32 o : path) oids << oid(o);
    return QStringLiteral("(SELECT s.oid, s.nspname, p.pos FROM pg_catalog.pg_namespace s JOIN pg_catalog.unnest(ARRAY[") +
           oids.join(QStringLiteral(", ")) + QStringLiteral("]) WITH ORDINALITY p(oid, pos) ON s.oid = p.oid) ") + alias;
}

QString pathLength(const QList<quint32>& path) {
    return path.isEmpty() ? QStringLiteral("pg_catalog.array_length(pg_catalog.current_schemas(true), 1)") : QString::number(path.size());
}

// The tables a modern server lists: ordinary and partitioned, in the schemas of the search
// path, as alias `c` with its schema as `n` (and `n.pos` its place in the path).
QString listedTables(bool showSystemTables, const QList<quint32>& path) {
    QString s = QStringLiteral("(pg_catalog.pg_class c JOIN ") + pathSchemas(QStringLiteral("n"), path) +
                QStringLiteral(" ON n.oid = c.relnamespace AND c.relkind IN ('r'::pg_catalog.\"char\", 'p'::pg_catalog.\"char\")");
    if (!showSystemTables) s += QStringLiteral(" AND ") + typedUserFilter(QStringLiteral("c"));
    return s + QStringLiteral(")");
}

// The program's comments of user objects, one per key, joined once rather than looked up per row.
// A filter, where given, keeps the sort to the comments the statement can use.
QString descJoin(const QString& alias, const QString& key, const QString& filter = QString()) {
    return QStringLiteral(" LEFT JOIN (SELECT DISTINCT ON (objoid) objoid, description FROM corvane_desc") +
           (filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter) + QStringLiteral(" ORDER BY objoid) ") + alias +
           QStringLiteral(" ON ") + alias + QStringLiteral(".objoid = ") + key;
}

// The comments of one table's constraints.
QString ownConstraints(quint32 tableOid) {
    return QStringLiteral("objoid IN (SELECT k.oid::pg_catalog.int8 FROM pg_catalog.pg_constraint k WHERE k.conrelid = ") + oid(tableOid) +
           QStringLiteral(")");
}

// A built-in object's comment comes from the server, a user object's from the program's table.
QString comment(const QString& oid, const QString& catalog, const QString& alias) {
    return QStringLiteral("CASE WHEN ") + oid + QStringLiteral(" <= ") + lastOid() +
           QStringLiteral("::pg_catalog.oid THEN pg_catalog.obj_description(") + oid + QStringLiteral(", '") + catalog +
           QStringLiteral("') ELSE ") + alias + QStringLiteral(".description END");
}

QString yesNo(const QString& condition) {
    return QStringLiteral("CASE WHEN ") + condition + QStringLiteral(" THEN 'Yes'::pg_catalog.text ELSE 'No'::pg_catalog.text END");
}

QString text(const QString& e) { return e + QStringLiteral("::pg_catalog.text"); }
QString cat(const QString& a, const QString& b) { return QStringLiteral("pg_catalog.textcat(") + a + QStringLiteral(", ") + b + QStringLiteral(")"); }
QString utf8(const QString& e) { return QStringLiteral("pg_catalog.convert_to(") + text(e) + QStringLiteral(", 'UTF8')"); }
const QString Nul = QStringLiteral("pg_catalog.decode('00', 'hex')");
QString bcat(const QString& a, const QString& b) { return QStringLiteral("pg_catalog.byteacat(") + a + QStringLiteral(", ") + b + QStringLiteral(")"); }

// The key of a column, which has no identifier of its own on these servers.
QString columnKey(const QString& a) {
    return QStringLiteral("(4294967296::pg_catalog.int8 + ") + a + QStringLiteral(".attrelid::pg_catalog.int8 * 2048::pg_catalog.int8 + (") +
           a + QStringLiteral(".attnum + 16)::pg_catalog.int8)");
}

const QString TableColumns7 = QStringLiteral(
    "SELECT DISTINCT ON(table_name) table_name, table_oid, table_owner, table_acl, table_has_indexes, table_has_rules, "
    "table_is_shared, table_has_triggers, table_has_primarykey, table_comments FROM corvane_tables");
const QString ColumnColumns7 = QStringLiteral(
    "SELECT table_oid, table_name, column_name, column_oid, column_position, column_type, column_length, column_not_null, "
    "column_default, column_comments FROM corvane_tables");

// The 7.x texts find an index's table by name, as the browser finds its node.
QString keysQuery(bool primary, quint32 tableOid, const QString& tableName) {
    if (!modern()) {
        return QStringLiteral("SELECT index_oid, index_name, index_table, column_name, index_comments FROM corvane_indexes WHERE ") +
               (primary ? QStringLiteral("index_is_primary = 'Yes'")
                        : QStringLiteral("index_is_unique = 'Yes' AND index_is_primary = 'No'")) +
               QStringLiteral(" AND index_table = ") + basMisc::QuoteLiteral(tableName);
    }
    const QString ownIndexes = QStringLiteral("objoid IN (SELECT k.indexrelid::pg_catalog.int8 FROM pg_catalog.pg_index k WHERE k.indrelid = ") +
                               oid(tableOid) + QStringLiteral(")");
    return QStringLiteral("SELECT i.oid AS index_oid, i.relname AS index_name, c.relname AS index_table, a.attname AS column_name, ") +
           comment(QStringLiteral("i.oid"), QStringLiteral("pg_class"), QStringLiteral("d")) +
           QStringLiteral(" AS index_comments, c.oid AS index_table_oid FROM pg_catalog.pg_index x JOIN pg_catalog.pg_class i ON "
                          "i.oid = x.indexrelid JOIN pg_catalog.pg_class c ON c.oid = x.indrelid JOIN pg_catalog.pg_attribute a ON "
                          "a.attrelid = i.oid") +
           descJoin(QStringLiteral("d"), QStringLiteral("i.oid::pg_catalog.int8"), ownIndexes) + QStringLiteral(" WHERE x.indrelid = ") +
           oid(tableOid) + QStringLiteral(" AND ") +
           (primary ? QStringLiteral("x.indisprimary") : QStringLiteral("x.indisunique AND NOT x.indisprimary")) +
           QStringLiteral(" ORDER BY i.oid, a.attnum");
}

} // namespace

QString TablesQuery(bool showSystemTables, const QList<quint32>& path) {
    if (!modern()) {
        if (showSystemTables) return TableColumns7 + QStringLiteral(" ORDER BY table_name");
        return TableColumns7 + QStringLiteral(" WHERE ") + userFilter(QStringLiteral("table_oid"), QStringLiteral("table_name")) +
               QStringLiteral(" ORDER BY table_name");
    }
    // A name is qualified when a relation of that name sits in a schema earlier in the path.
    // The names of the earlier schemas are joined once: a visibility test per table costs
    // more than the rest of the statement on a big catalogue.
    const QString earlier = QStringLiteral(
        "LEFT JOIN (SELECT e.relname, pg_catalog.min(es.pos) AS pos FROM pg_catalog.pg_class e JOIN ") + pathSchemas(QStringLiteral("es"), path) +
        QStringLiteral(" ON es.oid = e.relnamespace WHERE es.pos < ") + pathLength(path) +
        QStringLiteral(" GROUP BY e.relname) h ON h.relname = c.relname AND h.pos < n.pos");
    return QStringLiteral("SELECT CASE WHEN h.relname IS NOT NULL THEN ") +
           cat(cat(text(QStringLiteral("n.nspname")), QStringLiteral("'.'")), text(QStringLiteral("c.relname"))) +
           QStringLiteral(" ELSE ") + text(QStringLiteral("c.relname")) +
           // names as text: the server sorts the rows, and a name holds 64 bytes whatever it says
           QStringLiteral(" END AS table_name, c.oid AS table_oid, pg_catalog.pg_get_userbyid(c.relowner)::pg_catalog.text AS "
                          "table_owner, c.relacl AS table_acl, ") +
           yesNo(QStringLiteral("c.relhasindex")) + QStringLiteral(" AS table_has_indexes, ") +
           yesNo(QStringLiteral("c.relhasrules")) + QStringLiteral(" AS table_has_rules, ") +
           yesNo(QStringLiteral("c.relisshared")) + QStringLiteral(" AS table_is_shared, ") +
           yesNo(QStringLiteral("g.tgrelid IS NOT NULL")) + QStringLiteral(" AS table_has_triggers, ") +
           yesNo(QStringLiteral("k.indrelid IS NOT NULL")) +
           QStringLiteral(" AS table_has_primarykey, ") + comment(QStringLiteral("c.oid"), QStringLiteral("pg_class"), QStringLiteral("d")) +
           QStringLiteral(" AS table_comments, CASE WHEN h.relname IS NOT NULL THEN ") + text(QStringLiteral("n.nspname")) +
           QStringLiteral(" END AS table_schema, CASE WHEN h.relname IS NOT NULL THEN ") + text(QStringLiteral("c.relname")) +
           QStringLiteral(" END AS table_relname FROM ") +
           listedTables(showSystemTables, path) + QLatin1Char(' ') + earlier +
           // the triggers and primary keys joined as whole catalogues rather than searched per
           // table (the triggers in their index's order, a table has one primary key at most)
           QStringLiteral(" LEFT JOIN (SELECT DISTINCT ON (g.tgrelid) g.tgrelid FROM pg_catalog.pg_trigger g ORDER BY g.tgrelid) g ON "
                          "g.tgrelid = c.oid"
                          " LEFT JOIN (SELECT k.indrelid FROM pg_catalog.pg_index k WHERE k.indisprimary) k ON k.indrelid = c.oid") +
           descJoin(QStringLiteral("d"), QStringLiteral("c.oid::pg_catalog.int8")) +
           QStringLiteral(" ORDER BY table_name");
}

QString TableColumnsQuery(quint32 tableOid, bool showSystemColumns) {
    if (!modern()) {
        return ColumnColumns7 + QStringLiteral(" WHERE table_oid = ") + QString::number(tableOid) +
               (showSystemColumns ? QString() : QStringLiteral(" AND column_position > 0")) + QStringLiteral(" ORDER BY column_position");
    }
    // The comments of this table's columns alone: their keys make one range per table.
    const qint64 first = 4294967296LL + qint64(tableOid) * 2048;
    const QString ownColumns = QStringLiteral("objoid BETWEEN ") + QString::number(first) + QStringLiteral("::pg_catalog.int8 AND ") +
                               QString::number(first + 2047) + QStringLiteral("::pg_catalog.int8");
    return QStringLiteral("SELECT c.oid AS table_oid, c.relname AS table_name, a.attname AS column_name, ") + columnKey(QStringLiteral("a")) +
           QStringLiteral(" AS column_oid, a.attnum AS column_position, t.typname AS column_type, "
                          "CASE WHEN a.attlen = -1 AND a.atttypmod = -1 THEN 0 WHEN a.attlen = -1 THEN CASE WHEN t.typname IN "
                          "('bpchar'::pg_catalog.name, 'char'::pg_catalog.name, 'varchar'::pg_catalog.name) THEN a.atttypmod - 4 "
                          "ELSE a.atttypmod END ELSE a.attlen::pg_catalog.int4 END AS column_length, ") +
           yesNo(QStringLiteral("a.attnotnull")) +
           QStringLiteral(" AS column_not_null, COALESCE(pg_catalog.pg_get_expr(ad.adbin, ad.adrelid), ''::pg_catalog.text) AS "
                          "column_default, d.description AS column_comments FROM pg_catalog.pg_class c"
                          " JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND NOT a.attisdropped") +
           (showSystemColumns ? QString() : QStringLiteral(" AND a.attnum > 0")) +
           QStringLiteral(" JOIN pg_catalog.pg_type t ON t.oid = a.atttypid LEFT JOIN pg_catalog.pg_attrdef ad ON ad.adrelid = "
                          "a.attrelid AND ad.adnum = a.attnum") +
           descJoin(QStringLiteral("d"), columnKey(QStringLiteral("a")), ownColumns) + QStringLiteral(" WHERE c.oid = ") + oid(tableOid) +
           QStringLiteral(" ORDER BY column_position");
}

QString TableChecksQuery(quint32 tableOid) {
    if (!modern())
        return QStringLiteral("SELECT * FROM corvane_checks WHERE check_table_oid = ") + QString::number(tableOid) +
               QStringLiteral(" ORDER BY check_table_name, check_name");
    return QStringLiteral("SELECT r.oid AS check_oid, r.conname AS check_name, c.oid AS check_table_oid, c.relname AS "
                          "check_table_name, pg_catalog.pg_get_expr(r.conbin, r.conrelid) AS check_definition, ") +
           comment(QStringLiteral("r.oid"), QStringLiteral("pg_constraint"), QStringLiteral("d")) +
           QStringLiteral(" AS check_comments FROM pg_catalog.pg_constraint r JOIN pg_catalog.pg_class c ON c.oid = r.conrelid") +
           descJoin(QStringLiteral("d"), QStringLiteral("r.oid::pg_catalog.int8"), ownConstraints(tableOid)) +
           QStringLiteral(" WHERE r.conrelid = ") + oid(tableOid) +
           QStringLiteral(" AND r.contype = 'c'::pg_catalog.\"char\" ORDER BY check_table_name, check_name");
}

QString TableForeignKeysQuery(quint32 tableOid) {
    if (!modern()) {
        return QStringLiteral("SELECT oid, tgrelid, tgconstrname, tgnargs, tgargs, CASE WHEN oid <= ") + lastOid() +
               QStringLiteral(" THEN corvane_get_pgdesc(oid) ELSE corvane_get_desc(oid) END AS comments FROM pg_trigger "
                              "WHERE tgisconstraint = TRUE AND tgtype = 21 AND tgrelid = ") +
               QString::number(tableOid);
    }
    // The constraint laid out as the referential trigger's arguments were: name, table,
    // referenced table, match type, then the column pairs, each ended by a NUL byte.
    const QString referenced = QStringLiteral("CASE WHEN pg_catalog.pg_table_is_visible(f.oid) THEN ") + text(QStringLiteral("f.relname")) +
                               QStringLiteral(" ELSE ") + cat(cat(text(QStringLiteral("fn.nspname")), QStringLiteral("'.'")), text(QStringLiteral("f.relname"))) +
                               QStringLiteral(" END");
    const QString match = QStringLiteral("CASE r.confmatchtype WHEN 'f'::pg_catalog.\"char\" THEN 'FULL' WHEN 'p'::pg_catalog.\"char\" "
                                         "THEN 'PARTIAL' ELSE 'UNSPECIFIED' END");
    const QString pairs = QStringLiteral("COALESCE((SELECT pg_catalog.string_agg(") +
                          bcat(bcat(bcat(utf8(QStringLiteral("la.attname")), Nul), utf8(QStringLiteral("fa.attname"))), Nul) +
                          QStringLiteral(", ''::pg_catalog.bytea ORDER BY k.i) FROM ROWS FROM (pg_catalog.unnest(r.conkey), pg_catalog.unnest(r.confkey)) WITH ORDINALITY "
                                         "AS k(l, f, i) JOIN pg_catalog.pg_attribute la ON la.attrelid = r.conrelid AND la.attnum = k.l "
                                         "JOIN pg_catalog.pg_attribute fa ON fa.attrelid = r.confrelid AND fa.attnum = k.f), "
                                         "''::pg_catalog.bytea)");
    QString args = utf8(QStringLiteral("r.conname"));
    for (const QString& part : {text(QStringLiteral("c.relname")), referenced, match}) args = bcat(bcat(args, Nul), utf8(part));
    args = bcat(bcat(args, Nul), pairs);
    return QStringLiteral("SELECT r.oid AS oid, r.conrelid AS tgrelid, r.conname AS tgconstrname, "
                          "4 + 2 * pg_catalog.cardinality(r.conkey) AS tgnargs, ") +
           args + QStringLiteral(" AS tgargs, ") + comment(QStringLiteral("r.oid"), QStringLiteral("pg_constraint"), QStringLiteral("d")) +
           QStringLiteral(" AS comments FROM pg_catalog.pg_constraint r JOIN pg_catalog.pg_class c ON c.oid = r.conrelid JOIN "
                          "pg_catalog.pg_class f ON f.oid = r.confrelid JOIN pg_catalog.pg_namespace fn ON fn.oid = f.relnamespace") +
           descJoin(QStringLiteral("d"), QStringLiteral("r.oid::pg_catalog.int8"), ownConstraints(tableOid)) +
           QStringLiteral(" WHERE r.conrelid = ") + oid(tableOid) +
           // the copies the server keeps on the same table for each partition of a referenced
           // partitioned table are one key to the user
           QStringLiteral(" AND r.contype = 'f'::pg_catalog.\"char\" AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_constraint p "
                          "WHERE p.oid = r.conparentid AND p.conrelid = r.conrelid) ORDER BY r.conname");
}

QString TablePrimaryKeysQuery(quint32 tableOid, const QString& tableName) { return keysQuery(true, tableOid, tableName); }
QString TableUniquesQuery(quint32 tableOid, const QString& tableName) { return keysQuery(false, tableOid, tableName); }

QString UserTablesQuery() {
    if (!modern()) {
        return QStringLiteral("SELECT DISTINCT ON(table_name) table_oid, table_name FROM corvane_tables WHERE ") +
               userFilter(QStringLiteral("table_oid"), QStringLiteral("table_name")) + QStringLiteral(" ORDER BY table_name");
    }
    // Only tables the bare name reaches, since the name alone goes into the statement.
    return QStringLiteral("SELECT c.oid AS table_oid, c.relname AS table_name FROM pg_catalog.pg_class c WHERE c.relkind IN "
                          "('r'::pg_catalog.\"char\", 'p'::pg_catalog.\"char\") AND pg_catalog.pg_table_is_visible(c.oid) AND ") +
           typedUserFilter(QStringLiteral("c")) + QStringLiteral(" ORDER BY c.relname");
}

QString ReferencedColumnsQuery(const QString& tableName) {
    if (!modern()) {
        return QStringLiteral("SELECT column_name FROM corvane_tables WHERE column_position > 0 AND table_name = ") +
               basMisc::QuoteLiteral(tableName) + QStringLiteral(" ORDER BY column_position");
    }
    return QStringLiteral("SELECT a.attname AS column_name FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = "
                          "a.attrelid WHERE c.relname = ") +
           basMisc::QuoteLiteral(tableName) +
           QStringLiteral("::pg_catalog.name AND c.relkind IN ('r'::pg_catalog.\"char\", 'p'::pg_catalog.\"char\") AND "
                          "pg_catalog.pg_table_is_visible(c.oid) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum");
}

QString VersionQuery() { return modern() ? QStringLiteral("SELECT pg_catalog.version()") : QStringLiteral("SELECT version()"); }

QString VersionAndPathQuery() {
    if (!modern()) return VersionQuery();
    return QStringLiteral("SELECT pg_catalog.version() AS version, pg_catalog.array_to_string(ARRAY(SELECT s.oid FROM "
                          "pg_catalog.unnest(pg_catalog.current_schemas(true)) WITH ORDINALITY p(name, pos) JOIN "
                          "pg_catalog.pg_namespace s ON s.nspname = p.name ORDER BY p.pos), ',') AS search_path");
}

QList<quint32> SearchPath(const QString& oids) {
    QList<quint32> path;
    for (const QString& part : oids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const quint32 o = part.toUInt(&ok);
        if (!ok) return {};   // not what the statement gives: let the server read its path itself
        path << o;
    }
    return path;
}

QString CountQuery(const QString& quotedTable) {
    return (modern() ? QStringLiteral("SELECT pg_catalog.count(*) As records FROM ") : QStringLiteral("SELECT count(*) As records FROM ")) +
           quotedTable;
}

} // namespace tables
