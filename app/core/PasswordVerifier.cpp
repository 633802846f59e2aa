#include "PasswordVerifier.h"
#include "SaslPrep.h"
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace basMisc {

namespace {
QByteArray hmac(const QByteArray& key, const QByteArray& message) {
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

} // namespace

QString ScramVerifier(const QString& password, const QByteArray& givenSalt, int iterations) {
    // As the server derives it from a password it is given: the SASLprep form, or the raw
    // UTF-8 bytes where the password fails SASLprep. The client library prepares the
    // password it logs on with the same way, so both agree.
    const std::optional<QString> prepared = SaslPrep(password);
    const QByteArray secret = (prepared ? *prepared : password).toUtf8();
    QByteArray salt = givenSalt;
    if (salt.isEmpty()) {
        salt.resize(16);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    }
    // PBKDF2-HMAC-SHA-256, one block: the salted password of SCRAM-SHA-256
    const QByteArray salted =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret, salt, iterations, 32);
    const QByteArray storedKey = QCryptographicHash::hash(hmac(salted, "Client Key"), QCryptographicHash::Sha256);
    const QByteArray serverKey = hmac(salted, "Server Key");
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(storedKey.toBase64()),
             QString::fromLatin1(serverKey.toBase64()));
}

} // namespace basMisc
