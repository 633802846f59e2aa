#include "TextParameters.h"
#include "Impl.h"
#include "OdbcCore.h"
#include <algorithm>
#include <memory>
#include <vector>

namespace ado {

using namespace detail;

long long ExecuteWithText(Connection& connection, const QString& sql, const QStringList& values) {
    ConnectionImpl* d = connection.impl().get();
    d->requireOpen("ADODB.Connection");
    // No cursor for a statement that returns no rows; the timeout is the session's.
    d->useCursor(false);
    // The values go to the server beside the text (a prepared statement of the driver's own,
    // its UseServerSidePrepare), not copied into it; the session parses without a named plan
    // otherwise (Connection.cpp), so the option is set back when the statement is done.
    constexpr SQLINTEGER ServerSidePrepare = 65540;
    SQLSetConnectAttr(d->dbc, ServerSidePrepare, reinterpret_cast<SQLPOINTER>(SQLLEN(1)), 0);
    const std::unique_ptr<void, void (*)(void*)> back(d->dbc, [](void* dbc) {
        SQLSetConnectAttr(static_cast<SQLHDBC>(dbc), ServerSidePrepare, reinterpret_cast<SQLPOINTER>(SQLLEN(0)), 0);
    });
    Statement st(d->dbc);
    // UTF-16 as QString holds it: the driver converts it once, with no copy made here.
    std::vector<SQLLEN> lengths(size_t(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString& v = values.at(i);
        lengths[size_t(i)] = SQLLEN(v.size()) * SQLLEN(sizeof(SQLWCHAR));
        const SQLRETURN rc = SQLBindParameter(st.h, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WLONGVARCHAR,
                                              SQLULEN(std::max<qsizetype>(1, v.size())), 0,
                                              reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(v.utf16())), lengths[size_t(i)], &lengths[size_t(i)]);
        check(rc, SQL_HANDLE_STMT, st.h, "ADODB.Command");
    }
    QByteArray q = utf8(sql);
    SQLRETURN rc = SQLExecDirectA(st.h, reinterpret_cast<SQLCHAR*>(q.data()), SQLINTEGER(q.size()));
    check(rc, SQL_HANDLE_STMT, st.h, "ADODB.Connection");
    // One statement: its count, then any error the driver reports after it.
    SQLLEN n = -1;
    const long long affected = ok(SQLRowCount(st.h, &n)) && n >= 0 ? n : -1;
    while ((rc = SQLMoreResults(st.h)) != SQL_NO_DATA) check(rc, SQL_HANDLE_STMT, st.h, "ADODB.Connection");
    return affected;
}

} // namespace ado
