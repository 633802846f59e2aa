#pragma once
// The server side of a component library: the classes it offers and its three exported entry
// points. A plug-in lists its classes once and gets the entry points from the macro:
//
//   CORVANE_COM_SERVER(
//       CORVANE_COM_CLASS(Corvane_Exporter, "Plainor.Corvane_Exporter",
//                         "{5B0A...}", "Plainor exporter"))
//
// DllRegisterServer writes, for every class, HKCR\<ProgID> (default value the description)
// with its Clsid subkey, and HKCR\CLSID\<class> with ProgID and InProcServer32, the latter
// holding the library's own absolute path; DllUnregisterServer removes those keys.
#include "Object.h"
#include <QtGlobal>
#include <span>

namespace platform::com {

struct ClassEntry {
    const char* progId;
    const char* clsid;        // "{...}"
    const char* description;
    IUnknown* (*create)();    // a new object, as its IUnknown
};

template <class T>
IUnknown* createInstance() {
    T* object = new T();
    return static_cast<IUnknown*>(object->QueryInterface(IUnknown::IID));
}

// Result codes of the entry points: 0 for success.
namespace result {
constexpr qint32 Ok = 0;
constexpr qint32 ClassNotAvailable = qint32(0x80040111);
constexpr qint32 RegistrationFailed = qint32(0x80040201);
constexpr qint32 CreationFailed = qint32(0x80004005);
} // namespace result

// The absolute path of the library that holds `anchor` (any address inside it).
QString modulePath(const void* anchor);

qint32 registerServer(const void* anchor, std::span<const ClassEntry> classes);
qint32 unregisterServer(std::span<const ClassEntry> classes);
qint32 getClassObject(std::span<const ClassEntry> classes, const char* clsid, IUnknown** object);

// The entry points as the loader and the registration tool find them.
using RegisterFn = qint32 (*)();
using GetClassObjectFn = qint32 (*)(const char* clsid, IUnknown** object);
inline constexpr const char* RegisterSymbol = "DllRegisterServer";
inline constexpr const char* UnregisterSymbol = "DllUnregisterServer";
inline constexpr const char* GetClassObjectSymbol = "DllGetClassObject";

} // namespace platform::com

#define CORVANE_COM_CLASS(Class, progId, clsid, description) \
    ::platform::com::ClassEntry { progId, clsid, description, &::platform::com::createInstance<Class> }

#define CORVANE_COM_SERVER(...)                                                                        \
    namespace {                                                                                        \
    const ::platform::com::ClassEntry corvaneComClasses[] = {__VA_ARGS__};                             \
    }                                                                                                  \
    extern "C" Q_DECL_EXPORT qint32 DllRegisterServer() {                                              \
        return ::platform::com::registerServer(static_cast<const void*>(corvaneComClasses), corvaneComClasses); \
    }                                                                                                  \
    extern "C" Q_DECL_EXPORT qint32 DllUnregisterServer() {                                            \
        return ::platform::com::unregisterServer(corvaneComClasses);                                   \
    }                                                                                                  \
    extern "C" Q_DECL_EXPORT qint32 DllGetClassObject(const char* clsid, ::platform::com::IUnknown** object) { \
        return ::platform::com::getClassObject(corvaneComClasses, clsid, object);                      \
    }
