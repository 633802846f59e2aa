#pragma once
// What a report may run: one statement that returns rows (SELECT, WITH, VALUES or TABLE).
// A report's SQL comes from a catalogue or a report file that anyone may have written, and it
// runs in the hands of whoever views it: a second statement (a COMMIT that ends the read-only
// transaction, then anything) or a COPY to a program must never reach the server.
#include <QString>

namespace basReports {

// Why the statement may not run as a report, or empty when it may. The text is read under
// both string settings, so a backslash cannot make the server read more than was checked.
QString ReportStatementRefusal(const QString& sql);

// ReportStatementRefusal, or else a message naming the report; true when it may run.
bool ReportStatementAllowed(const QString& report, const QString& sql);

} // namespace basReports
