#pragma once
// The text of a statement as the revision log keeps it: exactly as it ran, but for the literal
// of a PASSWORD clause in a role statement, which becomes the verifier the server stores
// (SCRAM from release 10, MD5 before), so that an upgrade script replays the same password
// without the log ever holding it in the clear. A password literal that has no verifier here
// (another statement's, or one that cannot be read with certainty) is masked.
#include <QString>

namespace basMisc {
QString RevisionLogText(const QString& statement);
}
