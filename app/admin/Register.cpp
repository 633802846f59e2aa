// The server administration windows bound to their menu and side-bar items.
#include "Commands.h"
#include "frmPsql.h"
#include "frmRexec.h"
#include "frmTunedb.h"

namespace {
void bind() {
    commands::Bind("mnuUtilitiesrExec", commands::OpenOnce<frmRexec>("frmMain, mnuUtilitiesrExec_Click"));
    commands::Bind("mnuUtilitiesPsql", commands::OpenOnce<frmPsql>("frmMain, mnuUtilitiesPsql_Click"));
    commands::Bind("mnuSystemTunedb", &frmTunedb::Open);
}
} // namespace
CORVANE_COMMANDS(bind);
