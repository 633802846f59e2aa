#include "ExportSettings.h"
#include "utilities/KxUtils.h"
#include <QHash>

namespace Plainor {

KxUtils& Utilities() {
    static KxUtils utilities;
    return utilities;
}

namespace {

QString read(const QString& name, const QString& fallback) {
    return Utilities().RegRead(KxUtils::HKEY_CURRENT_USER, kOptionsKey, name, fallback);
}

void write(const QString& section, const QString& name, const QString& value) {
    Utilities().RegWrite(KxUtils::HKEY_CURRENT_USER, section, name, KxUtils::ValString, value);
}

// Every value of the map key by its name (names compare ignoring case), so that a missing
// value is told from one that holds the text "Not Found".
QHash<QString, QString> mapValues() {
    QHash<QString, QString> values;
    for (qint32 i = 0;; ++i) {
        const QVariantList v = Utilities().RegReadAll(KxUtils::HKEY_CURRENT_USER, kMapKey, i);
        if (v.size() < 3 || (v.at(0).toInt() == 0 && v.at(1).toString().isEmpty())) break;
        values.insert(v.at(1).toString().toLower(), v.at(2).toString());
    }
    return values;
}

} // namespace

ExportSettings ExportSettings::Load() {
    ExportSettings s;
    s.delimiterType = read(QStringLiteral("Delimiter Type"), QStringLiteral("0"));
    s.delimiterCharacter = read(QStringLiteral("Delimiter Character"), QStringLiteral(","));
    s.delimiterAscii = read(QStringLiteral("Delimiter ASCII"), QStringLiteral("44"));
    s.trailing = read(QStringLiteral("Trailing Delimiter"), QStringLiteral("0"));
    s.quoteType = read(QStringLiteral("Quote Type"), QStringLiteral("0"));
    s.quoteCharacter = read(QStringLiteral("Quote Character"), QStringLiteral("\""));
    s.quoteAscii = read(QStringLiteral("Quote ASCII"), QStringLiteral("34"));
    const int entries = Utilities().RegRead(KxUtils::HKEY_CURRENT_USER, kMapKey, QStringLiteral("Entries"), QStringLiteral("0")).toInt();
    if (entries > 0) {
        const auto values = mapValues();
        for (int n = 1; n <= entries; ++n) {
            const QString search = values.value(QStringLiteral("search - %1").arg(n));
            const QString replace = values.value(QStringLiteral("replace - %1").arg(n));
            // A missing entry ends the map; a search text met before keeps its first entry.
            if (search.isEmpty() || replace.isEmpty()) break;
            s.map.add(search, replace);
        }
    }
    return s;
}

void ExportSettings::Save() const {
    write(kOptionsKey, QStringLiteral("Delimiter Type"), delimiterType);
    write(kOptionsKey, QStringLiteral("Delimiter Character"), delimiterCharacter);
    write(kOptionsKey, QStringLiteral("Delimiter ASCII"), delimiterAscii);
    write(kOptionsKey, QStringLiteral("Trailing Delimiter"), trailing);
    write(kOptionsKey, QStringLiteral("Quote Type"), quoteType);
    write(kOptionsKey, QStringLiteral("Quote Character"), quoteCharacter);
    write(kOptionsKey, QStringLiteral("Quote ASCII"), quoteAscii);
    write(kMapKey, QStringLiteral("Entries"), QString::number(map.entries().size()));
    int n = 0;
    for (const auto& [search, replace] : map.entries()) {
        ++n;
        write(kMapKey, QStringLiteral("Search - %1").arg(n), search);
        write(kMapKey, QStringLiteral("Replace - %1").arg(n), replace);
    }
}

} // namespace Plainor
