#pragma once
// The error reporter: an error report block in the log file, whatever the logging setting,
// and a warning box naming where it happened; when the server dropped the session, an offer
// to log on again through the database switch. Installed as the program's trap reporter.
#include "platform/err/Err.h"
#include <QString>

namespace basMisc {
void ReportError(const platform::Error& e, const QString& where);
// Routes platform::trap and the layers' diagnostics here.
void InstallErrorReporting();
}
