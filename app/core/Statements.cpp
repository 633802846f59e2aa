#include "Statements.h"
#include "SqlHelpers.h"
#include "Status.h"
#include "StatusSurface.h"
#include "basGlobal.h"

namespace basMisc {

void LogExecuting(const QString& sql) { LogLine(QStringLiteral("Executing: ") + sql); }

long long ExecuteLogged(const QString& sql) {
    LogExecuting(sql);
    return basGlobal::gConnection.Execute(sql);
}

long long ExecuteLoggedShortened(const QString& sql, const QString& shown) {
    LogLineShortened(QStringLiteral("Executing: ") + sql, QStringLiteral("Executing: ") + shown);
    return basGlobal::gConnection.Execute(sql);
}

ado::Recordset OpenLogged(const QString& sql, int cursorType, int lockType) {
    LogExecuting(sql);
    ado::Recordset rs;
    rs.Open(sql, basGlobal::gConnection, cursorType, lockType);
    return rs;
}

long long ExecuteChange(const QString& sql, SqlView view) {
    if (view == SqlView::Show) SetSQLView(sql);
    const long long n = ExecuteLogged(sql);
    LogQuery(sql);
    return n;
}

} // namespace basMisc
