/*
 * Sends statements to the server in a fixed order: refuse a text with a NUL character, write the
 * log line where one is due, then run. As the line comes first, a statement the server rejects
 * still stands in the log. The async functions check and log on the caller's thread and leave the
 * run to a worker. ExecuteChange puts the SQL view in front of this order and the revision log
 * behind it.
 */
#include "Statements.h"
#include "SqlHelpers.h"
#include "Status.h"
#include "StatusSurface.h"
#include "basGlobal.h"
#include "Secrets.h"
#include "SqlText.h"
#include "platform/ado/TextParameters.h"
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
    // Checked before the line is written, so a refused statement leaves no "Executing:" line for
    // something that was not run.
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
    // The worker gets its own copies of the connection object and the text, since the caller's may
    // be gone while it runs. A future from std::async waits in its destructor, so dropping the
    // result blocks until the statement is done.
    ado::Connection c = basGlobal::gConnection;
    return std::async(std::launch::async, [c, sql]() mutable { return c.Execute(sql); });
}

namespace {
// QuoteLiteral's text of `value`, a piece at a time: each character is escaped by itself, so
// the pieces' escapes make the whole's; only the opening (E' or ') depends on the whole.
void literalPieces(const QString& value, const LogSink& sink) {
    // One backslash anywhere in the value settles the opening of the whole literal, so it must be
    // known before the first piece is written.
    const QString opening = QuoteLiteral(value.contains(QLatin1Char('\\')) ? QStringLiteral("\\") : QString());
    sink(QStringView(opening).left(opening.indexOf(QLatin1Char('\'')) + 1));
    constexpr qsizetype piece = 1 << 20;
    for (qsizetype at = 0; at < value.size();) {
        qsizetype n = std::min(piece, value.size() - at);
        // Only a full piece can end before the value does, so n stays far above zero and the loop
        // always moves on.
        if (at + n < value.size() && value.at(at + n - 1).isHighSurrogate()) --n;  // never half a pair
        const QString quoted = QuoteLiteral(value.mid(at, n));
        // Each piece comes back with its own opening and closing quote, and both are cut: a'b is
        // quoted as 'a''b', and its inner four characters a''b go out.
        const qsizetype open = quoted.indexOf(QLatin1Char('\'')) + 1;
        sink(QStringView(quoted).mid(open, quoted.size() - open - 1));
        at += n;
    }
    sink(u"'");
}
} // namespace

long long ExecuteLoggedWithValues(const QStringList& parts, const QStringList& values) {
    const QString sql = parts.join(QLatin1Char('?'));
    CheckStatementText(sql);
    // The values travel apart from the text, so the check of sql does not cover them.
    for (const QString& v : values) CheckStatementText(v);
    // The values stand as literals in the logged text, and a literal's content is opaque to
    // the masking: the statement has something to mask exactly where its text with empty
    // literals in their place has. Only then is it built whole, to be masked as every line is.
    const QString bare = parts.join(QLatin1String("''"));
    if (MaskSecrets(bare) == bare) {
        LogLinePieces([&](const LogSink& sink) {
            sink(u"Executing: ");
            for (qsizetype i = 0; i < parts.size(); ++i) {
                sink(parts.at(i));
                // There is one part more than there are values, so the last part has no value
                // after it.
                if (i < values.size()) literalPieces(values.at(i), sink);
            }
        });
    } else {
        QString whole = parts.value(0);
        for (qsizetype i = 0; i < values.size(); ++i) whole += QuoteLiteral(values.at(i)) + parts.value(i + 1);
        LogLine(QStringLiteral("Executing: ") + whole);
    }
    return ado::ExecuteWithText(basGlobal::gConnection, sql, values);
}

ado::Recordset OpenLogged(const QString& sql, int cursorType, int lockType, int cursorLocation) {
    LogExecuting(sql);
    return OpenUnlogged(sql, cursorType, lockType, cursorLocation);
}

std::future<ado::Recordset> OpenLoggedAsync(const QString& sql, int cursorType, int lockType) {
    LogExecuting(sql);
    ado::Connection c = basGlobal::gConnection;
    return std::async(std::launch::async, [c, sql, cursorType, lockType]() mutable {
        ado::Recordset rs;
        rs.Open(sql, c, cursorType, lockType);
        return rs;
    });
}

long long ExecuteUnlogged(const QString& sql) {
    CheckStatementText(sql);
    return basGlobal::gConnection.Execute(sql);
}

ado::Recordset OpenUnlogged(const QString& sql, int cursorType, int lockType, int cursorLocation) {
    CheckStatementText(sql);
    ado::Recordset rs;
    // ADO applies the cursor location when the recordset is opened, so it has to be set before
    // Open.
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
    // Shown before the run, so a statement that fails can still be read in the SQL view. An error
    // from ExecuteLogged skips LogQuery, which keeps failed changes out of the revision log.
    if (view == SqlView::Show) SetSQLView(sql);
    const long long n = ExecuteLogged(sql);
    LogQuery(sql);
    return n;
}

} // namespace basMisc
