#pragma once
// The interface of the report function library's one class, Reports: four functions that turn
// catalogue codes into text. Each takes its argument by reference, leaves it unchanged and
// raises platform::Error where it fails.
#include "platform/com/Object.h"
#include <QString>
#include <cstdint>

namespace CRUFLCorvane {

class _Reports : public platform::com::IUnknown {
public:
    static constexpr platform::com::Guid IID{0x55A1FF8D, 0xFA45, 0x439F, 0x8B, 0xCA, 0xF5, 0xE0, 0x7B, 0xE5, 0x81, 0xA6};
    // "precision.scale" of a numeric column's type modifier.
    virtual QString NumericFieldLength(const std::int32_t& lTypeMod) = 0;
    // "Row" or "Statement".
    virtual QString TriggerForEach(const std::int16_t& iType) = 0;
    // "Before", "After" or "Instead Of".
    virtual QString TriggerExecutes(const std::int16_t& iType) = 0;
    // The events as words separated by blanks: Insert, Delete, Update, Truncate.
    virtual QString TriggerEvent(const std::int16_t& iType) = 0;
};

} // namespace CRUFLCorvane
