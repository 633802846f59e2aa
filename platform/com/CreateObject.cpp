/*
 * Follows the registry from a ProgID to a class and from the class to a library file, then has
 * that library make the object. Each lookup feeds the next, and the first one that fails throws
 * with the ProgID as the error's source, so a caller gets either a live object or an exception.
 */
#include "CreateObject.h"
#include "Server.h"
#include "platform/registry/Registry.h"
#include <QFileInfo>
#include <dlfcn.h>

namespace platform::com {

namespace reg = platform::registry;

namespace {

[[noreturn]] void cannotCreate(const QString& progId, const QString& why) {
    throw platform::Error(platform::err::CannotCreateObject,
                          QStringLiteral("ActiveX component can't create object: ") + why, progId);
}

std::optional<QString> defaultString(const QString& path) {
    const auto key = reg::Key::open(reg::Hive::ClassesRoot, path);
    if (!key) return std::nullopt;
    return key->stringValue(QString());
}

} // namespace

std::shared_ptr<IUnknown> CreateObject(const QString& progId) {
    // A backslash separates key levels, so a ProgID holding one would reach into a deeper key
    // instead of naming one.
    if (progId.isEmpty() || progId.contains(QLatin1Char('\\'))) cannotCreate(progId, QStringLiteral("not registered"));
    const auto clsidText = defaultString(progId + QStringLiteral("\\Clsid"));
    // Parsing the text and spelling it again with guidText lets an entry in lower case or without
    // braces still lead to the key registerServer writes.
    const auto clsid = clsidText ? parseGuid(*clsidText) : std::nullopt;
    if (!clsid) cannotCreate(progId, QStringLiteral("not registered"));
    const auto file = defaultString(QStringLiteral("CLSID\\") + guidText(*clsid) + QStringLiteral("\\InProcServer32"));
    if (!file || file->isEmpty()) cannotCreate(progId, QStringLiteral("no library registered"));

    // Only an absolute path is loaded: a bare name would be looked for along the library
    // search path, which is not what the registration said.
    const QFileInfo info(*file);
    if (!info.isAbsolute() || !info.exists())
        throw platform::Error(platform::err::FileNotFound,
                              QStringLiteral("The specified module could not be found: ") + *file, progId);

    // Libraries stay loaded for the whole process: objects and their code must not part.
    void* lib = dlopen(QFile::encodeName(*file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) cannotCreate(progId, QString::fromLocal8Bit(dlerror()));
    auto factory = reinterpret_cast<GetClassObjectFn>(dlsym(lib, GetClassObjectSymbol));
    if (!factory) cannotCreate(progId, QStringLiteral("the library offers no objects"));

    IUnknown* raw = nullptr;
    const QByteArray clsidBytes = guidText(*clsid).toLatin1();
    if (factory(clsidBytes.constData(), &raw) != result::Ok || !raw)
        cannotCreate(progId, QStringLiteral("the library refused the class"));
    // Ownership passes here: the last holder deletes the object through IUnknown's virtual
    // destructor, so the factory must hand over a pointer made with new.
    return std::shared_ptr<IUnknown>(raw);
}

} // namespace platform::com
