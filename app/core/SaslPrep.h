#pragma once
// SASLprep (RFC 4013) of a password, as PostgreSQL prepares one before it derives its SCRAM
// verifier and as the client library prepares it at logon: both sides must agree byte for byte.
#include <QString>
#include <optional>

namespace basMisc {

// The prepared password; nullopt when it fails SASLprep (a prohibited character, a bidi
// error, nothing left after mapping, too long), where PostgreSQL uses the password's own
// UTF-8 bytes instead. A pure ASCII password comes back unchanged, as PostgreSQL has it.
std::optional<QString> SaslPrep(const QString& password);

} // namespace basMisc
