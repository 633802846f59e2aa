#pragma once
// Private to the access layer: the ODBC handles and the translation of diagnostics into
// the program's error value.
#include "platform/err/Err.h"
#include <sql.h>
#include <sqlext.h>
#include <QString>
#include <QByteArray>
#include <QStringList>

namespace ado::detail {

SQLHENV environment();

struct Diagnostic {
    QString state;      // SQLSTATE of the first record
    QString message;    // all records' messages, one per line
    SQLINTEGER native = 0;
};
Diagnostic diagnose(SQLSMALLINT type, SQLHANDLE handle);

// Raises the error value for a failed call unless rc is success (with info counts as success,
// as a NOTICE does). `source` names the object ("ADODB.Connection").
void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const char* source);
[[noreturn]] void raise(const Diagnostic& d, const char* source);

// Connections the driver reported a communication-link failure on (SQLSTATE class 08), or the
// server's end of the session (57P01 and its kin): the server went away, so the connection
// is closed for every later use. check() marks them;
// a statement handle is traced to its connection through the Statement that made it.
bool endsSession(const QString& sqlState);
bool connectionLost(SQLHDBC dbc);
void forgetConnection(SQLHDBC dbc);

inline bool ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// A statement handle freed when it goes out of scope.
class Statement {
public:
    explicit Statement(SQLHDBC dbc);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT h = SQL_NULL_HSTMT;
};

QByteArray utf8(const QString& s);

} // namespace ado::detail
