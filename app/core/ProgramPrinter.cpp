/*
 * Keeps the chosen printer and an optional replacement for the printer list in two globals, and
 * asks Qt for whichever is not set.
 */
#include "ProgramPrinter.h"
#include <QPrinterInfo>
#include <optional>

namespace basMisc {
namespace {
std::function<QStringList()> g_source;
std::optional<QString> g_current;
} // namespace

QStringList InstalledPrinters() { return g_source ? g_source() : QPrinterInfo::availablePrinterNames(); }

void setPrinterListSource(std::function<QStringList()> source) { g_source = std::move(source); }

QString ProgramPrinter() { return g_current ? *g_current : QPrinterInfo::defaultPrinterName(); }

void SetProgramPrinter(const QString& deviceName) { g_current = deviceName; }

// Compares case-sensitively against a freshly read list, so a saved printer since removed is not
// selected.
bool SelectSavedPrinter(const QString& saved) {
    for (const QString& name : InstalledPrinters())
        if (name == saved) {
            SetProgramPrinter(name);
            return true;
        }
    return false;
}

} // namespace basMisc
