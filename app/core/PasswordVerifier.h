#pragma once
// The SCRAM-SHA-256 verifier of a password as PostgreSQL 10 and later store it, so that a
// password change sends the verifier and not the password.
#include <QByteArray>
#include <QString>

namespace basMisc {

// "SCRAM-SHA-256$4096:salt$StoredKey:ServerKey" (base64 parts) for any password, derived as
// PostgreSQL derives it: from the SASLprep form of the password, or from its UTF-8 bytes
// where it fails SASLprep. A random salt unless one is given.
QString ScramVerifier(const QString& password, const QByteArray& salt = {}, int iterations = 4096);

} // namespace basMisc
