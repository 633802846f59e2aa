#pragma once
// The number a new SQL window gets, from the captions of the loaded windows in load order.
#include <QStringList>

namespace basMisc {

// One pass over the captions: a caption "SQL - <n>..." whose number equals the candidate
// moves the candidate past it; the candidate starts at 1.
int NextSQLWindowNumber(const QStringList& captions);
// The captions of the program's loaded windows, in load order.
QStringList LoadedWindowCaptions();

} // namespace basMisc
