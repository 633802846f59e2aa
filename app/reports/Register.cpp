// The report commands: the report manager, the printer window, and the manager's popup menu.
#include "Commands.h"
#include "frmPrinter.h"
#include "frmReportManager.h"

namespace {
void bind() {
    commands::Bind("mnuToolsReports", commands::OpenOnce<frmReportManager>("frmMain, mnuToolsReports_Click"));
    commands::Bind("mnuFilePrinter", commands::OpenOnce<frmPrinter>("frmMain, mnuFilePrinter_Click"));
    commands::Bind("mnuCTXReportManager_View", commands::OnWindow(&frmReportManager::cmdView_Click));
    commands::Bind("mnuCTXReportManager_Add", commands::OnWindow(&frmReportManager::cmdAdd_Click));
    commands::Bind("mnuCTXReportManager_Remove", commands::OnWindow(&frmReportManager::cmdRemove_Click));
}
} // namespace
CORVANE_COMMANDS(bind);
