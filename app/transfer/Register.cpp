// The data transfer subsystem's menu items.
#include "Commands.h"
#include "frmMigration.h"

namespace {
void bind() {
    commands::Bind(QStringLiteral("mnuToolsMigration"), commands::OpenOnce<frmMigration>(QStringLiteral("frmMain, mnuToolsMigration_Click")));
}
} // namespace
CORVANE_COMMANDS(bind);
