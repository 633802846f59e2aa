#pragma once
// The statements of the text import. Every name passes through QuoteIdent and every value
// through QuoteLiteral, so a field like "'); DROP TABLE x; --" lands in its column as text.
#include <QString>
#include <QStringList>
#include <vector>

namespace transfer {

// One record: "INSERT INTO "t" ("a", "c") VALUES ('1', '3')". Columns whose value is empty
// are left out, so they take their defaults; empty when every value is empty.
QString InsertStatement(const QString& table, const QStringList& columns, const QStringList& values);

// Several records in one statement, every column named and an empty value written DEFAULT:
// the same rows as one InsertStatement each, in one round trip. The statement is atomic, so
// either all its rows are inserted or none. Servers before 8.2 take one row per statement.
QString InsertBatchStatement(const QString& table, const QStringList& columns,
                             const std::vector<QStringList>& rows);

// The statements that fill the window's lists, for the logged-on server.
QString TableListQuery();
QString ColumnListQuery(quint32 tableOid);

} // namespace transfer
