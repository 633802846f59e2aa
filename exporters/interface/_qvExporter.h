#pragma once
// The exporter interface: what the main program knows of an exporter plug-in. A plug-in is a
// class registered under a ProgID that contains "Corvane_Exporter" and implements this
// interface; the main program finds it by that rule and calls it through these members only.
// Members report failure by raising platform::Error.
#include "StemwynExport.h"
#include "platform/ado/Ado.h"
#include "platform/com/Object.h"
#include <QString>
#include <optional>

namespace Stemwyn {

class STEMWYN_EXPORT _qvExporter : public platform::com::IUnknown {
public:
    static constexpr platform::com::Guid IID{0xCECE8EE6, 0x78BC, 0x4954, 0x8A, 0xBA, 0xD1, 0x86, 0x19, 0xBE, 0x00, 0x56};
    ~_qvExporter() override;

    // The display name, listed by the SQL window and written into the log; unique among
    // installed exporters.
    virtual QString Description() = 0;
    // "major.minor.revision" of the plug-in's file.
    virtual QString Version() = 0;
    // A credit text; may hold line breaks.
    virtual QString Author() = 0;
    // Writes the rows of the forward-only, read-only recordset in rsData to the exporter's
    // output. The exporter may close the recordset and reset rsData, or leave it open; it may
    // put the output name it chose into szConfig. The caller releases what rsData holds after.
    virtual void Export(std::optional<ado::Recordset>& rsData, QString& szConfig) = 0;

    // The call without a configuration text.
    void Export(std::optional<ado::Recordset>& rsData) {
        QString szConfig;
        Export(rsData, szConfig);
    }
};

} // namespace Stemwyn
