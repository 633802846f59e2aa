#pragma once
// The library's one class: its functions typed as _Reports, and by name for the report
// engine's formulas through _FunctionLibrary.
#include "_Reports.h"
#include "platform/report/FunctionLibrary.h"

namespace CRUFLCorvane {

class Reports : public platform::com::Object<_Reports, report::_FunctionLibrary> {
public:
    QString NumericFieldLength(const std::int32_t& lTypeMod) override;
    QString TriggerForEach(const std::int16_t& iType) override;
    QString TriggerExecutes(const std::int16_t& iType) override;
    QString TriggerEvent(const std::int16_t& iType) override;

    QStringList FunctionNames() override;
    QString Call(const QString& name, const QVariantList& args) override;
};

} // namespace CRUFLCorvane
