#include "ServerText.h"
#include "CatalogPath.h"
#include "Fetch.h"
#include "Quote.h"

namespace ado {

namespace {
SubqueryCheck& subqueryCheck() {
    static SubqueryCheck check;
    return check;
}
} // namespace

void SetSubqueryCheck(SubqueryCheck check) { subqueryCheck() = std::move(check); }

namespace detail {

bool driverRewrites(const ColumnInfo& c) {
    switch (c.sqlType) {
    case SQL_TYPE_DATE: case SQL_DATE:
    case SQL_TYPE_TIME: case SQL_TIME:
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: return true;
    default: return false;
    }
}

ServerText serverTextQuery(const std::shared_ptr<ConnectionImpl>& conn, SQLHSTMT h, const QString& source, bool withBase) {
    const SubqueryCheck& check = subqueryCheck();
    if (!check) return {};
    const std::optional<QString> body = check(source, conn->standardStrings);
    if (!body) return {};
    // Parse and describe only: the server runs nothing of a prepared statement yet.
    QByteArray q = utf8(*body);
    SQLSMALLINT n = 0;
    if (!ok(SQLPrepareA(h, reinterpret_cast<SQLCHAR*>(q.data()), SQLINTEGER(q.size())))) return {};
    ServerText prepared;
    prepared.prepared = true;  // a statement of megabytes is not sent twice
    if (!ok(SQLNumResultCols(h, &n)) || n == 0) return prepared;
    std::vector<ColumnInfo> cols;
    try {
        // Described from the statement alone, which sends no catalogue query of the driver's;
        // the base tables of an updatable result come from its own, under the guard.
        cols = describe(h, false);
        if (std::none_of(cols.begin(), cols.end(), driverRewrites)) return prepared;
        if (withBase) {
            CatalogPath path{Connection(conn)};
            cols = describe(h, true);
        }
    } catch (const platform::Error&) {
        return prepared;
    }
    QStringList list, names;
    for (size_t i = 0; i < cols.size(); ++i) {
        const QString name = QStringLiteral("c%1").arg(i + 1);
        names << name;
        list << (driverRewrites(cols[i]) ? QStringLiteral("corvane_q.%1::pg_catalog.text").arg(name)
                                         : QStringLiteral("corvane_q.") + name);
    }
    ServerText wrapped;
    wrapped.columns = std::move(cols);
    // The line break ends a line comment the query may finish with.
    wrapped.query = QStringLiteral("SELECT %1 FROM (%2\n) AS corvane_q(%3)")
                        .arg(list.join(QStringLiteral(", ")), *body, names.join(QStringLiteral(", ")));
    return wrapped;
}

} // namespace detail
} // namespace ado
