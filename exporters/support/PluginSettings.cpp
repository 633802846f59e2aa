/*
 * Passes string settings between the plug-ins and one shared KxUtils instance. Single settings
 * carry their key and fallback with them, while ReadPluginValues walks a whole key by index.
 */
#include "PluginSettings.h"
#include "utilities/KxUtils.h"

namespace ExporterSupport {

namespace {
KxUtils& utilities() {
    static KxUtils instance;
    return instance;
}
} // namespace

QString ReadPluginSetting(const PluginSetting& s) {
    return utilities().RegRead(KxUtils::HKEY_CURRENT_USER, QString::fromLatin1(s.key), QString::fromLatin1(s.name),
                               QString::fromLatin1(s.fallback));
}

void WritePluginSetting(const PluginSetting& s, const QString& value) {
    WritePluginValue(s.key, QString::fromLatin1(s.name), value);
}

void WritePluginValue(const char* key, const QString& name, const QString& value) {
    utilities().RegWrite(KxUtils::HKEY_CURRENT_USER, QString::fromLatin1(key), name, KxUtils::ValString, value);
}

QHash<QString, QString> ReadPluginValues(const char* key) {
    QHash<QString, QString> values;
    for (qint32 i = 0;; ++i) {
        const QVariantList v = utilities().RegReadAll(KxUtils::HKEY_CURRENT_USER, QString::fromLatin1(key), i);
        // The walk ends when the first item is 0 and the name is empty; an unnamed value with a
        // nonzero first item is kept.
        if (v.size() < 3 || (v.at(0).toInt() == 0 && v.at(1).toString().isEmpty())) break;
        // Look values up in lower case: "Search - 1" is stored as "search - 1".
        values.insert(v.at(1).toString().toLower(), v.at(2).toString());
    }
    return values;
}

} // namespace ExporterSupport
