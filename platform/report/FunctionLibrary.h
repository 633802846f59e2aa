#pragma once
// What the report engine knows of a formula function library: a component whose ProgID begins
// with the engine's prefix "CRUFL" and that implements this interface. Its functions become
// formula functions under the names it lists (letter case ignored). A function reports a
// failure by raising platform::Error, which the engine shows in the cell that called it.
#include "platform/com/Object.h"
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace report {

inline constexpr const char* FunctionLibraryPrefix = "CRUFL";

class _FunctionLibrary : public platform::com::IUnknown {
public:
    static constexpr platform::com::Guid IID{0x2F92B1D6, 0x4E42, 0x450C, 0xAB, 0xFF, 0x07, 0x9B, 0x74, 0xF8, 0x60, 0xF2};
    // The formula names of the library's functions.
    virtual QStringList FunctionNames() = 0;
    // Calls one of them; the arguments are field texts (a null field is a null QVariant),
    // numbers or texts written in the formula.
    virtual QString Call(const QString& name, const QVariantList& args) = 0;
};

} // namespace report
