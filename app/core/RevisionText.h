#pragma once
// The text of a statement as the revision log keeps it. A password clause keeps the
// password's SCRAM verifier in place of the password, so that an upgrade script replays the
// same password without the log ever holding it in the clear; every other secret is masked.
#include <QString>

namespace basMisc {
QString RevisionLogText(const QString& statement);
}
