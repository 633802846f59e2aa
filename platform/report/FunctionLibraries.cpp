/*
 * Looks up the library behind a formula function, filling two maps from the registry the first
 * time it is asked. A name that is still unknown sends it through the registry once more before
 * nullptr is returned. Each walk skips the ProgIDs already held, so a loaded library is not
 * created a second time.
 */
#include "FunctionLibraries.h"
#include "platform/com/CreateObject.h"
#include "platform/registry/Registry.h"

namespace report {

FunctionLibraries& FunctionLibraries::instance() {
    static FunctionLibraries libraries;
    return libraries;
}

void FunctionLibraries::rescan() {
    m_scanned = true;
    namespace reg = platform::registry;
    const auto root = reg::Key::open(reg::Hive::ClassesRoot);
    if (!root) return;
    const QString prefix = QString::fromLatin1(FunctionLibraryPrefix);
    for (const QString& progId : root->subkeyNames()) {
        if (!progId.startsWith(prefix, Qt::CaseInsensitive) || m_byProgId.count(progId)) continue;
        try {
            auto library = platform::com::CreateObject<_FunctionLibrary>(progId);
            m_byProgId[progId] = library;
            // emplace leaves an existing entry alone, so when two libraries list the same name in
            // whatever letter case, the one loaded first keeps it.
            for (const QString& name : library->FunctionNames()) m_byFunction.emplace(name.toLower(), library);
        } catch (const platform::Error& e) {
            // one broken library must not keep the others' functions from the reports
            platform::logDiagnostic(QStringLiteral("Formula function library %1 not loaded: %2").arg(progId, e.Description));
        }
    }
}

std::shared_ptr<_FunctionLibrary> FunctionLibraries::find(const QString& function) {
    const QString key = function.toLower();
    if (!m_scanned) rescan();
    auto it = m_byFunction.find(key);
    if (it == m_byFunction.end()) {
        rescan();
        it = m_byFunction.find(key);
    }
    return it == m_byFunction.end() ? nullptr : it->second;
}

QStringList FunctionLibraries::loaded() const {
    QStringList out;
    for (const auto& [progId, lib] : m_byProgId) out << progId;
    return out;
}

} // namespace report
