#include "Statements.h"
#include "SqlHelpers.h"
#include "Status.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include "platform/err/Err.h"

namespace basMisc {

void CheckStatementText(const QString& sql) {
    const qsizetype at = sql.indexOf(QChar(0));
    if (at >= 0)
        throw platform::Error(5,
                              QStringLiteral("The statement holds a NUL character (at position %1), where the server "
                                             "would cut it short. Nothing has been run; remove the character first.")
                                  .arg(at + 1),
                              QStringLiteral("basMisc"));
}

void LogExecuting(const QString& sql) {
    CheckStatementText(sql);
    LogLine(QStringLiteral("Executing: ") + sql);
}

long long ExecuteLogged(const QString& sql) {
    LogExecuting(sql);
    return ExecuteUnlogged(sql);
}

long long ExecuteLoggedShortened(const QString& sql, const QString& shown) {
    CheckStatementText(sql);
    LogLineShortened(QStringLiteral("Executing: ") + sql, QStringLiteral("Executing: ") + shown);
    return basGlobal::gConnection.Execute(sql);
}

std::future<long long> ExecuteLoggedShortenedAsync(const QString& sql, const QString& shown) {
    CheckStatementText(sql);
    LogLineShortened(QStringLiteral("Executing: ") + sql, QStringLiteral("Executing: ") + shown);
    ado::Connection c = basGlobal::gConnection;
    return std::async(std::launch::async, [c, sql]() mutable { return c.Execute(sql); });
}

ado::Recordset OpenLogged(const QString& sql, int cursorType, int lockType, int cursorLocation) {
    LogExecuting(sql);
    return OpenUnlogged(sql, cursorType, lockType, cursorLocation);
}

long long ExecuteUnlogged(const QString& sql) {
    CheckStatementText(sql);
    return basGlobal::gConnection.Execute(sql);
}

ado::Recordset OpenUnlogged(const QString& sql, int cursorType, int lockType, int cursorLocation) {
    CheckStatementText(sql);
    ado::Recordset rs;
    rs.setCursorLocation(cursorLocation);
    rs.Open(sql, basGlobal::gConnection, cursorType, lockType);
    return rs;
}

ado::Recordset OpenUnlogged(ado::Connection& c, const QString& sql) {
    CheckStatementText(sql);
    ado::Recordset rs;
    rs.Open(sql, c, ado::adOpenForwardOnly, ado::adLockReadOnly);
    return rs;
}

long long ExecuteChange(const QString& sql, SqlView view) {
    if (view == SqlView::Show) SetSQLView(sql);
    const long long n = ExecuteLogged(sql);
    LogQuery(sql);
    return n;
}

} // namespace basMisc
