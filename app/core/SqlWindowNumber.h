#pragma once
// The number a new SQL window gets, from the captions of the loaded windows in load order.
#include <QStringList>

namespace basMisc {

// The lowest number from 1 on that no caption "SQL - <n>..." of the list carries.
int NextSQLWindowNumber(const QStringList& captions);
// The captions of the program's loaded windows, in load order.
QStringList LoadedWindowCaptions();

} // namespace basMisc
