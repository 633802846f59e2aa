#pragma once
// The decoding rules of the formula functions, apart from the component around them.
#include <QString>
#include <cstdint>

namespace CRUFLCorvane {

QString NumericFieldLength(std::int32_t lTypeMod);
QString TriggerForEach(std::int16_t iType);
QString TriggerExecutes(std::int16_t iType);
QString TriggerEvent(std::int16_t iType);

} // namespace CRUFLCorvane
