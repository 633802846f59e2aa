#pragma once
// The formula function libraries of this machine: every key directly under HKEY_CLASSES_ROOT
// whose name begins with "CRUFL" is created as a ProgID and asked for _FunctionLibrary. The
// walk runs when a formula first asks for a function, and again when it asks for one that no
// library loaded so far has (a library registered since). Libraries stay loaded.
#include "FunctionLibrary.h"
#include <QString>
#include <map>
#include <memory>

namespace report {

class FunctionLibraries {
public:
    static FunctionLibraries& instance();
    // The library with that function, or nullptr.
    std::shared_ptr<_FunctionLibrary> find(const QString& function);
    // The ProgIDs loaded so far.
    QStringList loaded() const;
    void rescan();

private:
    std::map<QString, std::shared_ptr<_FunctionLibrary>> m_byFunction;   // lower-case names
    std::map<QString, std::shared_ptr<_FunctionLibrary>> m_byProgId;
    bool m_scanned = false;
};

} // namespace report
