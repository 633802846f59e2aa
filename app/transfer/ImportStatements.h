#pragma once
// The statements of the text import and of the migration's rows. Every name passes through
// QuoteIdent and every value through QuoteLiteral, so a field like "'); DROP TABLE x; --"
// lands in its column as text.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace transfer {

// One record: "INSERT INTO "t" ("a", "c") VALUES ('1', '3')". Columns whose value is empty
// are left out, so they take their defaults; empty when every value is empty.
QString InsertStatement(const QString& table, const QStringList& columns, const QStringList& values);

// Several records in one statement, every column named and an empty value written DEFAULT:
// the same rows as one InsertStatement each, in one round trip. The statement is atomic, so
// either all its rows are inserted or none. For servers before 9.4.
QString InsertBatchStatement(const QString& table, const QStringList& columns,
                             const std::vector<QStringList>& rows);

// Whether the logged-on server takes batches as arrays (InsertArraysStatement).
bool ArrayBatches();
// The type each column's text is converted to, schema-qualified and quoted ("pg_catalog"."int4"),
// as the server's catalogue gives it for the table the bare quoted name reaches; a column the
// table lacks raises an error naming it.
QStringList ColumnCastTypes(const QString& table, const QStringList& columns);
// Several rows in one statement that the server reads as one text array per column:
// "INSERT INTO t (a, b) SELECT u.c0::type, u.c1::type FROM ROWS FROM (pg_catalog.unnest('{..}'::
// pg_catalog.text[]), ...) AS u(c0, c1)". A missing value (no optional) is NULL. Parsing one array is far cheaper
// for the server than a long VALUES list, and the statement is atomic like a VALUES batch.
QString InsertArraysStatement(const QString& table, const QStringList& columns, const QStringList& castTypes,
                              const std::vector<std::vector<std::optional<QString>>>& rows);
// The same from the arrays' texts, one "{...}" per column, built with AppendArrayElement.
QString InsertArraysStatement(const QString& table, const QStringList& columns, const QStringList& castTypes,
                              const QStringList& arrays);
// The array literal's text of one value (without the array's braces).
void AppendArrayElement(QString& out, const std::optional<QString>& value);
void AppendArrayElement(QString& out, QStringView value);

// The statements that fill the window's lists, for the logged-on server.
QString TableListQuery();
QString ColumnListQuery(quint32 tableOid);

} // namespace transfer
