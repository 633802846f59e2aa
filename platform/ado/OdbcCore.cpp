#include "OdbcCore.h"
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace ado::detail {

SQLHENV environment() {
    static SQLHENV env = [] {
        // The driver converts text for SQL_C_CHAR by the C library's character set; the
        // program speaks UTF-8 throughout.
        const char* cs = nl_langinfo(CODESET);
        if (!cs || std::strcmp(cs, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
        SQLHENV e = SQL_NULL_HENV;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &e);
        SQLSetEnvAttr(e, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return e;
    }();
    return env;
}

namespace {
std::mutex g_linkLock;
std::unordered_map<SQLHSTMT, SQLHDBC> g_owner;   // live statement -> its connection
std::unordered_set<SQLHDBC> g_lost;

void markLost(SQLSMALLINT type, SQLHANDLE handle) {
    std::lock_guard l(g_linkLock);
    if (type == SQL_HANDLE_DBC) {
        g_lost.insert(handle);
    } else if (type == SQL_HANDLE_STMT) {
        const auto it = g_owner.find(handle);
        if (it != g_owner.end()) g_lost.insert(it->second);
    }
}
} // namespace

bool endsSession(const QString& state) {
    // 08xxx: the link to the server is gone (08S01 communication link failure, the driver's
    // answer to every statement after it). The first statement after a shutdown or a
    // terminated backend gets the server's FATAL instead: 57P01 administrator command,
    // 57P02 crash shutdown, 57P05 idle session timeout, 25P03 idle-in-transaction timeout.
    static const char* const fatal[] = {"57P01", "57P02", "57P05", "25P03"};
    if (state.startsWith(QLatin1String("08"))) return true;
    for (const char* f : fatal)
        if (state == QLatin1String(f)) return true;
    return false;
}

bool connectionLost(SQLHDBC dbc) {
    std::lock_guard l(g_linkLock);
    return dbc != SQL_NULL_HDBC && g_lost.count(dbc) > 0;
}

void forgetConnection(SQLHDBC dbc) {
    std::lock_guard l(g_linkLock);
    g_lost.erase(dbc);
}

Diagnostic diagnose(SQLSMALLINT type, SQLHANDLE handle) {
    Diagnostic d;
    QStringList messages;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLCHAR text[4096] = {0};
        SQLSMALLINT len = 0;
        const SQLRETURN rc = SQLGetDiagRecA(type, handle, i, state, &native, text, sizeof text, &len);
        if (!ok(rc)) break;
        if (i == 1) {
            d.state = QString::fromLatin1(reinterpret_cast<char*>(state));
            d.native = native;
        }
        messages << QString::fromUtf8(reinterpret_cast<char*>(text)).trimmed();
    }
    d.message = messages.join(QLatin1Char('\n'));
    return d;
}

void raise(const Diagnostic& d, const char* source) {
    // A wrong password and an unknown role share SQLSTATE 08001 (or 28000/28P01); the
    // server's message tells them from an unreachable server.
    const QString m = d.message.toLower();
    const bool auth = d.state.startsWith(QLatin1String("28")) ||
                      m.contains(QLatin1String("password authentication failed")) ||
                      (m.contains(QLatin1String("role \"")) && m.contains(QLatin1String("does not exist"))) ||
                      m.contains(QLatin1String("no password supplied")) ||
                      m.contains(QLatin1String("authentication failed"));
    QString text = d.message.isEmpty() ? QStringLiteral("Unspecified error") : d.message;
    platform::Error e(auth ? platform::err::AuthenticationFailed : platform::err::ProviderError, text,
                      QString::fromLatin1(source));
    e.SQLState = d.state;
    throw e;
}

void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const char* source) {
    if (ok(rc) || rc == SQL_NO_DATA) return;
    if (rc == SQL_INVALID_HANDLE)
        throw platform::Error(platform::err::ConnectionClosed, QStringLiteral("Invalid handle"), QString::fromLatin1(source));
    const Diagnostic d = diagnose(type, handle);
    if (endsSession(d.state)) markLost(type, handle);
    raise(d, source);
}

Statement::Statement(SQLHDBC dbc) {
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h), SQL_HANDLE_DBC, dbc, "ADODB.Connection");
    std::lock_guard l(g_linkLock);
    g_owner[h] = dbc;
}

Statement::~Statement() {
    if (h == SQL_NULL_HSTMT) return;
    {
        std::lock_guard l(g_linkLock);
        g_owner.erase(h);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, h);
}

QByteArray utf8(const QString& s) { return s.toUtf8(); }

} // namespace ado::detail
