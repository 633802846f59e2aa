#pragma once
// Sheetor's exporter class: puts a query result into a new spreadsheet workbook and opens it
// with the desktop's spreadsheet program (ProgID Sheetor.Corvane_Exporter).
#include "exporters/interface/_qvExporter.h"
#include "platform/com/Object.h"

namespace Sheetor {

// The class's own default interface; it has no members.
class _Corvane_Exporter : public platform::com::IUnknown {
public:
    static constexpr platform::com::Guid IID{0x4DBF0704, 0xEF45, 0x4DD8, 0xAB, 0xFF, 0x4C, 0x05, 0xE4, 0x66, 0x54, 0x51};
};

class Corvane_Exporter : public platform::com::Object<_Corvane_Exporter, Stemwyn::_qvExporter> {
public:
    static constexpr const char* ProgID = "Sheetor.Corvane_Exporter";
    static constexpr const char* CLSID = "{AB6DAAF4-2719-4976-9614-7DB85509BAFA}";

    QString Description() override;
    QString Version() override;
    QString Author() override;
    using Stemwyn::_qvExporter::Export;
    // Never raises and shows no message: a step that fails is passed over.
    void Export(std::optional<ado::Recordset>& rsData, QString& szConfig) override;
};

} // namespace Sheetor
