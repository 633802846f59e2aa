#pragma once
// Creation by programmatic identifier: HKCR\<ProgID>\Clsid names the class,
// HKCR\CLSID\<class>\InProcServer32 its library, which is loaded (and never unloaded while the process runs) and
// asked through its exported DllGetClassObject for a new object.
//
// Failures raise platform::Error:
//   err::FileNotFound (0x8007007E)  the class is registered but its library file is missing
//   err::CannotCreateObject (429)   not registered, not loadable, or the library refuses it
//   err::TypeMismatch (13)          the object lacks the interface asked for
#include "Object.h"
#include "platform/err/Err.h"
#include <QString>

namespace platform::com {

std::shared_ptr<IUnknown> CreateObject(const QString& progId);

template <class T>
std::shared_ptr<T> CreateObject(const QString& progId) {
    auto object = CreateObject(progId);
    auto iface = queryInterface<T>(object);
    if (!iface)
        throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"), progId);
    return iface;
}

} // namespace platform::com
