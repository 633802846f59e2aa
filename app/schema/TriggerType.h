#pragma once
// The server's trigger type bits in words, as the trigger browser shows them.
#include <QString>

namespace schema {

struct TriggerTypeText {
    QString forEach;    // "Row" or "Statement"
    QString executes;   // "Before", "After" or "Instead Of"
    QString event;      // "Insert ", "Delete ", "Update ", "Truncate ", in this order, each with its blank
};

// `type` is read as a signed 16-bit number. INSTEAD OF (64) and TRUNCATE (32) exist on
// servers after 7.x only; `modern` says whether to read them.
TriggerTypeText DecodeTriggerType(int type, bool modern);

} // namespace schema
