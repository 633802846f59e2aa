/*
 * Converts identifiers between text and Guid, giving each class one spelling for key names.
 */
#include "Guid.h"

namespace platform::com {

QString guidText(const Guid& g) { return g.toString(QUuid::WithBraces).toUpper(); }

std::optional<Guid> parseGuid(const QString& text) {
    const QUuid g = QUuid::fromString(text.trimmed());
    // QUuid reports malformed text as the null GUID, so that value counts as no identifier.
    if (g.isNull()) return std::nullopt;
    return g;
}

} // namespace platform::com
