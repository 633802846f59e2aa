#pragma once
// Whether the rows of a SELECT come from one plain table, found from its text alone: the
// table as written (quotes and inner blanks kept) and the condition of its WHERE clause.
#include <QString>
#include <functional>

namespace sqltools {

struct QueryAnalysis {
    bool bEditable = false;
    QString szTable;   // empty when not editable
    QString szWhere;   // without the keyword; empty when none or not editable
};

// `isPlainTable` is asked last, with the table as written and with its enclosing double quotes
// removed; the viewer asks the catalogue (views and materialized views are not plain tables).
// Only a statement that begins with SELECT qualifies (WITH, VALUES, TABLE and a parenthesised
// query do not). Sets, joins, aliases and functions in FROM are decided from the text. Raises platform::Error
// for a text the analysis cannot take (longer than 32767 characters, a FROM clause with no
// table in it).
using TableTest = std::function<bool(const QString& asWritten, const QString& bare)>;
QueryAnalysis AnalyseQuery(const QString& source, const TableTest& isPlainTable);

} // namespace sqltools
