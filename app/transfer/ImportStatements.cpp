/*
 * Builds the SQL for inserting rows in three shapes: one record per statement, a VALUES list of
 * several records, or one array per column that the server unnests. ArrayBatches tells whether the
 * server can take the third shape, which also needs the result of ColumnCastTypes, one entry per
 * column in the same order. ColumnCastTypes queries the server's catalogue for it, while the
 * insert builders work purely on the texts handed to them. Two further functions give the queries
 * for the table and column lists.
 */
#include "ImportStatements.h"
#include "SqlText.h"
#include "Statements.h"
#include "SystemFilter.h"
#include "basGlobal.h"
#include "platform/err/Err.h"
#include <QHash>

namespace transfer {

using basMisc::QuoteIdent;
using basMisc::QuoteLiteral;

// Walks both lists in step and stops at the shorter one. A filled record always gets one more part
// than it has values: columns a, b, c with 1, empty, 3 give the values 1 and 3 and three parts,
// the head up to "VALUES (", one ", " and the closing ")".
ValuesStatement InsertStatementWithValues(const QString& table, const QStringList& columns, const QStringList& values) {
    QStringList names;
    ValuesStatement st;
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i) {
        if (values.at(i).isEmpty()) continue;
        names << QuoteIdent(columns.at(i));
        st.values << values.at(i);
    }
    // With no column left the statement would have an empty column list, which the server rejects,
    // so the caller gets empty lists and has to test for them.
    if (names.isEmpty()) return {};
    st.parts << QStringLiteral("INSERT INTO ") + QuoteIdent(table) + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                    QStringLiteral(") VALUES (");
    // Starts at 1 because n values need n - 1 separators; InsertStatement relies on the resulting
    // part count.
    for (qsizetype i = 1; i < st.values.size(); ++i) st.parts << QStringLiteral(", ");
    st.parts << QStringLiteral(")");
    return st;
}

QString InsertStatement(const QString& table, const QStringList& columns, const QStringList& values) {
    const ValuesStatement st = InsertStatementWithValues(table, columns, values);
    // value(0) gives an empty string when the list is empty, so a record without values comes back
    // as empty SQL instead of reading out of range.
    QString sql = st.parts.value(0);
    for (qsizetype i = 0; i < st.values.size(); ++i) sql += QuoteLiteral(st.values.at(i)) + st.parts.at(i + 1);
    return sql;
}

// Expects at least one column and one row; without rows the text would end after VALUES.
QString InsertBatchStatement(const QString& table, const QStringList& columns, const std::vector<QStringList>& rows) {
    QStringList names;
    for (const QString& c : columns) names << QuoteIdent(c);
    QString sql = QStringLiteral("INSERT INTO ") + QuoteIdent(table) + QStringLiteral(" (") +
                  names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
    // Only a guess for the reservation, to spare reallocations in big batches; a longer text still
    // grows the string.
    qsizetype size = sql.size();
    for (const QStringList& row : rows)
        for (const QString& v : row) size += v.size() + 12;
    sql.reserve(size + 64);
    bool firstRow = true;
    for (const QStringList& row : rows) {
        sql += firstRow ? QLatin1String("(") : QLatin1String(", (");
        firstRow = false;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i) sql += QLatin1String(", ");
            // A row shorter than the column list is filled up with DEFAULT, and surplus values are
            // ignored: columns a, b, c with the row (1) give ('1', DEFAULT, DEFAULT).
            const QString v = i < row.size() ? row.at(i) : QString();
            if (v.isEmpty()) sql += QLatin1String("DEFAULT");
            else sql += QuoteLiteral(v);
        }
        sql += QLatin1Char(')');
    }
    return sql;
}

bool ArrayBatches() { return basGlobal::gServerProfile.atLeast(9, 4); }  // unnest of several arrays

// The quoted name travels inside a literal cast to regclass, so it resolves through the search
// path as the INSERT's unqualified name does, and an unknown table fails here. The pg_catalog
// prefixes, on operators too, keep objects of the same name in other schemas from being picked.
QStringList ColumnCastTypes(const QString& table, const QStringList& columns) {
    // The relation the statement's bare quoted name reaches, read through the built-in catalogues.
    const QString sql =
        QStringLiteral("SELECT a.attname, n.nspname, t.typname, t.typcategory OPERATOR(pg_catalog.<>) 'A' "
                       "AND t.typarray OPERATOR(pg_catalog.<>) 0 FROM pg_catalog.pg_attribute a "
                       "JOIN pg_catalog.pg_type t ON t.oid OPERATOR(pg_catalog.=) a.atttypid "
                       "JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) t.typnamespace "
                       "WHERE a.attrelid OPERATOR(pg_catalog.=) ") +
        QuoteLiteral(QuoteIdent(table)) +
        QStringLiteral("::pg_catalog.regclass AND a.attnum OPERATOR(pg_catalog.>) 0 AND NOT a.attisdropped");
    ado::Recordset rs = basMisc::OpenLogged(sql);
    QHash<QString, QString> types;
    // Array columns get no "[]" because unnest flattens nested arrays down to single elements;
    // their values have to travel as text instead.
    for (; !rs.EOF_(); rs.MoveNext())
        types.insert(rs.Fields(0).Text(), QuoteIdent(rs.Fields(1).Text()) + QLatin1Char('.') + QuoteIdent(rs.Fields(2).Text()) +
                                              (rs.Fields(3).Value().toBool() ? QStringLiteral("[]") : QString()));
    rs.Close();
    QStringList out;
    for (const QString& c : columns) {
        // The lookup is case-sensitive, so column names must be spelled exactly as the catalogue
        // holds them.
        const auto it = types.constFind(c);
        if (it == types.constEnd())
            throw platform::Error(platform::err::ItemNotFound, QStringLiteral("The table ") + table +
                                      QStringLiteral(" has no column ") + c + QLatin1Char('.'));
        out << *it;
    }
    return out;
}

// Quotes every element, so an empty text, a comma, a brace or the word NULL stays plain data in
// the array literal.
void AppendArrayElement(QString& out, QStringView value) {
    out += QLatin1Char('"');
    // runs without a quote or a backslash go in whole
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value.at(i);
        if (ch != QLatin1Char('"') && ch != QLatin1Char('\\')) continue;
        out += value.mid(from, i - from);
        out += QLatin1Char('\\');
        // The run restarts at the special character itself, not after it, so it is copied right
        // behind its backslash. For a"b the loop writes a and a backslash, and the tail then adds
        // "b.
        from = i;
    }
    out += value.mid(from);
    out += QLatin1Char('"');
}

void AppendArrayElement(QString& out, const std::optional<QString>& value) {
    // Unquoted NULL is the array syntax for a null element; a text that reads NULL takes the other
    // branch and gets quotes.
    if (!value) out += QLatin1String("NULL");
    else AppendArrayElement(out, QStringView(*value));
}

// Turns rows into columns: the rows (1, x) and (2, nothing) become {"1","2"} and {"x",NULL}. A
// short row is padded with NULL so that all arrays keep the same length. Unlike DEFAULT in a
// VALUES batch, such a NULL does not bring in the column's default.
QString InsertArraysStatement(const QString& table, const QStringList& columns, const QStringList& castTypes,
                              const std::vector<std::vector<std::optional<QString>>>& rows) {
    QStringList arrays;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        QString array = QStringLiteral("{");
        for (size_t r = 0; r < rows.size(); ++r) {
            if (r) array += QLatin1Char(',');
            AppendArrayElement(array, size_t(i) < rows[r].size() ? rows[r][size_t(i)] : std::nullopt);
        }
        array += QLatin1Char('}');
        arrays << array;
    }
    return InsertArraysStatement(table, columns, castTypes, arrays);
}

// castTypes and arrays must each hold an entry for every column, as they are read by the column's
// index.
QString InsertArraysStatement(const QString& table, const QStringList& columns, const QStringList& castTypes,
                              const QStringList& arrays) {
    QStringList names, selects, aliases;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // Generated aliases need no quoting and cannot clash, whatever the columns are called.
        const QString alias = QStringLiteral("c") + QString::number(i);
        names << QuoteIdent(columns.at(i));
        selects << (castTypes.at(i).endsWith(QLatin1String("[]")) ? QStringLiteral("u.") + alias
                                                                   : QStringLiteral("u.") + alias + QStringLiteral("::") + castTypes.at(i));
        aliases << alias;
    }
    qsizetype size = 0;
    for (const QString& a : arrays) size += a.size() + 48;
    QString sql = QStringLiteral("INSERT INTO ") + QuoteIdent(table) + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                  QStringLiteral(") SELECT ") + selects.join(QStringLiteral(", ")) + QStringLiteral(" FROM ROWS FROM (");
    sql.reserve(sql.size() + size + size / 8);
    // ROWS FROM pairs the unnested arrays by position, so element k of each array ends up in the
    // same row; shorter arrays would be filled with NULL.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i) sql += QStringLiteral(", ");
        sql += QLatin1String("pg_catalog.unnest(");
        sql += QuoteLiteral(arrays.at(i));
        sql += QLatin1String("::");
        sql += castTypes.at(i).endsWith(QLatin1String("[]")) ? castTypes.at(i) : QStringLiteral("pg_catalog.text[]");
        sql += QLatin1Char(')');
    }
    return sql + QStringLiteral(") AS u(") + aliases.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// DISTINCT ON keeps one row per table name, and PostgreSQL requires ORDER BY to begin with that
// same expression.
QString TableListQuery() {
    // The shared filter escapes the patterns' underscores: a table named like "pgbench_like" is
    // offered, the system's own and the helper objects are not.
    return QStringLiteral("SELECT DISTINCT ON(table_name) table_oid, table_name FROM corvane_tables WHERE ") +
           schema::SystemConditions(QStringLiteral("table_name"), QStringLiteral("table_oid")) +
           QStringLiteral(" ORDER BY table_name");
}

QString ColumnListQuery(quint32 tableOid) {
    return QStringLiteral("SELECT column_name FROM corvane_tables WHERE column_position > 0 AND table_oid = ") +
           schema::OidConstant(tableOid) +
           QStringLiteral(" ORDER BY column_position");
}

} // namespace transfer
