#include "OdbcCore.h"
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <mutex>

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
    raise(diagnose(type, handle), source);
}

Statement::Statement(SQLHDBC dbc) {
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h), SQL_HANDLE_DBC, dbc, "ADODB.Connection");
}

Statement::~Statement() {
    if (h != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h);
}

QByteArray utf8(const QString& s) { return s.toUtf8(); }

} // namespace ado::detail
