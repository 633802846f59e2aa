#include "CatalogPath.h"
#include "Impl.h"
#include "Quote.h"

namespace ado {

namespace detail {
// One row, one column, read without going through a recordset (the guard serves the
// recordset's own opening).
QString scalar(ConnectionImpl& c, const QString& sql) {
    c.useCursor(false);
    Statement st(c.dbc);
    QByteArray q = sql.toUtf8();
    check(SQLExecDirectA(st.h, reinterpret_cast<SQLCHAR*>(q.data()), SQLINTEGER(q.size())), SQL_HANDLE_STMT, st.h,
          "ADODB.Connection");
    QByteArray out;
    if (ok(SQLFetch(st.h))) {
        char buf[4096];
        SQLLEN ind = 0;
        while (true) {
            const SQLRETURN rc = SQLGetData(st.h, 1, SQL_C_CHAR, buf, sizeof buf, &ind);
            if (!ok(rc) || ind == SQL_NULL_DATA) break;
            const SQLLEN got = (ind == SQL_NO_TOTAL || ind >= SQLLEN(sizeof buf)) ? SQLLEN(sizeof buf) - 1 : ind;
            out.append(buf, qsizetype(got));
            if (rc != SQL_SUCCESS_WITH_INFO) break;
        }
    }
    return QString::fromUtf8(out);
}
} // namespace detail

CatalogPath::CatalogPath(Connection connection) : m_connection(std::move(connection)) {
    auto& c = *m_connection.impl();
    c.requireOpen("ADODB.Connection");
    // One round trip: the old path is read before the new one is set (a target list is
    // evaluated left to right; the second column only sets).
    m_saved = detail::scalar(c, QStringLiteral("SELECT pg_catalog.current_setting('search_path'), "
                                               "pg_catalog.set_config('search_path', 'pg_catalog', false)"));
    m_set = true;
}

CatalogPath::~CatalogPath() {
    if (!m_set) return;
    try {
        auto& c = *m_connection.impl();
        detail::scalar(c, QStringLiteral("SELECT pg_catalog.set_config('search_path', ") +
                              quoteLiteral(m_saved, c.escapeStrings) + QStringLiteral(", false)"));
    } catch (...) {
        // the connection is gone: so is the path
    }
}

} // namespace ado
