#include "Secrets.h"
#include "SqlLexer.h"
#include "basGlobal.h"
#include <QRegularExpression>

namespace basMisc {

QString MaskSecrets(const QString& text) {
    // The clause's literal, found as the server reads the statement: comments, E'', U&''
    // and dollar quotes included.
    QString s;
    qsizetype at = 0;
    for (const PasswordLiteral& p : FindPasswordLiterals(text, basGlobal::gServerProfile.standardConformingStrings)) {
        s += QStringView(text).mid(at, p.start - at);
        s += QLatin1String("'******'");
        at = p.end;
    }
    s += QStringView(text).mid(at);
    // A connection string's key stands at its start or after a ";"; "CHECK (pwd=...)" in a
    // statement is no key.
    static const QRegularExpression key(
        QStringLiteral("(^|;)(\\s*)(PWD|PASSWORD)(\\s*=\\s*)(\\{(?:[^}]|\\}\\})*\\}|[^;\\r\\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    s.replace(key, QStringLiteral("\\1\\2\\3\\4******"));
    return s;
}

} // namespace basMisc
