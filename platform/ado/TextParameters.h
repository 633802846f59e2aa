#pragma once
// Statements whose values travel beside their text: each "?" marker of the statement takes
// one value, bound as text and read by the server as it stands. Neither the program nor the
// driver writes such a value into the statement's text, so a value of many megabytes costs
// a fraction of the memory its literal would (the driver copies a literal statement several
// times over), and no quoting is involved.
#include "Ado.h"
#include <QString>
#include <QStringList>

namespace ado {

// Runs `sql` on the connection with values.at(i) for its i-th marker; the rows it changed,
// -1 when unknown. The values are read in place, not copied; they must hold no NUL.
long long ExecuteWithText(Connection& connection, const QString& sql, const QStringList& values);

} // namespace ado
