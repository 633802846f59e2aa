// Parsing the selector's fixed lists and turning its search arguments into text.
#include "ListText.h"
#include "platform/err/Err.h"
#include <QLocale>
#include <QVariant>
#include <optional>

namespace pickwen {

// "No;Yes;" splits into "No", "Yes" and an empty rest, which is dropped. Without the check for
// ";", a text lacking one would lose its only piece and pass as an empty list.
QStringList splitListText(const QString& listText) {
    if (!listText.contains(QLatin1Char(';')))
        throw platform::Error(platform::err::InvalidArgument, QStringLiteral("Invalid procedure call or argument"),
                              QStringLiteral("Pickwen"));
    QStringList items = listText.split(QLatin1Char(';'));
    items.removeLast();   // what follows the last ";" is not an item
    return items;
}

std::optional<QString> itemText(const QVariant& item) {
    if (!item.isValid() || item.isNull()) return std::nullopt;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (item.typeId()) {
    case QMetaType::Int: case QMetaType::Short: case QMetaType::Long: case QMetaType::LongLong:
    case QMetaType::SChar:
        return locale.toString(item.toLongLong());
    case QMetaType::UInt: case QMetaType::UShort: case QMetaType::ULong: case QMetaType::ULongLong:
    case QMetaType::UChar:
        // Read as unsigned, because the largest 64-bit values would turn negative in a signed
        // number.
        return locale.toString(item.toULongLong());
    case QMetaType::Double: case QMetaType::Float:
        // Fifteen digits hide binary rounding: 0.1 + 0.2 is written as 0.3, with the locale's
        // decimal mark.
        return locale.toString(item.toDouble(), 'g', 15);
    case QMetaType::Bool:
        // Fixed words, whatever the locale; QVariant's own text would be in lower case.
        return item.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return item.toString();
    }
}

} // namespace pickwen
