/*
 * Decides whether a report's SQL may run and words the refusal when it may not. The text is cut
 * into statements and the first word of the single one is compared with a short list, once for
 * each string setting. An empty string stands for permission throughout, and the message box
 * reuses the reason as the end of its sentence.
 */
#include "ReportStatement.h"
#include "SqlLexer.h"
#include "platform/ui/Dialogs.h"

namespace basReports {

namespace {

QString refusalUnder(const QString& sql, bool standardStrings) {
    const basMisc::SqlStatements statements = basMisc::SplitSqlStatements(sql, standardStrings);
    if (!statements.complete) return QStringLiteral("it ends inside a quoted text, a quoted name or a comment");
    if (statements.spans.isEmpty()) return QStringLiteral("it holds no statement");
    if (statements.spans.size() > 1) return QStringLiteral("it holds more than one statement");
    // the first word, after any opening parentheses: "(SELECT ...) UNION (SELECT ...)"
    const auto span = statements.spans.first();
    // Walks the tokens of the statement to the first one that matters; each token's end is the
    // next start.
    qsizetype at = span.start;
    while (at < span.end) {
        const basMisc::SqlToken t = basMisc::NextSqlToken(sql, at, standardStrings);
        at = t.end;
        if (t.isFiller() || (t.kind == basMisc::SqlToken::Other && sql[t.start] == QLatin1Char('('))) continue;
        // A token that is no plain word leaves this empty and so matches nothing in the list: a
        // quoted name is refused even if it spells SELECT.
        const QString word = t.kind == basMisc::SqlToken::Word ? sql.mid(t.start, t.size()).toUpper() : QString();
        for (const char* allowed : {"SELECT", "WITH", "VALUES", "TABLE"})
            if (word == QLatin1String(allowed)) return {};
        return QStringLiteral("it begins with ") + sql.mid(t.start, std::min<qsizetype>(t.size(), 40));
    }
    // Reached when the span holds just filler and opening parentheses, as in "((".
    return QStringLiteral("it holds no statement");
}

} // namespace

QString ReportStatementRefusal(const QString& sql) {
    QString why = refusalUnder(sql, true);
    // A text such as '\' ends at its second quote under one setting and runs on under the other,
    // so both readings must pass.
    if (why.isEmpty()) why = refusalUnder(sql, false);
    return why;
}

bool ReportStatementAllowed(const QString& report, const QString& sql) {
    const QString why = ReportStatementRefusal(sql);
    if (why.isEmpty()) return true;
    // the name comes from the catalogue: a box shows a bounded part of it
    const QString shown = report.size() > 100 ? report.left(100) + QStringLiteral("...") : report;
    ui::MsgBox(QStringLiteral("The report \"") + shown +
                   QStringLiteral("\" cannot be run: its SQL must be one statement that returns rows (SELECT, WITH, VALUES "
                                  "or TABLE), and ") +
                   why + QLatin1Char('.'),
               ui::vbExclamation, QStringLiteral("Error"));
    return false;
}

} // namespace basReports
