#include "TypeCodes.h"
#include "Catalog.h"
#include "platform/ado/Ado.h"
#include <cmath>
#include <glib.h>
#include <mdbtools.h>
#include <sql.h>
#include <sqlext.h>

namespace ado::detail {
int adoTypeOf(SQLSMALLINT sqlType);  // the access layer's one table of ODBC types
}

namespace catalog::detail {

using namespace ado;

TypeCode accessType(int mdbType, int declaredSize) {
    switch (mdbType) {
    case MDB_BOOL: return {adBoolean, 2, 1, true};
    case MDB_BYTE: return {adUnsignedTinyInt, 1, 3, true};
    case MDB_INT: return {adSmallInt, 2, 5, true};
    case MDB_LONGINT: return {adInteger, 4, 10, true};
    case MDB_MONEY: return {adCurrency, 8, 19, true, 4};  // a count of ten-thousandths
    case MDB_FLOAT: return {adSingle, 4, 7, true};
    case MDB_DOUBLE: return {adDouble, 8, 15, true};
    // A date-and-time field holds the time of day beside the date (a time-only value is a
    // time on 1899-12-30): it is a timestamp, so neither part is dropped on the way.
    case MDB_DATETIME: return {adDBTimeStamp, 8, 0, true};
    case MDB_BINARY: return {adVarBinary, declaredSize, 0, false};
    case MDB_TEXT: return {adVarWChar, declaredSize, 0, false};
    case MDB_OLE: return {adLongVarBinary, 0, 0, false};
    case MDB_MEMO: return {adLongVarWChar, 0, 0, false};
    case MDB_REPID: return {adGUID, 16, 0, true};
    case MDB_NUMERIC: return {adNumeric, 17, 0, true};
    default: return {adLongVarWChar, 0, 0, false};  // complex (attachment, multi-valued) fields: their text
    }
}

TypeCode odbcType(int sqlType, int columnSize) {
    // A binary of no stated length (SQLite's BLOB) holds whole objects: a long binary.
    if (sqlType == SQL_BINARY && columnSize <= 0) sqlType = SQL_LONGVARBINARY;
    const int ado = ado::detail::adoTypeOf(SQLSMALLINT(sqlType));
    switch (ado) {
    case adBoolean: return {ado, 2, 1, true};
    case adTinyInt: return {ado, 1, 3, true};
    case adSmallInt: return {ado, 2, 5, true};
    case adInteger: return {ado, 4, 10, true};
    case adBigInt: return {ado, 8, 19, true};
    case adSingle: return {ado, 4, 7, true};
    case adDouble: return {ado, 8, 15, true};
    case adDBDate: case adDBTime: case adDBTimeStamp: return {ado, 16, 0, true};
    case adGUID: return {ado, 16, 0, true};
    case adNumeric: return {ado, 19, columnSize, true};
    default: return {ado, columnSize, 0, false};
    }
}

int odbcRule(int r) {
    switch (r) {
    case SQL_CASCADE: return adRICascade;
    case SQL_SET_NULL: return adRISetNull;
    case SQL_SET_DEFAULT: return adRISetDefault;
    default: return adRINone;  // restrict, no action, none given
    }
}

// Relationship flags of the engine: 0x2 not enforced, 0x100 cascade updates, 0x1000 cascade
// deletes.
std::pair<int, int> accessRules(quint32 grbit) {
    return {(grbit & 0x100) ? adRICascade : adRINone, (grbit & 0x1000) ? adRICascade : adRINone};
}

QDateTime accessDateTime(double v) {
    double day = std::trunc(v);
    const double frac = std::fabs(v - day);
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    if (ms >= 86400000) {
        ms -= 86400000;
        day += v < 0 ? -1 : 1;
    }
    const QDate d = QDate(1899, 12, 30).addDays(qint64(day));
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

bool accessEnforced(quint32 grbit) { return (grbit & 0x2) == 0; }

} // namespace catalog::detail
