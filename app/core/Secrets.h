#pragma once
// Masks what is a password wherever text reaches the log view, the log file or an error
// report: the PWD and PASSWORD values of a connection string (braced, percent-encoded or
// plain) and the literal of a PASSWORD clause in any form the server takes. Nothing else of
// a statement changes, so a table named like the password still reads as itself.
#include <QString>

namespace basMisc {
QString MaskSecrets(const QString& text);
}
