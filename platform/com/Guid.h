#pragma once
// Class and interface identifiers. Qt's QUuid is the GUID type; the registry spells them in
// upper case between braces, "{CECE8EE6-78BC-4954-8ABA-D18619BE0056}".
#include <QString>
#include <QUuid>
#include <optional>

namespace platform::com {

using Guid = QUuid;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, as registry entries hold it.
QString guidText(const Guid& g);
// Accepts the text with or without braces, in any letter case; empty for anything else.
std::optional<Guid> parseGuid(const QString& text);

} // namespace platform::com
