// The data transfer subsystem's commands.
#include "Commands.h"
#include "frmImport.h"

namespace {
void bind() {
    commands::Bind("mnuToolsImport", commands::OpenOnce<frmImport>("frmMain, mnuToolsImport_Click"));
}
} // namespace
CORVANE_COMMANDS(bind);
