/*
 * Moves the export dialog's choices and substitution map between an ExportSettings value and the
 * stored plug-in settings. Save writes the number of map entries and then the entries, numbered
 * from 1; Load reads them back by number, which keeps the order in which the map applies them.
 */
#include "ExportSettings.h"
#include "exporters/support/PluginSettings.h"

namespace Plainor {

using namespace ExporterSupport;
namespace ps = ExporterSupport::pluginsettings;

ExportSettings ExportSettings::Load() {
    ExportSettings s;
    s.delimiterType = ReadPluginSetting(ps::DelimiterType);
    s.delimiterCharacter = ReadPluginSetting(ps::DelimiterCharacter);
    s.delimiterAscii = ReadPluginSetting(ps::DelimiterAscii);
    s.trailing = ReadPluginSetting(ps::TrailingDelimiter);
    s.quoteType = ReadPluginSetting(ps::QuoteType);
    s.quoteCharacter = ReadPluginSetting(ps::QuoteCharacter);
    s.quoteAscii = ReadPluginSetting(ps::QuoteAscii);
    const int entries = ReadPluginSetting(ps::MapEntries).toInt();
    // toInt gives 0 for text that isn't a number, so such a count loads no entries, just as 0
    // does.
    if (entries > 0) {
        const auto values = ReadPluginValues(ps::AsciiMapKey);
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
    WritePluginSetting(ps::DelimiterType, delimiterType);
    WritePluginSetting(ps::DelimiterCharacter, delimiterCharacter);
    WritePluginSetting(ps::DelimiterAscii, delimiterAscii);
    WritePluginSetting(ps::TrailingDelimiter, trailing);
    WritePluginSetting(ps::QuoteType, quoteType);
    WritePluginSetting(ps::QuoteCharacter, quoteCharacter);
    WritePluginSetting(ps::QuoteAscii, quoteAscii);
    // This count bounds what Load reads. When the map shrinks from 5 entries to 3, the loop below
    // rewrites 1 to 3 and doesn't remove 4 and 5, but Load stops at 3.
    WritePluginSetting(ps::MapEntries, QString::number(map.entries().size()));
    int n = 0;
    for (const auto& [search, replace] : map.entries()) {
        ++n;
        WritePluginValue(ps::AsciiMapKey, QStringLiteral("Search - %1").arg(n), search);
        WritePluginValue(ps::AsciiMapKey, QStringLiteral("Replace - %1").arg(n), replace);
    }
}

} // namespace Plainor
