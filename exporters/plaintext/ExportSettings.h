#pragma once
// The exporter's options and substitution map as remembered per user (the values and their
// defaults are declared in exporters/support/PluginSettings.h).
#include "SubstitutionMap.h"
#include <QString>

namespace Plainor {

struct ExportSettings {
    QString delimiterType;
    QString delimiterCharacter;
    QString delimiterAscii;
    QString trailing;
    QString quoteType;
    QString quoteCharacter;
    QString quoteAscii;
    SubstitutionMap map;

    static ExportSettings Load();
    void Save() const;
};

} // namespace Plainor
