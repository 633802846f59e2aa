/*
 * Turns loosely typed input into numbers, dates or text. Variants that hold text go through
 * textToNumber, so typed text and variants follow the same rules, and input that fits no form
 * comes back as nullopt or false.
 */
#include "Conversions.h"
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace ostrel {

std::optional<double> textToNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    // The order decides texts that both locales can read: under a German locale "1.234" is 1234,
    // not 1.234. The C form is tried only for what the system locale refuses.
    double d = QLocale::system().toDouble(t, &ok);
    if (ok) return d;
    d = QLocale::c().toDouble(t, &ok);
    if (ok) return d;
    return std::nullopt;
}

std::optional<double> variantToNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? -1.0 : 0.0;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Double: case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString: case QMetaType::QByteArray: case QMetaType::QChar:
        return textToNumber(v.toString());
    // Invalid variants, lists and dates end here and count as no number, which a caller can tell
    // from 0.
    default:
        return std::nullopt;
    }
}

bool textIsDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    const QLocale loc = QLocale::system();
    for (auto f : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
        if (loc.toDate(t, f).isValid() || loc.toDateTime(t, f).isValid() || loc.toTime(t, f).isValid())
            return true;
    }
    if (QDate::fromString(t, Qt::ISODate).isValid() || QDateTime::fromString(t, Qt::ISODate).isValid())
        return true;
    // Day-first and month-first forms are both listed, so "31/12/2001" and "12/31/2001" both pass.
    // That is enough because only the fact of a match is returned, not which date it was.
    static const char* const forms[] = {
        "yyyy-M-d", "yyyy/M/d", "d/M/yyyy", "M/d/yyyy", "d.M.yyyy", "d-M-yyyy", "d/M/yy", "M/d/yy",
        "d MMM yyyy", "d MMMM yyyy", "MMM d yyyy", "MMMM d yyyy", "MMM d, yyyy", "MMMM d, yyyy",
        "yyyy-M-d h:m", "yyyy-M-d h:m:s", "d/M/yyyy h:m", "d/M/yyyy h:m:s", "M/d/yyyy h:m:s",
    };
    for (const char* f : forms) {
        const QString form = QString::fromLatin1(f);
        // A form with an hour needs QDateTime; none of the date-only forms contains an h.
        if (form.contains(QLatin1Char('h')) ? QDateTime::fromString(t, form).isValid()
                                            : QDate::fromString(t, form).isValid())
            return true;
    }
    for (const char* f : {"h:m", "h:m:s", "h:m AP", "h:m:s AP", "h AP"})
        if (QTime::fromString(t, QString::fromLatin1(f)).isValid()) return true;
    return false;
}

QString variantToText(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives "0.3". The C locale
    // keeps the decimal point whatever the system uses.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QLocale::c().toString(v.toDouble(), 'g', 15);
    return v.toString();
}

} // namespace ostrel
