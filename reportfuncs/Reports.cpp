/*
 * Offers the decoding functions in two ways: as typed methods that pass straight through, and by
 * name through Call, which converts the one QVariant argument to the chosen function's integer
 * width first. A bad count, value or name ends in a platform::Error carrying the library's name as
 * its source.
 */
#include "Reports.h"
#include "Decode.h"
#include "platform/com/Server.h"
#include "platform/err/Err.h"
#include <limits>

namespace CRUFLCorvane {

namespace {

platform::Error failure(qint32 number, const QString& text) {
    return platform::Error(number, text, QStringLiteral("CRUFLCorvane"));
}

// A formula's argument as a whole number of the function's width: a field's text or a number.
template <class Int>
Int argument(const QVariantList& args, const QString& function) {
    if (args.size() != 1)
        throw failure(450, QStringLiteral("%1 takes one argument").arg(function));   // wrong number of arguments
    const QVariant& v = args.front();
    if (v.isNull()) throw failure(94, QStringLiteral("Invalid use of Null"));
    bool ok = false;
    qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok) {
        // "16.0" is no integer to toLongLong but passes here as 16; "16.5" is a type mismatch,
        // since its whole part differs from it.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok || d != double(qlonglong(d))) throw failure(13, QStringLiteral("Type mismatch"));
        n = qlonglong(d);
    }
    // For std::int16_t, 40000 raises Overflow here; the cast below would otherwise turn it into a
    // negative trigger type.
    if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max())
        throw failure(6, QStringLiteral("Overflow"));
    return Int(n);
}

} // namespace

// The namespace qualifier is needed: the bare name would find this member again and recurse
// without end.
QString Reports::NumericFieldLength(const std::int32_t& lTypeMod) { return CRUFLCorvane::NumericFieldLength(lTypeMod); }
QString Reports::TriggerForEach(const std::int16_t& iType) { return CRUFLCorvane::TriggerForEach(iType); }
QString Reports::TriggerExecutes(const std::int16_t& iType) { return CRUFLCorvane::TriggerExecutes(iType); }
QString Reports::TriggerEvent(const std::int16_t& iType) { return CRUFLCorvane::TriggerEvent(iType); }

QStringList Reports::FunctionNames() {
    return {QStringLiteral("NumericFieldLength"), QStringLiteral("TriggerForEach"), QStringLiteral("TriggerExecutes"),
            QStringLiteral("TriggerEvent")};
}

// Names match in any case. One added to FunctionNames needs its own branch here, or calling it
// ends in error 438.
QString Reports::Call(const QString& name, const QVariantList& args) {
    if (name.compare(QLatin1String("NumericFieldLength"), Qt::CaseInsensitive) == 0)
        return NumericFieldLength(argument<std::int32_t>(args, name));
    if (name.compare(QLatin1String("TriggerForEach"), Qt::CaseInsensitive) == 0)
        return TriggerForEach(argument<std::int16_t>(args, name));
    if (name.compare(QLatin1String("TriggerExecutes"), Qt::CaseInsensitive) == 0)
        return TriggerExecutes(argument<std::int16_t>(args, name));
    if (name.compare(QLatin1String("TriggerEvent"), Qt::CaseInsensitive) == 0)
        return TriggerEvent(argument<std::int16_t>(args, name));
    throw failure(438, QStringLiteral("Object doesn't support this property or method: %1").arg(name));
}

} // namespace CRUFLCorvane

CORVANE_COM_SERVER(CORVANE_COM_CLASS(CRUFLCorvane::Reports, "CRUFLCorvane.Reports",
                                     "{8ED6500F-F227-4A6C-82E2-5AE6432331B9}", "Report function library for Corvane"))
