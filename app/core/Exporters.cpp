/*
 * Rebuilds the shared exporter array from the registry and then tells the windows that follow it.
 * During the walk the last slot is kept empty for the next exporter, and a failed one gives its
 * slot back. Followers run only after the array is complete.
 */
#include "Exporters.h"
#include "basGlobal.h"
#include "platform/com/CreateObject.h"
#include "utilities/KxUtils.h"
#include <QPointer>
#include <vector>

namespace basMisc {

namespace {
struct Follower {
    QPointer<QObject> receiver;
    std::function<void()> refresh;
};
// Built on first use, so a follower may register at any time, even during static initialisation.
std::vector<Follower>& followers() {
    static std::vector<Follower> list;
    return list;
}
} // namespace

void FollowExporters(QObject* receiver, std::function<void()> refresh) {
    followers().push_back({receiver, std::move(refresh)});
}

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
            // Runs while the exporter already sits in the last slot; if it raises, the handlers
            // below empty that slot for the next one.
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
    // Two exporters leave [A, B, empty], trimmed to two. With none found the single empty slot
    // stays, and the return value reports it as 0.
    if (list.size() > 1) list.pop_back();
    auto& f = followers();
    std::erase_if(f, [](const Follower& x) { return !x.receiver; });
    for (const Follower& x : std::vector<Follower>(f))   // a refresh may add followers
        if (x.receiver) x.refresh();
    // A refresh may also destroy another receiver, hence the second check on each one before its
    // call.
    return int(list.size() == 1 && !list.front() ? 0 : list.size());
}

} // namespace basMisc
