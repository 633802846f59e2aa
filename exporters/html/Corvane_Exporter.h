#pragma once
// Markwen's exporter class: writes a query result as one HTML table page (ProgID
// Markwen.Corvane_Exporter, "Basic HTML").
#include "exporters/interface/_qvExporter.h"
#include "platform/com/Object.h"
#include <QPointer>

namespace Markwen {

class frmExport;

// The class's own default interface; it has no members.
class _Corvane_Exporter : public platform::com::IUnknown {
public:
    static constexpr platform::com::Guid IID{0xBCF00058, 0x7C28, 0x410B, 0x82, 0xF0, 0xA5, 0xD6, 0xD2, 0xB5, 0x28, 0xA8};
};

class Corvane_Exporter : public platform::com::Object<_Corvane_Exporter, Stemwyn::_qvExporter> {
public:
    static constexpr const char* ProgID = "Markwen.Corvane_Exporter";
    static constexpr const char* CLSID = "{8F4D1B88-0FF8-4B91-A991-13C34A86C8D6}";

    Corvane_Exporter();
    ~Corvane_Exporter() override;
    QString Description() override;
    QString Version() override;
    QString Author() override;
    using Stemwyn::_qvExporter::Export;
    void Export(std::optional<ado::Recordset>& rsData, QString& szConfig) override;

private:
    // Kept hidden between exports, so the next one offers the last file name. The program
    // may hold this object past its application object, so the dialog is watched, not owned.
    QPointer<frmExport> m_dialog;
};

} // namespace Markwen
