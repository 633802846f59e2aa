// The data transfer subsystem's commands.
#include "Commands.h"
#include "frmImport.h"
#include "frmMigration.h"

namespace {
void bind() {
    commands::Bind("mnuToolsImport", commands::OpenOnce<frmImport>("frmMain, mnuToolsImport_Click"));
    commands::Bind("mnuToolsMigration", commands::OpenOnce<frmMigration>("frmMain, mnuToolsMigration_Click"));
}
} // namespace
CORVANE_COMMANDS(bind);
