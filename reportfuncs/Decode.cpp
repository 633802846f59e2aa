#include "Decode.h"
#include "platform/err/Err.h"

namespace CRUFLCorvane {

namespace {
// The server's trigger type bits.
constexpr int Row = 1, Before = 2, Insert = 4, Delete = 8, Update = 16, Truncate = 32, InsteadOf = 64;
} // namespace

QString NumericFieldLength(std::int32_t lTypeMod) {
    // The server stores precision × 65536 + scale + 4.
    if (lTypeMod < INT32_MIN + 4)
        throw platform::Error(6, QStringLiteral("Overflow"), QStringLiteral("CRUFLCorvane"));
    const std::int32_t v = lTypeMod - 4;
    if (v >= 0 && v <= 0xFFFF)
        throw platform::Error(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("CRUFLCorvane"));
    const auto bits = static_cast<std::uint32_t>(v);
    const auto precision = static_cast<std::int16_t>(bits >> 16);
    // The scale is an 11-bit signed field: servers since 15 store negative scales
    // (numeric(5,-2)) in it, and no server stores a scale beyond ±1000.
    const int scale = int(((bits & 0x7FFu) ^ 0x400u)) - 0x400;
    return QStringLiteral("%1.%2").arg(precision).arg(scale);
}

QString TriggerForEach(std::int16_t iType) {
    return (iType & Row) ? QStringLiteral("Row") : QStringLiteral("Statement");
}

QString TriggerExecutes(std::int16_t iType) {
    if (iType & InsteadOf) return QStringLiteral("Instead Of");
    return (iType & Before) ? QStringLiteral("Before") : QStringLiteral("After");
}

QString TriggerEvent(std::int16_t iType) {
    QString out;
    if (iType & Insert) out += QStringLiteral("Insert ");
    if (iType & Delete) out += QStringLiteral("Delete ");
    if (iType & Update) out += QStringLiteral("Update ");
    if (iType & Truncate) out += QStringLiteral("Truncate ");
    out.chop(out.isEmpty() ? 0 : 1);
    return out;
}

} // namespace CRUFLCorvane
