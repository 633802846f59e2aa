#pragma once
// A boolean as the server writes it ("t") or as the driver hands it over ("1").
#include <QString>

namespace schema {

inline bool IsTrueText(const QString& text) {
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("t") || t == QLatin1String("1") || t == QLatin1String("true");
}

} // namespace schema
