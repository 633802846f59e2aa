/*
 * Binds the Languages menu item and the Languages popup's Refresh to frmProbe, registered through
 * CORVANE_COMMANDS.
 */
#include "Commands.h"
#include "frmProbe.h"

namespace {
void bind() {
    commands::Bind(QStringLiteral("mnuSchemaLanguages"), commands::OpenOnce<frmProbe>(QStringLiteral("frmMain, mnuSchemaLanguages_Click")));
    commands::Bind(QStringLiteral("mnuCTXLanguages_Refresh"), commands::OnWindow(&frmProbe::cmdRefresh_Click));
}
} // namespace

CORVANE_COMMANDS(bind);
