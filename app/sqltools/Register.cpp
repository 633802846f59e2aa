// The SQL tools' commands: a new SQL window from the Tools menu, the side bar and the SQL
// button of the main window.
#include "Commands.h"
#include "frmSQL.h"

namespace {
void bind() {
    commands::Bind(QStringLiteral("mnuToolsSQL"), [] {
        platform::trap(QStringLiteral("frmMain, mnuToolsSQL_Click"), [] { sqltools::NewSQLWindow(); });
    });
}
} // namespace

CORVANE_COMMANDS(bind);
