#include "Secrets.h"
#include "basGlobal.h"
#include <QRegularExpression>
#include <QUrl>

namespace basMisc {

QString MaskSecrets(const QString& text) {
    static const QRegularExpression key(
        QStringLiteral("\\b(PWD|PASSWORD)(\\s*=\\s*)(\\{(?:[^}]|\\}\\})*\\}|[^;\\r\\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // PASSWORD 'x', PASSWORD E'x\'y' and PASSWORD $tag$x$tag$: every literal form the server takes
    static const QRegularExpression clause(
        QStringLiteral("\\b(PASSWORD\\s+)(E'(?:[^'\\\\]|''|\\\\.)*'|'(?:[^']|'')*'|\\$(\\w*)\\$.*?\\$\\3\\$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString s = text;
    s.replace(key, QStringLiteral("\\1\\2******"));
    s.replace(clause, QStringLiteral("\\1'******'"));
    const QString& pw = basGlobal::gPassword;
    if (!pw.isEmpty()) {
        // the driver writes it percent-encoded, the connection string brace-quoted
        const QString forms[] = {pw, QString::fromLatin1(QUrl::toPercentEncoding(pw)), ado::connectionValue(pw)};
        for (const QString& f : forms)
            if (!f.isEmpty()) s.replace(f, QStringLiteral("******"));
    }
    return s;
}

} // namespace basMisc
