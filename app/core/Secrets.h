#pragma once
// Masks the session password wherever it would reach a log, an error report or the revision
// log: connection-string values of PWD and PASSWORD (braced, percent-encoded or plain), the
// literal of a PASSWORD clause, and the password's own text in any of its encodings.
#include <QString>

namespace basMisc {
QString MaskSecrets(const QString& text);
}
