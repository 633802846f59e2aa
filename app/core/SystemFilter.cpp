/*
 * Builds SQL condition text that keeps built-in and helper objects out of a catalogue listing:
 * SystemConditions joins an oid bound from OidConstant with one NOT LIKE per prefix from
 * PrefixPattern.
 */
#include "SystemFilter.h"
#include "ServerProfile.h"
#include "SqlText.h"
#include "basGlobal.h"

namespace schema {

QString PrefixPattern(const QString& prefix) {
    QString escaped;
    for (const QChar c : prefix) {
        // The prefix pg_ leaves this loop as pg\_ and gets its closing % below.
        if (c == QLatin1Char('_') || c == QLatin1Char('%') || c == QLatin1Char('\\')) escaped += QLatin1Char('\\');
        escaped += c;
    }
    // the backslash is LIKE's escape; QuoteLiteral doubles it where the server reads escapes
    return basMisc::QuoteLiteral(escaped + QLatin1Char('%'));
}

QString OidConstant(quint32 oid) {
    const QString digits = QString::number(oid);
    return basGlobal::gServerProfile.modern() ? digits + QStringLiteral("::pg_catalog.oid") : digits;
}

QString SystemConditions(const QString& nameColumn, const QString& oidColumn, const QStringList& furtherPrefixes) {
    // Both column arguments go in as they come, so callers pass finished SQL expressions.
    QString sql = oidColumn + QStringLiteral(" > ") + OidConstant(LAST_SYSTEM_OID());
    QStringList prefixes{QStringLiteral("corvane_"), QStringLiteral("pg_")};
    prefixes += furtherPrefixes;
    for (const QString& p : prefixes) sql += QStringLiteral(" AND ") + nameColumn + QStringLiteral(" NOT LIKE ") + PrefixPattern(p);
    return sql;
}

} // namespace schema
