#pragma once
// The program's printer: the device that reports print on. The main window's load makes the
// saved one current; the printer window changes it.
#include <QString>
#include <QStringList>
#include <functional>

namespace basMisc {

// The installed printers' device names (the system's list unless a test installed its own).
QStringList InstalledPrinters();
void setPrinterListSource(std::function<QStringList()> source);   // empty restores the system's

// The current printer's device name; the system's default until one is chosen.
QString ProgramPrinter();
void SetProgramPrinter(const QString& deviceName);

// Makes the installed printer named exactly `saved` current; false (the current one stays)
// when none has that name.
bool SelectSavedPrinter(const QString& saved);

} // namespace basMisc
