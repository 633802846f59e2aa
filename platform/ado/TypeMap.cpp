// ODBC SQL types to the ADO type numbers, and the text the driver sends to typed values.
#include "Impl.h"

namespace ado::detail {

int adoTypeOf(SQLSMALLINT t) {
    switch (t) {
    case SQL_BIT: return adBoolean;
    case SQL_TINYINT: return adTinyInt;
    case SQL_SMALLINT: return adSmallInt;
    case SQL_INTEGER: return adInteger;
    case SQL_BIGINT: return adBigInt;
    case SQL_REAL: return adSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE: return adDouble;
    case SQL_NUMERIC:
    case SQL_DECIMAL: return adNumeric;
    case SQL_CHAR: return adChar;
    case SQL_WCHAR: return adWChar;
    case SQL_VARCHAR: return adVarChar;
    case SQL_LONGVARCHAR: return adLongVarChar;
    case SQL_WVARCHAR: return adVarWChar;
    case SQL_WLONGVARCHAR: return adLongVarWChar;
    case SQL_TYPE_DATE:
    case SQL_DATE: return adDBDate;
    case SQL_TYPE_TIME:
    case SQL_TIME: return adDBTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return adDBTimeStamp;
    case SQL_BINARY: return adBinary;
    case SQL_VARBINARY: return adVarBinary;
    case SQL_LONGVARBINARY: return adLongVarBinary;
    case SQL_GUID: return adGUID;
    default: return adVarChar;
    }
}

QVariant valueOf(const ColumnInfo& c, const Cell& cell) {
    if (!cell) return QVariant();
    const QByteArray& b = *cell;
    if (c.binary) return b;
    const QString s = QString::fromUtf8(b);
    bool ok = false;
    switch (c.adoType) {
    case adTinyInt:
    case adSmallInt:
    case adInteger: {
        const qlonglong v = s.toLongLong(&ok);
        // An oid is unsigned and may not fit an int: keep it 64-bit then.
        if (ok && v >= INT_MIN && v <= INT_MAX) return int(v);
        return ok ? QVariant(v) : QVariant(s);
    }
    case adBigInt: {
        const qlonglong v = s.toLongLong(&ok);
        return ok ? QVariant(v) : QVariant(s);
    }
    case adSingle:
    case adDouble: {
        const double v = s.toDouble(&ok);
        return ok ? QVariant(v) : QVariant(s);
    }
    case adBoolean: return s == QLatin1String("1") || s.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0 ||
                           s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    // numeric keeps the server's text, so no digit is lost; dates and times keep theirs, so
    // no era, offset or infinity is
    default: return s;
    }
}

} // namespace ado::detail
