#pragma once
// The statements of the row editor: a row is found again by the values shown for it, NULLs
// included, and every name and value goes through QuoteIdent and EscapeString.
#include "ResultModel.h"
#include <QString>
#include <QStringList>

namespace sqltools {

// A value as sent for a column of the given data type: dates and time stamps typed in the
// locale's form are sent ISO ("yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss"); anything else unchanged.
QString ValueText(const QString& text, int adoType);
// Whether values of the data type arrive as binary (bytea), shown as hex digits.
bool IsBinaryType(int adoType);
// A value as a quoted, escaped literal; a binary one as the bytea its hex digits stand for.
QString Literal(const QString& text, int adoType);

// "name" = 'value' AND ... for every column; a NULL cell as "name" IS NULL.
QString RowCondition(const QStringList& names, const QList<int>& types, const Row& row);
// " WHERE " + condition, and " AND (" + the query's own condition + ")" when it has one.
QString WherePart(const QString& condition, const QString& szWhere);

QString CountQuery(const QString& szTable, const QString& wherePart);
// The column list after RETURNING, so the list can show what the server stored.
QString ReturningList(const QStringList& names);

} // namespace sqltools
