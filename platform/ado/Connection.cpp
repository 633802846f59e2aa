#include "Quote.h"
#include "Impl.h"

namespace ado {
using namespace detail;

namespace detail {

ConnectionImpl::~ConnectionImpl() {
    endStreams(*this);
    if (dbc != SQL_NULL_HDBC) {
        if (open) SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        forgetConnection(dbc);
    }
}

void ConnectionImpl::dropLost() {
    if (!lost()) return;
    endStreams(*this);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    forgetConnection(dbc);
    dbc = SQL_NULL_HDBC;
    open = false;
    transactions = 0;
    droppedLost = true;
}

void ConnectionImpl::requireOpen(const char* source) const {
    if (!open || lost())
        throw platform::Error(platform::err::NotAllowedClosed,
                              QStringLiteral("Operation is not allowed when the object is closed."),
                              QString::fromLatin1(source));
}

void ConnectionImpl::setAutocommit(bool on) {
    check(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT,
                            reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0),
          SQL_HANDLE_DBC, dbc, "ADODB.Connection");
}

QString ConnectionImpl::info(SQLUSMALLINT what) const {
    SQLCHAR buf[1024] = {0};
    SQLSMALLINT len = 0;
    if (!ok(SQLGetInfoA(dbc, what, buf, sizeof buf, &len))) return {};
    return QString::fromUtf8(reinterpret_cast<char*>(buf));
}

void ConnectionImpl::useCursor(bool on) {
    if (declareFetch == int(on)) return;
    // The driver's own connection option (its UseDeclareFetch), read as each statement is sent.
    constexpr SQLINTEGER UseDeclareFetch = 65539;
    if (ok(SQLSetConnectAttr(dbc, UseDeclareFetch, reinterpret_cast<SQLPOINTER>(SQLLEN(on ? 1 : 0)), 0)))
        declareFetch = int(on);
}

namespace {
// The first column of the statement's current result as text; false when it has no row.
bool firstValue(SQLHSTMT h, char* out, SQLLEN size) {
    SQLSMALLINT cols = 0;
    if (!ok(SQLNumResultCols(h, &cols)) || cols < 1 || !ok(SQLFetch(h))) return false;
    SQLLEN ind = 0;
    return ok(SQLGetData(h, 1, SQL_C_CHAR, out, size, &ind)) && ind != SQL_NULL_DATA;
}
} // namespace

void ConnectionImpl::readSettings(bool withTimeout) {
    // Servers before 8.2 have no string setting: their literals take backslash escapes.
    standardStrings = false;
    escapeStrings = false;
    useCursor(false);
    QByteArray q = "SHOW standard_conforming_strings";
    if (withTimeout) q = "SET statement_timeout = " + QByteArray::number(qint64(commandTimeout) * 1000) + ";" + q;
    Statement st(dbc);
    SQLRETURN rc = SQLExecDirectA(st.h, (SQLCHAR*)q.data(), SQLINTEGER(q.size()));
    if (!ok(rc) && withTimeout) {
        // One of the two failed (and took the other with it): a server without the string
        // setting (before 8.2) or without the timeout (before 7.3). Each on its own, then.
        readSettings(false);
        try {
            applyTimeout();
        } catch (const platform::Error&) {
        }
        return;
    }
    if (!ok(rc)) return;
    char v[16] = {0};
    bool shown = firstValue(st.h, v, sizeof v);
    while (!shown && ok(SQLMoreResults(st.h))) shown = firstValue(st.h, v, sizeof v);
    if (!shown) return;
    escapeStrings = true;
    standardStrings = qstrcmp(v, "on") == 0;
}

void ConnectionImpl::readStringSetting() { readSettings(false); }

void ConnectionImpl::applyPendingTimeout() {
    if (!timeoutPending) return;
    // The transaction has ended either way; a timeout the server refused now is tried again
    // at the next change rather than reported as the transaction's failure.
    try {
        applyTimeout();
    } catch (const platform::Error&) {
        timeoutPending = true;
    }
}

void ConnectionImpl::applyTimeout() {
    // A SET inside a transaction would be undone by its rollback: it waits for the end.
    if (transactions > 0) {
        timeoutPending = true;
        return;
    }
    timeoutPending = false;
    useCursor(false);
    Statement st(dbc);
    const QByteArray q = "SET statement_timeout = " + QByteArray::number(qint64(commandTimeout) * 1000);
    check(SQLExecDirectA(st.h, (SQLCHAR*)q.data(), SQLINTEGER(q.size())), SQL_HANDLE_STMT, st.h, "ADODB.Connection");
}

QString ConnectionImpl::literal(const QString& text) const { return quoteLiteral(text, escapeStrings); }

} // namespace detail

Connection::Connection() : d(std::make_shared<ConnectionImpl>()) {}

void Connection::Open(const QString& connectString) {
    d->dropLost();
    d->droppedLost = false;   // the caller has turned to a new session, whatever becomes of it
    if (d->open)
        throw platform::Error(platform::err::NotAllowedOpen, QStringLiteral("Operation is not allowed when the object is open."),
                              QStringLiteral("ADODB.Connection"));
    if (d->dbc == SQL_NULL_HDBC)
        check(SQLAllocHandle(SQL_HANDLE_DBC, environment(), &d->dbc), SQL_HANDLE_ENV, environment(), "ADODB.Connection");
    forgetConnection(d->dbc);   // a handle value the driver manager gives out again starts clean
    SQLSetConnectAttr(d->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(d->connectionTimeout)), 0);
    d->given = connectString;
    // Results are read through a cursor in blocks, so the driver never holds a whole large
    // result beside the copy the recordset keeps.
    QByteArray in = utf8(connectString);
    if (connectionStringValue(connectString, QStringLiteral("UseDeclareFetch")).isEmpty())
        in += ";UseDeclareFetch=1;Fetch=10000";
    // A statement prepared only to learn its columns (see ServerText.cpp) is parsed without a
    // named plan: the driver's server-side plans cost a DEALLOCATE statement each.
    if (connectionStringValue(connectString, QStringLiteral("UseServerSidePrepare")).isEmpty())
        in += ";UseServerSidePrepare=0";
    std::vector<SQLCHAR> out(8192);
    SQLSMALLINT outLen = 0;
    const SQLRETURN rc = SQLDriverConnectA(d->dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQLSMALLINT(in.size()),
                                           out.data(), SQLSMALLINT(out.size()), &outLen, SQL_DRIVER_NOPROMPT);
    if (!ok(rc)) {
        const Diagnostic diag = diagnose(SQL_HANDLE_DBC, d->dbc);
        // A fresh handle for the next try: a failed connect may leave this one unusable.
        SQLFreeHandle(SQL_HANDLE_DBC, d->dbc);
        d->dbc = SQL_NULL_HDBC;
        raise(diag, "ADODB.Connection");
    }
    d->open = true;
    d->droppedLost = false;
    d->completed = QString::fromUtf8(reinterpret_cast<char*>(out.data()), qMin<int>(outLen, int(out.size()) - 1));
    d->declareFetch = -1;
    d->timeoutPending = false;
    d->readSettings(d->commandTimeout > 0);
}

void Connection::Close() {
    // The caller saw it open; closing what the server already dropped is no error.
    if (d->lost()) return d->dropLost();
    if (!d->open)
        throw platform::Error(platform::err::NotAllowedClosed, QStringLiteral("Operation is not allowed when the object is closed."),
                              QStringLiteral("ADODB.Connection"));
    // Results still being read lose their statements now, not after the handles are gone.
    endStreams(*d);
    SQLDisconnect(d->dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, d->dbc);
    forgetConnection(d->dbc);
    d->dbc = SQL_NULL_HDBC;
    d->open = false;
    d->transactions = 0;
    d->droppedLost = false;
}

int Connection::State() const {
    d->dropLost();
    if (!d->open) return adStateClosed;
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (ok(SQLGetConnectAttr(d->dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE)
        return adStateClosed;
    return adStateOpen;
}

long long Connection::Execute(const QString& sql) {
    d->requireOpen("ADODB.Connection");
    // Whatever rows a statement run here returns are dropped: no cursor is declared for them.
    d->useCursor(false);
    Statement st(d->dbc);
    QByteArray q = utf8(sql);
    SQLRETURN rc = SQLExecDirectA(st.h, reinterpret_cast<SQLCHAR*>(q.data()), SQLINTEGER(q.size()));
    check(rc, SQL_HANDLE_STMT, st.h, "ADODB.Connection");
    long long affected = -1;
    // Drain every result so an error in a later statement of the text is not lost.
    while (true) {
        SQLLEN n = -1;
        SQLSMALLINT cols = 0;
        // rows a statement returned are not rows it changed
        const bool rows = ok(SQLNumResultCols(st.h, &cols)) && cols > 0;
        if (!rows && ok(SQLRowCount(st.h, &n)) && n >= 0) affected = (affected < 0 ? 0 : affected) + n;
        rc = SQLMoreResults(st.h);
        if (rc == SQL_NO_DATA) break;
        check(rc, SQL_HANDLE_STMT, st.h, "ADODB.Connection");
    }
    return affected;
}

bool Connection::LinkLost() const { return d->lost() || d->droppedLost; }

QString Connection::ConnectionString() const { return d->open ? d->completed : d->given; }

QString Connection::ConnectionValue(const QString& key) const { return connectionStringValue(ConnectionString(), key); }

QString Connection::Version() const { return QStringLiteral(CORVANE_UNIXODBC_VERSION); }

QVariant Connection::Property(const QString& name) const {
    static const std::pair<const char*, SQLUSMALLINT> infos[] = {
        {"DBMS VERSION", SQL_DBMS_VER}, {"DBMS NAME", SQL_DBMS_NAME}, {"DRIVER NAME", SQL_DRIVER_NAME},
        {"DRIVER VERSION", SQL_DRIVER_VER}, {"DATA SOURCE NAME", SQL_DATA_SOURCE_NAME},
        {"SERVER NAME", SQL_SERVER_NAME}, {"CURRENT CATALOG", SQL_DATABASE_NAME}, {"USER NAME", SQL_USER_NAME},
    };
    d->requireOpen("ADODB.Connection");
    for (const auto& [key, what] : infos)
        if (name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return d->info(what);
    throw platform::Error(platform::err::ItemNotFound,
                          QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                          QStringLiteral("ADODB.Properties"));
}

bool Connection::StandardConformingStrings() const { return d->standardStrings; }

void Connection::RefreshSettings() {
    d->requireOpen("ADODB.Connection");
    d->readStringSetting();
}

int Connection::CommandTimeout() const { return d->commandTimeout; }
void Connection::setCommandTimeout(int s) {
    if (s < 0)
        throw platform::Error(platform::err::InvalidArgument,
                              QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in "
                                             "conflict with one another."),
                              QStringLiteral("ADODB.Connection"));
    const bool changed = s != d->commandTimeout;
    d->commandTimeout = s;
    if (changed && d->open && !d->lost()) d->applyTimeout();
}
int Connection::CursorLocation() const { return d->cursorLocation; }
void Connection::setCursorLocation(int location) { d->cursorLocation = location == adUseClient ? adUseClient : adUseServer; }
int Connection::ConnectionTimeout() const { return d->connectionTimeout; }
void Connection::setConnectionTimeout(int s) { d->connectionTimeout = s; }

void Connection::BeginTrans() {
    d->requireOpen("ADODB.Connection");
    if (d->transactions++ == 0) d->setAutocommit(false);
}

void Connection::CommitTrans() {
    d->requireOpen("ADODB.Connection");
    if (d->transactions == 0 || --d->transactions > 0) return;  // only the outermost commits
    check(SQLEndTran(SQL_HANDLE_DBC, d->dbc, SQL_COMMIT), SQL_HANDLE_DBC, d->dbc, "ADODB.Connection");
    d->setAutocommit(true);
    d->applyPendingTimeout();
}

void Connection::RollbackTrans() {
    d->requireOpen("ADODB.Connection");
    if (d->transactions == 0) return;
    SQLEndTran(SQL_HANDLE_DBC, d->dbc, SQL_ROLLBACK);
    d->transactions = 0;
    d->setAutocommit(true);
    d->applyPendingTimeout();
}

} // namespace ado
