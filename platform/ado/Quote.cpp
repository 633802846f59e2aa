/*
 * Builds SQL literals and identifiers by doubling the characters that would end or escape them.
 */
#include "Quote.h"

namespace ado {

QString escapeString(const QString& text, bool standardConformingStrings) {
    QString s = text;
    if (!standardConformingStrings) s.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    s.replace(QLatin1String("'"), QLatin1String("''"));
    return s;
}

QString quoteLiteral(const QString& text, bool escapeStringSyntax) {
    const bool backslash = text.contains(QLatin1Char('\\'));
    // The text a\b'c becomes E'a\\b''c'.
    if (escapeStringSyntax && backslash) return QStringLiteral("E'") + escapeString(text, false) + QLatin1Char('\'');
    // A backslash here means the server has no E syntax, so it is doubled. Without one the flag
    // changes nothing.
    return QLatin1Char('\'') + escapeString(text, !backslash || escapeStringSyntax) + QLatin1Char('\'');
}

QString quoteIdent(const QString& name) {
    QString s = name;
    s.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace ado
