/*
 * Turns a trigger's type number into three display words by testing its bits one at a time.
 */
#include "TriggerType.h"
#include <QtGlobal>

namespace schema {

TriggerTypeText DecodeTriggerType(int type, bool modern) {
    const qint16 bits = qint16(type);
    TriggerTypeText t;
    t.forEach = (bits & 1) ? QStringLiteral("Row") : QStringLiteral("Statement");
    // Instead Of outranks Before: 66 (64 + 2) gives "Instead Of" when `modern` is set, and
    // "Before" when it is not.
    if (modern && (bits & 64)) t.executes = QStringLiteral("Instead Of");
    else t.executes = (bits & 2) ? QStringLiteral("Before") : QStringLiteral("After");
    if (bits & 4) t.event += QStringLiteral("Insert ");
    if (bits & 8) t.event += QStringLiteral("Delete ");
    if (bits & 16) t.event += QStringLiteral("Update ");
    if (modern && (bits & 32)) t.event += QStringLiteral("Truncate ");
    return t;
}

} // namespace schema
