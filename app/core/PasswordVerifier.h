#pragma once
// The SCRAM-SHA-256 verifier of a password as PostgreSQL 10 and later store it, so that a
// password change sends the verifier and not the password.
#include <QByteArray>
#include <QString>

namespace basMisc {

// "SCRAM-SHA-256$4096:salt$StoredKey:ServerKey" (base64 parts) for a password of printable
// ASCII characters; for any other password the password itself, since the server's own
// normalisation of such text decides its verifier.
QString ScramVerifier(const QString& password, const QByteArray& salt = {}, int iterations = 4096);

} // namespace basMisc
