#pragma once
// The exporter plug-ins' settings, declared once with their defaults: the plug-ins cannot
// reach the program's settings table, so they keep their own here. Every value is a string
// under HKEY_CURRENT_USER, read and written through one utilities instance, made on first use
// and kept while a plug-in is loaded.
#include "SupportExport.h"
#include <QHash>
#include <QString>

namespace ExporterSupport {

struct PluginSetting {
    const char* key;
    const char* name;
    const char* fallback;   // when missing
};

namespace pluginsettings {
// The delimited-text exporter's options.
constexpr const char* AsciiKey = "Software\\Corvane\\ASCII Exporter";
constexpr PluginSetting DelimiterType{AsciiKey, "Delimiter Type", "0"};         // "0" Character box, else Ascii Value box
constexpr PluginSetting DelimiterCharacter{AsciiKey, "Delimiter Character", ","};
constexpr PluginSetting DelimiterAscii{AsciiKey, "Delimiter ASCII", "44"};
constexpr PluginSetting TrailingDelimiter{AsciiKey, "Trailing Delimiter", "0"};  // "0" none, else trailing
constexpr PluginSetting QuoteType{AsciiKey, "Quote Type", "0"};                  // "0" none, "1" Character, else Ascii Value
constexpr PluginSetting QuoteCharacter{AsciiKey, "Quote Character", "\""};
constexpr PluginSetting QuoteAscii{AsciiKey, "Quote ASCII", "34"};
// Its substitution map: "Entries", then "Search - n" and "Replace - n" for n from 1.
constexpr const char* AsciiMapKey = "Software\\Corvane\\ASCII Exporter\\Substitution Map";
constexpr PluginSetting MapEntries{AsciiMapKey, "Entries", "0"};
} // namespace pluginsettings

EXPORTER_SUPPORT_EXPORT QString ReadPluginSetting(const PluginSetting& s);
EXPORTER_SUPPORT_EXPORT void WritePluginSetting(const PluginSetting& s, const QString& value);
// Values whose names are made as they go (a map's numbered entries).
EXPORTER_SUPPORT_EXPORT void WritePluginValue(const char* key, const QString& name, const QString& value);
// Every value under the key by its name in lower case (names compare ignoring case), so that
// a missing value is told from one that holds the text "Not Found".
EXPORTER_SUPPORT_EXPORT QHash<QString, QString> ReadPluginValues(const char* key);

} // namespace ExporterSupport
