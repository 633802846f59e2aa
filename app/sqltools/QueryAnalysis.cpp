#include "QueryAnalysis.h"
#include "SqlLexer.h"
#include "platform/err/Err.h"
#include <QStringList>

namespace sqltools {

namespace {

const QLatin1String kSource("frmSQLOutput");

// Blanks inside double-quoted names become TABs so that they do not split words; the copy
// keeps the text's length, so positions in it are positions in the text.
QString workingCopy(const QString& text) {
    QString copy = text;
    bool quoted = false;
    for (qsizetype i = 0; i < copy.size(); ++i) {
        if (copy[i] == QLatin1Char('"')) quoted = !quoted;
        else if (quoted && copy[i] == QLatin1Char(' ')) copy[i] = QLatin1Char('\t');
    }
    return copy;
}

// An occurrence at p (its leading blank) counts when it lies outside a string literal: an
// even number of apostrophes from the start up to and including p.
bool outsideLiteral(const QString& copy, qsizetype p) {
    return QStringView(copy).left(p + 1).count(QLatin1Char('\'')) % 2 == 0;
}

qsizetype findCounting(const QString& upper, const QString& keyword) {
    for (qsizetype p = upper.indexOf(keyword); p >= 0; p = upper.indexOf(keyword, p + 1))
        if (outsideLiteral(upper, p)) return p;
    return -1;
}

// The earliest of the keywords at or after `from`, or the end of the text.
qsizetype clauseEnd(const QString& upper, qsizetype from, std::initializer_list<const char*> keywords) {
    qsizetype end = upper.size();
    for (const char* k : keywords) {
        const qsizetype p = upper.indexOf(QLatin1String(k), from);
        if (p >= 0 && p < end) end = p;
    }
    return end;
}

QString untab(QString s) { return s.replace(QLatin1Char('\t'), QLatin1Char(' ')); }

// The statement's first word, past blanks and comments: only a plain SELECT has the one FROM
// the analysis reads (a WITH query's first FROM may lie inside one of its own queries).
bool startsWithSelect(const QString& text) {
    for (qsizetype at = 0; at < text.size();) {
        const basMisc::SqlToken t = basMisc::NextSqlToken(text, at);
        if (!t.isFiller())
            return t.kind == basMisc::SqlToken::Word &&
                   QStringView(text).mid(t.start, t.size()).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0;
        at = t.end;
    }
    return false;
}

} // namespace

QueryAnalysis AnalyseQuery(const QString& source, const TableTest& isPlainTable) {
    if (source.size() > 32767)
        throw platform::Error(6, QStringLiteral("Overflow"), kSource);
    QueryAnalysis r;
    // A closing semicolon is not part of the last clause.
    QString text = source;
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == QLatin1Char(';'))) text.chop(1);
    if (!startsWithSelect(text)) return r;
    const QString copy = workingCopy(text);
    const QString upper = copy.toUpper();

    // The rows of a set operation come from more than one query.
    for (const char* set : {" UNION ", " INTERSECT ", " EXCEPT "})
        if (findCounting(upper, QLatin1String(set)) >= 0) return r;

    const qsizetype from = findCounting(upper, QStringLiteral(" FROM "));
    if (from < 0) return r;
    const qsizetype begin = from + 6;
    const qsizetype end = clauseEnd(upper, begin, {" WHERE ", " GROUP ", " HAVING ", " UNION ", " INTERSECT ",
                                                   " EXCEPT ", " ORDER ", " FOR ", " LIMIT "});
    const QStringList tokens = copy.mid(begin, end - begin).split(QLatin1Char(' '));
    static const QStringList joins = {QStringLiteral("JOIN"),  QStringLiteral("INNER"), QStringLiteral("OUTER"),
                                      QStringLiteral("LEFT"),  QStringLiteral("RIGHT"), QStringLiteral("FULL"),
                                      QStringLiteral("CROSS"), QStringLiteral("SELECT"), QStringLiteral("(SELECT")};
    for (const QString& t : tokens)
        if (t.endsWith(QLatin1Char(',')) || joins.contains(t, Qt::CaseInsensitive)) return r;

    const bool only = tokens.first().compare(QLatin1String("ONLY"), Qt::CaseInsensitive) == 0;
    if (only && tokens.size() < 2)
        throw platform::Error(9, QStringLiteral("Subscript out of range"), kSource);
    const QString table = untab(tokens[only ? 1 : 0]);
    if (table.isEmpty())
        throw platform::Error(9, QStringLiteral("Subscript out of range"), kSource);
    // A function call or a sub-select in FROM is not a plain table.
    if (table.contains(QLatin1Char('('))) return r;
    // Nor is a table under an alias: the query's condition names the alias, which the
    // statements on the table would not know.
    for (qsizetype i = only ? 2 : 1; i < tokens.size(); ++i)
        if (!tokens[i].isEmpty()) return r;

    QString bare = table;
    if (bare.size() >= 2 && bare.startsWith(QLatin1Char('"')) && bare.endsWith(QLatin1Char('"')))
        bare = bare.mid(1, bare.size() - 2);
    if (isPlainTable && !isPlainTable(table, bare)) return r;

    r.bEditable = true;
    r.szTable = table;
    const qsizetype where = findCounting(upper, QStringLiteral(" WHERE "));
    if (where >= 0) {
        const qsizetype wb = where + 7;
        const qsizetype we = clauseEnd(upper, wb, {" GROUP ", " HAVING ", " UNION ", " INTERSECT ", " EXCEPT ",
                                                   " ORDER ", " FOR ", " LIMIT "});
        r.szWhere = untab(copy.mid(wb, we - wb)).trimmed();
    }
    return r;
}

} // namespace sqltools
