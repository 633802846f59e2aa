// The data transfer subsystem's commands.
#include "Commands.h"
#include "frmExporters.h"
#include "frmImport.h"
#include "frmMigration.h"

namespace {
// Ties command names to actions: three entries carry just a window class to open, three name
// methods of frmExporters.
void bind() {
    commands::Bind("mnuToolsImport", commands::OpenOnce<frmImport>("frmMain, mnuToolsImport_Click"));
    commands::Bind("mnuToolsMigration", commands::OpenOnce<frmMigration>("frmMain, mnuToolsMigration_Click"));
    commands::Bind(QStringLiteral("mnuUtilitiesExporters"),
                   commands::OpenOnce<frmExporters>(QStringLiteral("frmMain, mnuUtilitiesExporters_Click")));
    // The compiler checks the method but not the command's name, a plain string, so renaming a
    // command means changing it here as well.
    commands::Bind(QStringLiteral("mnuCTXExporters_Refresh"), commands::OnWindow(&frmExporters::cmdRefresh_Click));
    commands::Bind(QStringLiteral("mnuCTXExporters_Install"), commands::OnWindow(&frmExporters::cmdInstall_Click));
    commands::Bind(QStringLiteral("mnuCTXExporters_Uninstall"), commands::OnWindow(&frmExporters::cmdUninstall_Click));
}
} // namespace
CORVANE_COMMANDS(bind);
