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

// The same record with its values beside the statement (basMisc::ExecuteLoggedWithValues):
// the text around the "?" markers and the values they stand for; both empty when every value
// is empty. For a record of many megabytes, which no literal then holds.
struct ValuesStatement {
    QStringList parts;
    QStringList values;
};
ValuesStatement InsertStatementWithValues(const QString& table, const QStringList& columns, const QStringList& values);

// Several records in one statement, every column named and an empty value written DEFAULT:
// the same rows as one InsertStatement each, in one round trip. The statement is atomic, so
// either all its rows are inserted or none. For servers before 9.4.
QString InsertBatchStatement(const QString& table, const QStringList& columns,
                             const std::vector<QStringList>& rows);

// Whether the logged-on server takes batches as arrays (InsertArraysStatement).
bool ArrayBatches();
// How each column's values travel, from the server's catalogue for the table the bare quoted
// name reaches: as an array of the column's own type when it has one ("pg_catalog"."int4"[]),
// else (array columns) as text converted to the type ("pg_catalog"."_int4"). Schema-qualified
// and quoted; a column the table lacks raises an error naming it.
QStringList ColumnCastTypes(const QString& table, const QStringList& columns);
// Several rows in one statement that the server reads as one array per column:
// "INSERT INTO t (a, b) SELECT u.c0, u.c1::type FROM ROWS FROM (pg_catalog.unnest('{..}'::type[]),
// pg_catalog.unnest('{..}'::pg_catalog.text[])) AS u(c0, c1)": a cast type ending in "[]" is the
// array's own type, any other the type text elements are converted to. A missing value (no
// optional) is NULL. Parsing one array is far cheaper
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
