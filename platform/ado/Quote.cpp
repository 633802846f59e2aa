#include "Quote.h"

namespace ado {

QString escapeString(const QString& text, bool standardConformingStrings) {
    QString s = text;
    if (!standardConformingStrings) s.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    s.replace(QLatin1String("'"), QLatin1String("''"));
    return s;
}

QString quoteLiteral(const QString& text, bool standardConformingStrings) {
    return QLatin1Char('\'') + escapeString(text, standardConformingStrings) + QLatin1Char('\'');
}

QString quoteIdent(const QString& name) {
    QString s = name;
    s.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace ado
