#include "SelectorFill.h"
#include "Status.h"
#include "basGlobal.h"
#include "controls/selector/Kx_AdoSelector.h"

namespace schema {

void FillSelector(Kx_AdoSelector* selector, const QString& sql) {
    selector->setConnect(basGlobal::gConnectString);
    selector->setSQL(sql);
    basMisc::LogLine(QStringLiteral("Executing: ") + selector->SQL());
    selector->LoadList();
}

} // namespace schema
