#pragma once
// The one mapping from what a source declares to the ADO type codes and ADOX rule numbers.
#include <QDateTime>
#include <QString>

namespace catalog::detail {

struct TypeCode {
    int ado = 0;          // ADO data type code
    qint32 size = 0;      // DefinedSize for fixed-size types
    qint32 precision = 0;
    bool fixed = false;
    quint8 scale = 0;     // NumericScale for types of a fixed scale (currency: four places)
};

// An Access (libmdb) column type; `declaredSize` is the column's size in characters for text
// (files after Jet 3 keep text as UCS-2, two bytes a character), in bytes for the rest.
TypeCode accessType(int mdbType, int declaredSize);
// An ODBC SQL data type (SQLColumns' DATA_TYPE, SQLDescribeCol's type).
TypeCode odbcType(int sqlType, int columnSize);
// SQLForeignKeys' UPDATE_RULE and DELETE_RULE; -1 (no value) is no rule.
int odbcRule(int sqlRule);
// An Access relationship's flags: (updateRule, deleteRule).
std::pair<int, int> accessRules(quint32 grbit);
// An Access date: days since 1899-12-30 with the time of day as the fraction (counted away
// from that day for days before it), to the millisecond; a time-only value lies on
// 1899-12-30, a date-only value at midnight. UTC stands for the wall-clock value.
QDateTime accessDateTime(double value);
// Whether an Access relationship is enforced by the engine.
bool accessEnforced(quint32 grbit);

} // namespace catalog::detail
