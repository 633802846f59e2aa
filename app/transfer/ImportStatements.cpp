#include "ImportStatements.h"
#include "SqlText.h"
#include "basGlobal.h"

namespace transfer {

using basMisc::QuoteIdent;
using basMisc::QuoteLiteral;

QString InsertStatement(const QString& table, const QStringList& columns, const QStringList& values) {
    QStringList names, literals;
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i) {
        if (values.at(i).isEmpty()) continue;
        names << QuoteIdent(columns.at(i));
        literals << QuoteLiteral(values.at(i));
    }
    if (names.isEmpty()) return {};
    return QStringLiteral("INSERT INTO ") + QuoteIdent(table) + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + literals.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString InsertBatchStatement(const QString& table, const QStringList& columns, const std::vector<QStringList>& rows) {
    QStringList names;
    for (const QString& c : columns) names << QuoteIdent(c);
    QString sql = QStringLiteral("INSERT INTO ") + QuoteIdent(table) + QStringLiteral(" (") +
                  names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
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
            const QString v = i < row.size() ? row.at(i) : QString();
            if (v.isEmpty()) sql += QLatin1String("DEFAULT");
            else sql += QuoteLiteral(v);
        }
        sql += QLatin1Char(')');
    }
    return sql;
}

QString TableListQuery() {
    const QString last = QString::number(LAST_SYSTEM_OID());
    // On servers with schemas the constant is typed, so the comparison is the catalogue's own.
    const QString bound = basGlobal::gServerProfile.modern() ? last + QStringLiteral("::pg_catalog.oid") : last;
    return QStringLiteral("SELECT DISTINCT ON(table_name) table_oid, table_name FROM corvane_tables WHERE table_oid > ") +
           bound + QStringLiteral(" AND table_name NOT LIKE 'corvane_%' AND table_name NOT LIKE 'pg_%' ORDER BY table_name");
}

QString ColumnListQuery(quint32 tableOid) {
    const QString oid = QString::number(tableOid);
    const QString bound = basGlobal::gServerProfile.modern() ? oid + QStringLiteral("::pg_catalog.oid") : oid;
    return QStringLiteral("SELECT column_name FROM corvane_tables WHERE column_position > 0 AND table_oid = ") + bound +
           QStringLiteral(" ORDER BY column_position");
}

} // namespace transfer
