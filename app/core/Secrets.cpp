#include "Secrets.h"
#include "SqlLexer.h"
#include "basGlobal.h"
#include <QRegularExpression>

namespace basMisc {

namespace {
// Where a connection string's key may not begin: inside a statement's literal, quoted name or
// comment ("SELECT 'a;pwd=b'" is no connection string). Braced values of a connection string
// ("UID={o'brien}") are read as values first, so a quote in them begins no literal.
QList<std::pair<qsizetype, qsizetype>> quotedSpans(const QString& text, bool standardStrings) {
    QString plain = text;
    static const QRegularExpression braced(QStringLiteral("=\\s*\\{(?:[^}]|\\}\\})*\\}"));
    for (auto it = braced.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        for (qsizetype i = m.capturedStart(); i < m.capturedEnd(); ++i) plain[i] = QLatin1Char('x');
    }
    QList<std::pair<qsizetype, qsizetype>> spans;
    for (qsizetype at = 0; at < plain.size();) {
        const SqlToken t = NextSqlToken(plain, at, standardStrings);
        at = t.end;
        if (t.closed && (t.kind == SqlToken::String || t.kind == SqlToken::QuotedName || t.kind == SqlToken::LineComment ||
                         t.kind == SqlToken::BlockComment))
            spans.append({t.start, t.end});
    }
    return spans;
}
} // namespace

QString MaskSecrets(const QString& text) {
    const bool standard = basGlobal::gServerProfile.standardConformingStrings;
    // The clause's literal, found as the server reads the statement: comments, E'', U&''
    // and dollar quotes included. A text with nothing to mask is handed back as it is (no
    // copy of a statement of megabytes).
    QString s = text;
    const QList<PasswordLiteral> literals = FindPasswordLiterals(text, standard);
    if (!literals.isEmpty()) {
        s.clear();
        qsizetype at = 0;
        for (const PasswordLiteral& p : literals) {
            s += QStringView(text).mid(at, p.start - at);
            s += QLatin1String("'******'");
            at = p.end;
        }
        s += QStringView(text).mid(at);
    }
    // A connection string's key stands at its start or after a ";"; "CHECK (pwd=...)" in a
    // statement is no key, nor a ";pwd=" inside a literal.
    if (!s.contains(QLatin1String("pwd"), Qt::CaseInsensitive) && !s.contains(QLatin1String("password"), Qt::CaseInsensitive))
        return s;
    static const QRegularExpression key(
        QStringLiteral("(^|;)(\\s*)(PWD|PASSWORD)(\\s*=\\s*)(\\{(?:[^}]|\\}\\})*\\}|[^;\\r\\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto spans = quotedSpans(s, standard);
    const auto quoted = [&spans](qsizetype at) {
        return std::any_of(spans.begin(), spans.end(), [at](const auto& sp) { return at >= sp.first && at < sp.second; });
    };
    QString out;
    qsizetype at = 0;
    for (auto it = key.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        if (quoted(m.capturedStart())) continue;
        out += QStringView(s).mid(at, m.capturedStart(5) - at);
        out += QLatin1String("******");
        at = m.capturedEnd(5);
    }
    if (at == 0) return s;
    out += QStringView(s).mid(at);
    return out;
}

} // namespace basMisc
