/*
 * Does the work behind a component library's exported entry points, driven by the class list the
 * library passes in. Registration writes the keys that CreateObject later follows to the library,
 * and unregistration deletes them; a request for an object searches the same list. Outcomes are
 * returned as result codes.
 */
#include "Server.h"
#include "Guid.h"
#include "platform/registry/Registry.h"
#include <QFileInfo>
#include <dlfcn.h>

namespace platform::com {

namespace reg = platform::registry;

// The anchor must lie inside the library itself, as the class table passed by CORVANE_COM_SERVER
// does; an address that belongs to no loaded library gives an empty path.
QString modulePath(const void* anchor) {
    Dl_info info{};
    if (!dladdr(anchor, &info) || !info.dli_fname) return {};
    // dli_fname is the name the library was opened by; the registration tool opens it by
    // its absolute path, so a relative name only comes from a caller's working folder.
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

qint32 registerServer(const void* anchor, std::span<const ClassEntry> classes) {
    const QString path = modulePath(anchor);
    // Checked before the loop, so a library that cannot be located writes no keys at all.
    if (path.isEmpty()) return result::RegistrationFailed;
    for (const ClassEntry& c : classes) {
        const auto clsid = parseGuid(QString::fromLatin1(c.clsid));
        if (!clsid) return result::RegistrationFailed;
        // The key name comes from the parsed GUID, not from the entry's own text: a class listed
        // as "{5b0a...}" is filed under "{5B0A...}", the form CreateObject looks up.
        const QString id = guidText(*clsid);
        const QString progId = QString::fromLatin1(c.progId);
        const QString description = QString::fromUtf8(c.description);
        const auto prog = reg::Key::create(reg::Hive::ClassesRoot, progId);
        const auto progClsid = reg::Key::create(reg::Hive::ClassesRoot, progId + QStringLiteral("\\Clsid"));
        const auto cls = reg::Key::create(reg::Hive::ClassesRoot, QStringLiteral("CLSID\\") + id);
        if (!prog || !progClsid || !cls) return result::RegistrationFailed;
        const auto server = cls->createSubkey(QStringLiteral("InProcServer32"));
        const auto clsProg = cls->createSubkey(QStringLiteral("ProgID"));
        if (!server || !clsProg) return result::RegistrationFailed;
        const bool ok = prog->setString(QString(), description) && progClsid->setString(QString(), id) &&
                        cls->setString(QString(), description) && server->setString(QString(), path) &&
                        clsProg->setString(QString(), progId);
        if (!ok) return result::RegistrationFailed;
    }
    return result::Ok;
}

// Unlike registerServer, carries on after a failure, so one bad entry does not keep the others
// registered; the code returned says only that at least one failed.
qint32 unregisterServer(std::span<const ClassEntry> classes) {
    qint32 rc = result::Ok;
    for (const ClassEntry& c : classes) {
        const auto clsid = parseGuid(QString::fromLatin1(c.clsid));
        if (!clsid) {
            rc = result::RegistrationFailed;
            continue;
        }
        // Keys already gone count as removed.
        const QString progId = QString::fromLatin1(c.progId);
        const QString clsKey = QStringLiteral("CLSID\\") + guidText(*clsid);
        if (reg::Key::open(reg::Hive::ClassesRoot, progId) &&
            !reg::deleteKey(reg::Hive::ClassesRoot, progId, reg::DeleteMode::WithSubkeys))
            rc = result::RegistrationFailed;
        if (reg::Key::open(reg::Hive::ClassesRoot, clsKey) &&
            !reg::deleteKey(reg::Hive::ClassesRoot, clsKey, reg::DeleteMode::WithSubkeys))
            rc = result::RegistrationFailed;
    }
    return rc;
}

// On success the caller owns the new object; on failure *object is null, provided object itself is
// not.
qint32 getClassObject(std::span<const ClassEntry> classes, const char* clsid, IUnknown** object) {
    if (!object) return result::CreationFailed;
    *object = nullptr;
    const auto wanted = parseGuid(QString::fromLatin1(clsid ? clsid : ""));
    if (!wanted) return result::ClassNotAvailable;
    for (const ClassEntry& c : classes) {
        // Comparing parsed GUIDs makes braces and letter case irrelevant, and an entry whose own
        // text does not parse can't match, since wanted holds a value here.
        if (parseGuid(QString::fromLatin1(c.clsid)) != wanted) continue;
        try {
            *object = c.create();
        } catch (...) {
            // nothing may cross the library boundary from a failing constructor
            *object = nullptr;
        }
        // The first matching entry decides: if its creation fails, the search does not go on.
        return *object ? result::Ok : result::CreationFailed;
    }
    return result::ClassNotAvailable;
}

} // namespace platform::com
