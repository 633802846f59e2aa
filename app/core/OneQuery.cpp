/*
 * Reads a statement's tokens once, left to right, and stops with nullopt at the first one that
 * rules out use as a subquery. Parenthesis depth and a few flags carry over between tokens, and
 * what needs the whole text is decided after the loop.
 */
#include "OneQuery.h"
#include "SqlLexer.h"
#include "platform/ado/Ado.h"

namespace basMisc {

namespace {
bool isWord(const QString& text, const SqlToken& t, std::initializer_list<const char*> words) {
    if (t.kind != SqlToken::Word) return false;
    const QStringView w = QStringView(text).mid(t.start, t.size());
    for (const char* x : words)
        if (w.compare(QLatin1String(x), Qt::CaseInsensitive) == 0) return true;
    return false;
}
} // namespace

std::optional<QString> OneQuery(const QString& text, bool standardStrings) {
    int depth = 0;
    // `first` stays set when the text is empty or all filler, which the final test declines.
    bool first = true, with = false, changes = false;
    qsizetype end = -1;  // where the final ';' stands
    for (qsizetype at = 0; at < text.size();) {
        const SqlToken t = NextSqlToken(text, at, standardStrings);
        at = t.end;
        if (!t.closed) return std::nullopt;
        // Skipped before the test on `end`, so filler may follow the final ';'.
        if (t.isFiller()) continue;
        if (end >= 0) {
            // only further ';' may follow the final one
            if (t.kind == SqlToken::Other && text[t.start] == QLatin1Char(';')) continue;
            return std::nullopt;
        }
        if (first) {
            first = false;
            if (!isWord(text, t, {"select", "values", "table", "with"}) &&
                !(t.kind == SqlToken::Other && text[t.start] == QLatin1Char('(')))
                return std::nullopt;
        }
        if (isWord(text, t, {"with"})) with = true;
        // Looked for at every depth, because a change sits inside the WITH's parentheses: "with d
        // as (delete from t returning *) select * from d" sets both flags and is declined.
        if (isWord(text, t, {"insert", "update", "delete", "merge"})) changes = true;
        if (t.kind != SqlToken::Other) continue;
        const QChar c = text[t.start];
        if (c == QLatin1Char('(')) ++depth;
        else if (c == QLatin1Char(')') && --depth < 0) return std::nullopt;
        else if (c == QLatin1Char(';')) {
            if (depth != 0) return std::nullopt;
            end = t.start;
        }
    }
    // A query whose WITH changes rows must stay at the top level; FOR UPDATE is declined with it.
    if (first || depth != 0 || (with && changes)) return std::nullopt;
    return end < 0 ? text : text.left(end);
}

void InstallOneQueryCheck() { ado::SetSubqueryCheck(OneQuery); }

} // namespace basMisc
