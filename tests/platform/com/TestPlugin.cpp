// A test exporter plug-in, built several times over: a working exporter, one whose class lacks
// the exporter interface, one whose Description fails. The build names its ProgID and class.
#include "exporters/interface/_qvExporter.h"
#include "platform/com/Server.h"
#include "platform/err/Err.h"

namespace {

// Each plug-in's own (empty) default interface, as real plug-ins have.
class _Corvane_Exporter : public platform::com::IUnknown {
public:
    static constexpr platform::com::Guid IID{0x5A1C0B7E, 0x2D44, 0x4C51, 0x9E, 0x3A, 0x61, 0x0F, 0x2B, 0x7C, 0x88, 0x11};
};

#if defined(PLUGIN_KIND_NOINTERFACE)
class Corvane_Exporter : public platform::com::Object<_Corvane_Exporter> {};
#else
class Corvane_Exporter : public platform::com::Object<_Corvane_Exporter, Stemwyn::_qvExporter> {
public:
    QString Description() override {
#if defined(PLUGIN_KIND_BADDESCRIPTION)
        throw platform::Error(440, QStringLiteral("Automation error in Description"), QStringLiteral(PLUGIN_PROGID));
#else
        return QStringLiteral(PLUGIN_DESCRIPTION);
#endif
    }
    QString Version() override { return QStringLiteral(PLUGIN_VERSION); }
    QString Author() override { return QStringLiteral("Test author\r\nhttps://corvane.example.org"); }
    void Export(std::optional<ado::Recordset>& rsData, QString& szConfig) override {
        szConfig = QStringLiteral(PLUGIN_DESCRIPTION);
        rsData.reset();
    }
};
#endif

} // namespace

CORVANE_COM_SERVER(CORVANE_COM_CLASS(Corvane_Exporter, PLUGIN_PROGID, PLUGIN_CLSID, PLUGIN_DESCRIPTION))
