#pragma once
// The exporter's options and substitution map as remembered per user under
// HKEY_CURRENT_USER\Software\Corvane\ASCII Exporter, all as string values.
#include "SubstitutionMap.h"
#include <QString>

class KxUtils;

namespace Plainor {

inline const QString kOptionsKey = QStringLiteral("Software\\Corvane\\ASCII Exporter");
inline const QString kMapKey = QStringLiteral("Software\\Corvane\\ASCII Exporter\\Substitution Map");

// The plug-in's own utilities instance, made on first use and kept while the plug-in is loaded.
KxUtils& Utilities();

struct ExportSettings {
    // value name                 default when missing
    QString delimiterType;      // "Delimiter Type"       "0": Character box, else Ascii Value box
    QString delimiterCharacter; // "Delimiter Character"  ","
    QString delimiterAscii;     // "Delimiter ASCII"      "44"
    QString trailing;           // "Trailing Delimiter"   "0": none, else trailing delimiter
    QString quoteType;          // "Quote Type"           "0" none, "1" Character box, else Ascii Value box
    QString quoteCharacter;     // "Quote Character"      the double quote
    QString quoteAscii;         // "Quote ASCII"          "34"
    SubstitutionMap map;        // "Entries" and "Search - n" / "Replace - n" under the map key

    static ExportSettings Load();
    void Save() const;
};

} // namespace Plainor
