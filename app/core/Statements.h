#pragma once
// The one way windows send statements: each is logged as "Executing: " + its text (secrets
// masked by the log itself) and run on the session's connection. A schema change a window
// makes is also shown in the SQL view and handed to the revision log.
#include "platform/ado/Ado.h"
#include <QString>
#include <QStringList>
#include <future>

namespace basMisc {

// The "Executing: " line alone, for a caller that must log a statement before it decides how
// to run it (the SQL window: rows or none). Refuses, as every function here does, a statement
// holding a NUL character: the driver would send it cut at the NUL, so that
// "DELETE FROM t<NUL> WHERE id = 1" deleted every row.
void LogExecuting(const QString& sql);
// Raises the error that refuses a statement holding a NUL character; nothing else.
void CheckStatementText(const QString& sql);

// Runs a statement; the rows it changed, -1 when unknown.
long long ExecuteLogged(const QString& sql);
// Runs a statement of many rows (an import's batch of records): the log file gets its whole
// text, the log view `shown` after "Executing: ".
long long ExecuteLoggedShortened(const QString& sql, const QString& shown);
// The same, run on a worker thread while the caller goes on (reading the next rows of a
// file, say); the future gives the rows changed or raises the statement's error. The caller
// sends nothing else on the connection until it has the result.
std::future<long long> ExecuteLoggedShortenedAsync(const QString& sql, const QString& shown);
// Runs a statement whose values travel beside its text, for values of many megabytes (an
// import's long record): `parts` are its text around them, one more than the values, and a
// "?" marker stands between each two. The server reads each value as it stands, so no value
// is quoted or copied into the statement. The log gets the statement as it reads with each
// value written as its literal (the log file all of it, piece by piece).
long long ExecuteLoggedWithValues(const QStringList& parts, const QStringList& values);
// Opens a query, forward-only and read-only unless told otherwise. The session takes whole
// results in one exchange; a window that shows a user's rows, which may be many, asks for
// ado::adUseServer so that they are read a block at a time.
ado::Recordset OpenLogged(const QString& sql, int cursorType = ado::adOpenForwardOnly,
                          int lockType = ado::adLockReadOnly, int cursorLocation = ado::adUseUnspecified);
// The same, read on a worker thread while the caller does work of its own (a browser clears
// its old tree while the server prepares the new list); the future gives the recordset or
// raises the statement's error. The caller sends nothing else on the connection meanwhile.
std::future<ado::Recordset> OpenLoggedAsync(const QString& sql, int cursorType = ado::adOpenForwardOnly,
                                            int lockType = ado::adLockReadOnly);

// Writes no log line, and is the one way around it: for a statement whose "Executing: " line
// the caller has written with LogExecuting, and for the few the log must not show (the
// password statement, the revision log's own insert, the legacy log read as it stands, the
// logon's own reads before its session is set up). Each caller says which it is where it calls.
long long ExecuteUnlogged(const QString& sql);
ado::Recordset OpenUnlogged(const QString& sql, int cursorType = ado::adOpenForwardOnly,
                            int lockType = ado::adLockReadOnly, int cursorLocation = ado::adUseUnspecified);
// The same on the logon's connection, before the session holds it.
ado::Recordset OpenUnlogged(ado::Connection& c, const QString& sql);

enum class SqlView { Show, Leave };
// A schema change made by a window: shown in the SQL view (unless told to leave it), logged,
// run, then recorded with LogQuery once it has run.
long long ExecuteChange(const QString& sql, SqlView view = SqlView::Show);

} // namespace basMisc
