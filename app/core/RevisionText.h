#pragma once
// The text of a statement as the revision log keeps it: exactly as it ran, but for the literal
// of a PASSWORD clause in a role statement, which becomes the verifier the server stores
// (SCRAM from release 10, MD5 before), so that an upgrade script replays the same password
// without the log ever holding it in the clear. A password literal that has no verifier here
// (another statement's, or one that cannot be read with certainty) is masked.
//
// A logged statement is replayed by psql, whose reading of backslashes follows the string
// setting of the replaying session: the log keeps only statements that read the same under
// either setting, and a script writes only rows that psql reads as that one statement.
#include <QString>

namespace basMisc {
QString RevisionLogText(const QString& statement);

// Whether the text splits into the same tokens, with the same literal values, whether the
// server reads backslashes in plain literals (standard_conforming_strings off) or not.
bool ReadsAlikeUnderBothStringSettings(const QString& statement);

// Why psql, lexing with the given string setting, would read the text as something else than
// exactly one statement (a meta-command, a variable, a second statement, an unclosed literal,
// a control character that ends a comment for psql); empty when it reads as one statement.
QString PsqlReadingFault(const QString& statement, bool standardStrings);
} // namespace basMisc
