// The table subsystem's menu, side-bar and popup items.
#include "Commands.h"
#include "frmTables.h"

namespace {
// The item names are plain strings, so a misspelt one still compiles; the handlers are checked by
// the compiler.
void bind() {
    commands::Bind(QStringLiteral("mnuSchemaTables"), commands::OpenOnce<frmTables>(QStringLiteral("frmMain, mnuSchemaTables_Click")));
    // From here on each item passes a pointer to a frmTables method, which needs an existing
    // window to run on, unlike the opening item above, which names only the type.
    commands::Bind(QStringLiteral("mnuCTXTables_Create"), commands::OnWindow(&frmTables::cmdAddTable_Click));
    commands::Bind(QStringLiteral("mnuCTXTables_Rename"), commands::OnWindow(&frmTables::cmdRenTable_Click));
    commands::Bind(QStringLiteral("mnuCTXTables_Drop"), commands::OnWindow(&frmTables::cmdDropTable_Click));
    commands::Bind(QStringLiteral("mnuCTXTables_RenameColumn"), commands::OnWindow(&frmTables::cmdRenColumn_Click));
    commands::Bind(QStringLiteral("mnuCTXTables_AddColumn"), commands::OnWindow(&frmTables::cmdAddColumn_Click));
    commands::Bind(QStringLiteral("mnuCTXTables_Comment"), commands::OnWindow(&frmTables::cmdComment_Click));
    commands::Bind(QStringLiteral("mnuCTXTables_Data"), commands::OnWindow(&frmTables::cmdData_Click));
    commands::Bind(QStringLiteral("mnuCTXTables_Refresh"), commands::OnWindow(&frmTables::cmdRefresh_Click));
}
} // namespace
// bind has internal linkage and nothing else here refers to it, so without this line none of the
// items above would be bound.
CORVANE_COMMANDS(bind);
