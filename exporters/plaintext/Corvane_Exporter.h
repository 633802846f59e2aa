#pragma once
// Plainor's exporter class: writes a query result as delimited text (ProgID
// Plainor.Corvane_Exporter, "ASCII Text File").
#include "exporters/interface/_qvExporter.h"
#include "platform/com/Object.h"

namespace Plainor {

// The class's own default interface; it has no members.
class _Corvane_Exporter : public platform::com::IUnknown {
public:
    static constexpr platform::com::Guid IID{0xD2EED87F, 0xDDB0, 0x4AE7, 0xB8, 0x02, 0x75, 0xFB, 0x82, 0xA6, 0x11, 0x3E};
};

class Corvane_Exporter : public platform::com::Object<_Corvane_Exporter, Stemwyn::_qvExporter> {
public:
    static constexpr const char* ProgID = "Plainor.Corvane_Exporter";
    static constexpr const char* CLSID = "{6561DD4A-B005-416E-B3AD-8ED9B1E1A6A4}";

    QString Description() override;
    QString Version() override;
    QString Author() override;
    using Stemwyn::_qvExporter::Export;
    void Export(std::optional<ado::Recordset>& rsData, QString& szConfig) override;
};

} // namespace Plainor
