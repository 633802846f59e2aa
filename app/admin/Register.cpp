// The server administration commands of the main window's menus, popup menus and side bar.
#include "Commands.h"
#include "frmPrivileges.h"
#include "frmTracking.h"

namespace {
void bind() {
    commands::Bind(QStringLiteral("mnuSystemTracking"), commands::OpenOnce<frmTracking>(QStringLiteral("frmMain, mnuSystemTracking_Click")));
    commands::Bind(QStringLiteral("mnuSchemaPrivileges"),
                   commands::OpenOnce<frmPrivileges>(QStringLiteral("frmMain, mnuSchemaPrivileges_Click")));
}
} // namespace
CORVANE_COMMANDS(bind);
