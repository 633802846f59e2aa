#include "RevisionText.h"
#include "PasswordVerifier.h"
#include "Secrets.h"
#include "SqlText.h"
#include "basGlobal.h"
#include <QRegularExpression>

namespace basMisc {

namespace {
// The text inside a literal of any form the server takes for a password.
QString literalText(const QString& literal) {
    if (literal.startsWith(QLatin1Char('$'))) {
        const qsizetype open = literal.indexOf(QLatin1Char('$'), 1) + 1;
        return literal.mid(open, literal.size() - 2 * open);
    }
    if (literal.startsWith(QLatin1Char('E')) || literal.startsWith(QLatin1Char('e'))) {
        QString out;
        const QString body = literal.mid(2, literal.size() - 3);
        for (qsizetype i = 0; i < body.size(); ++i) {
            QChar c = body[i];
            if (c == QLatin1Char('\\') && i + 1 < body.size()) {
                const QChar n = body[++i];
                c = n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('t') ? QChar('\t') : n == QLatin1Char('r') ? QChar('\r') : n;
            } else if (c == QLatin1Char('\'') && i + 1 < body.size() && body[i + 1] == QLatin1Char('\'')) {
                ++i;
            }
            out += c;
        }
        return out;
    }
    QString body = literal.mid(1, literal.size() - 2);
    body.replace(QLatin1String("''"), QLatin1String("'"));
    if (!basGlobal::gServerProfile.standardConformingStrings) body.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return body;
}

bool isVerifier(const QString& text) {
    static const QRegularExpression md5(QStringLiteral("^md5[0-9a-f]{32}$"));
    return text.startsWith(QLatin1String("SCRAM-SHA-256$")) || md5.match(text).hasMatch();
}
} // namespace

QString RevisionLogText(const QString& statement) {
    static const QRegularExpression clause(
        QStringLiteral("\\b(PASSWORD\\s+)(E'(?:[^'\\\\]|''|\\\\.)*'|'(?:[^']|'')*'|\\$(\\w*)\\$.*?\\$\\3\\$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Verifiers stand aside while the rest is masked, so the masking cannot touch them.
    QStringList kept;
    QString text;
    qsizetype at = 0;
    for (auto it = clause.globalMatch(statement); it.hasNext();) {
        const auto m = it.next();
        text += statement.mid(at, m.capturedStart() - at) + m.captured(1);
        const QString password = literalText(m.captured(2));
        QString secret;
        if (isVerifier(password)) secret = password;
        else if (basGlobal::gServerProfile.atLeast(10)) {
            const QString v = ScramVerifier(password);
            if (v != password) secret = v;
        }
        if (secret.isEmpty()) {
            text += QStringLiteral("'******'");  // no verifier for it here: masked, as in the log
        } else {
            text += QStringLiteral("\x01%1\x01").arg(kept.size());
            kept << QuoteLiteral(secret);
        }
        at = m.capturedEnd();
    }
    text += statement.mid(at);
    text = MaskSecrets(text);
    for (qsizetype i = 0; i < kept.size(); ++i) text.replace(QStringLiteral("\x01%1\x01").arg(i), kept[i]);
    return text;
}

} // namespace basMisc
