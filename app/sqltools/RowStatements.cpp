#include "RowStatements.h"
#include "SqlText.h"
#include "platform/ado/Ado.h"
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace sqltools {

namespace {

// The locale's format with a four-digit year, as dates are shown and typed here.
QString fourDigitYears(QString format) {
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QDate readDate(const QString& t) {
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid()) return d;
    const QLocale loc;
    d = loc.toDate(t, fourDigitYears(loc.dateFormat(QLocale::ShortFormat)));
    if (d.isValid()) return d;
    return loc.toDate(t, QLocale::ShortFormat);
}

// A date, time or timestamp as the server writes it (era, offset, infinity, years past 9999):
// sent as it stands, so that a row is found by exactly the value it has.
bool serverForm(const QString& t) {
    static const QRegularExpression form(QStringLiteral(
        "^(?:[+-]?infinity|(?:\\d{4,}-\\d\\d-\\d\\d)?(?:[ T]?\\d\\d:\\d\\d(?::\\d\\d(?:\\.\\d+)?)?"
        "(?:[+-]\\d\\d(?::?\\d\\d(?::\\d\\d)?)?|Z)?)?(?: BC)?)$"));
    return !t.isEmpty() && form.match(t).hasMatch();
}

} // namespace

QString ValueText(const QString& text, int adoType) {
    const QString t = text.trimmed();
    if ((adoType == ado::adDate || adoType == ado::adDBDate || adoType == ado::adDBTimeStamp || adoType == ado::adDBTime) &&
        serverForm(t))
        return text;
    if (adoType == ado::adDate || adoType == ado::adDBDate) {
        const QDate d = readDate(t);
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : text;
    }
    if (adoType == ado::adDBTimeStamp) {
        // ISO already (as the grid shows it): sent as it stands, fractions kept.
        if (QDateTime::fromString(t, Qt::ISODateWithMs).isValid() ||
            QDateTime::fromString(QString(t).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs).isValid())
            return text;
        const QLocale loc;
        QDateTime dt = loc.toDateTime(t, fourDigitYears(loc.dateTimeFormat(QLocale::ShortFormat)));
        if (!dt.isValid()) dt = loc.toDateTime(t, QLocale::ShortFormat);
        if (!dt.isValid()) {
            const QDate d = readDate(t);
            if (d.isValid()) dt = d.startOfDay();
        }
        return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : text;
    }
    return text;
}

bool IsBinaryType(int adoType) {
    return adoType == ado::adBinary || adoType == ado::adVarBinary || adoType == ado::adLongVarBinary;
}

QString Literal(const QString& text, int adoType) {
    // binary values are shown as hex digits; compared as text they would never match
    if (IsBinaryType(adoType)) {
        const QString hex = text.trimmed();
        return basMisc::QuoteLiteral(hex.startsWith(QLatin1String("\\x")) ? hex : QStringLiteral("\\x") + hex) +
               QStringLiteral("::pg_catalog.bytea");
    }
    return basMisc::QuoteLiteral(ValueText(text, adoType));
}

QString RowCondition(const QStringList& names, const QList<int>& types, const Row& row) {
    QStringList parts;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const Cell& c = row[size_t(i)];
        parts << (c.isNull ? basMisc::QuoteIdent(names[i]) + QStringLiteral(" IS NULL")
                           : basMisc::QuoteIdent(names[i]) + QStringLiteral(" = ") + Literal(c.text, types.value(i)));
    }
    return parts.join(QStringLiteral(" AND "));
}

QString WherePart(const QString& condition, const QString& szWhere) {
    QString w = QStringLiteral(" WHERE ") + condition;
    if (!szWhere.isEmpty()) w += QStringLiteral(" AND (") + szWhere + QLatin1Char(')');
    return w;
}

QString CountQuery(const QString& szTable, const QString& wherePart) {
    return QStringLiteral("SELECT count(*) AS count FROM ") + szTable + wherePart;
}

QString ReturningList(const QStringList& names) {
    QStringList q;
    for (const QString& n : names) q << basMisc::QuoteIdent(n);
    return q.join(QStringLiteral(", "));
}

} // namespace sqltools
