#include "SqlText.h"
#include "basGlobal.h"

namespace basMisc {

QString EscapeString(const QString& text) {
    QString s = text;
    if (!basGlobal::gServerProfile.standardConformingStrings) s.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    s.replace(QLatin1String("'"), QLatin1String("''"));
    return s;
}

QString QuoteLiteral(const QString& text) { return QLatin1Char('\'') + EscapeString(text) + QLatin1Char('\''); }

QString QuoteIdent(const QString& name) {
    QString s = name;
    s.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace basMisc
