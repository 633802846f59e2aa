#include "Exporters.h"
#include "basGlobal.h"
#include "platform/com/CreateObject.h"
#include "utilities/KxUtils.h"

namespace basMisc {

bool IsExporterName(const QString& keyName) {
    return keyName.contains(QLatin1String("Corvane_Exporter"), Qt::CaseSensitive);
}

int DiscoverExporters(const ExporterWalk& walk) {
    auto& list = basGlobal::gExporters;
    list.assign(1, nullptr);
    auto& kx = KxUtils::instance();
    for (qint32 i = 0;; ++i) {
        const QString name = kx.RegGetSubkey(KxUtils::HKEY_CLASSES_ROOT, QString(), i);
        if (name == KxUtils::NotFound) break;
        if (!IsExporterName(name)) continue;
        try {
            list.back() = platform::com::CreateObject<Stemwyn::_qvExporter>(name);
            if (walk.loaded) walk.loaded(name, *list.back());
            list.push_back(nullptr);
        } catch (const platform::Error& e) {
            list.back().reset();
            if (walk.failed) walk.failed(name, e);
        } catch (const std::exception& e) {
            list.back().reset();
            if (walk.failed)
                walk.failed(name, platform::Error(platform::err::CannotCreateObject, QString::fromLocal8Bit(e.what()), name));
        }
    }
    if (list.size() > 1) list.pop_back();
    return int(list.size() == 1 && !list.front() ? 0 : list.size());
}

} // namespace basMisc
