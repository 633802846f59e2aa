#include "SelectorFill.h"
#include "Statements.h"
#include "Status.h"
#include "basGlobal.h"
#include "controls/selector/Kx_AdoSelector.h"

namespace schema {

void FillSelector(Kx_AdoSelector* selector, const QString& sql) {
    selector->setConnect(basGlobal::gConnectString);
    selector->setSQL(sql);
    basMisc::LogExecuting(selector->SQL());   // the selector runs it on a connection of its own
    selector->LoadList();
}

} // namespace schema
