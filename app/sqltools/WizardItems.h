#pragma once
// The texts the query wizard keeps in its lists. Each item is already the SQL fragment that
// goes into the statement, so the statement is a concatenation of items; names are quoted
// with QuoteIdent and values written as escaped literals when the item is built. The readers
// below parse the quoted identifiers back, so a name holding `"` or `"."` never splits wrongly.
#include <QString>
#include <QStringList>

namespace sqltools {

// `"name"` with every `"` inside doubled.
QString TableItem(const QString& tableName);
// The table item, a period and the quoted column name.
QString ColumnItem(const QString& tableItem, const QString& columnName);
// "INNER" | "LEFT OUTER" | "RIGHT OUTER" | "FULL", " JOIN ", the joined table item, " ON ",
// the first column item, the operator between blanks, the second column item.
QString JoinItem(const QString& joinType, const QString& joinedTableItem, const QString& column1,
                 const QString& op, const QString& column2);
// Optional "AND "/"OR " prefix, the column item and the operator part; `value` becomes an
// escaped string literal (the server converts it to the column's type), and is not used
// by "IS NULL" and "IS NOT NULL". "LIKE" and "NOT LIKE" are written "~~" and "!~~".
QString CriterionItem(const QString& booleanPrefix, const QString& columnItem, const QString& op,
                      const QString& value);
// The column item followed by " ASC" or " DESC", and back.
QString SortItem(const QString& columnItem, bool descending);
QString ColumnOfSortItem(const QString& sortItem);

// The name a table item stands for (quotes removed, doubled quotes undone); empty when the
// text is not a table item.
QString NameOfTableItem(const QString& tableItem);
// The table item a column item was built from; empty for custom columns.
QString TablePartOfColumnItem(const QString& columnItem);
// The joined table item of a join item; empty when the text is not a join item.
QString JoinedTableOfJoinItem(const QString& joinItem);
// Every table item a join item refers to: the joined table and the tables of both columns.
QStringList TablesOfJoinItem(const QString& joinItem);

// Reads one double-quoted identifier starting at `pos`; returns the position after it, or -1.
int ScanQuotedIdent(const QString& text, int pos, QString* name = nullptr);

} // namespace sqltools
