#pragma once
// The class whose default interface is _qvExporter. Its members do nothing; nothing in the
// program creates it: it exists so that the program and every plug-in build against one
// definition of the interface. ProgID "Stemwyn.qvExporter".
#include "_qvExporter.h"

namespace Stemwyn {

class STEMWYN_EXPORT qvExporter : public platform::com::Object<_qvExporter> {
public:
    static constexpr const char* ProgID = "Stemwyn.qvExporter";
    static constexpr const char* CLSID = "{6F2D4C1A-93B7-4E58-A0C2-7D1E5B8F3A64}";

    QString Description() override;
    QString Version() override;
    QString Author() override;
    using _qvExporter::Export;
    void Export(std::optional<ado::Recordset>& rsData, QString& szConfig) override;
};

} // namespace Stemwyn
