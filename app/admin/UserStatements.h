#pragma once
// The statements of the user editors and their previews. 7.x servers get the texts the
// editors were written for; modern servers SUPERUSER/NOSUPERUSER, ISO dates and the password's
// SCRAM verifier in place of the password. Previews and logs never show a password.
#include "ServerProfile.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace users {

struct NewUser {
    QString name, password;
    QString createDbKey, superuserKey;   // "1" grants; anything else (also nothing chosen) does not
    QString group;                       // empty: none
    QDate expires;
};

// The password as the statement carries it: the verifier on servers that take one.
QString PasswordLiteral(const QString& password, const ServerProfile& p);
// A date as the statement names it at 01:00:00: ISO, or on 7.x the editor's own form.
QString ExpiryLiteral(const QDate& d, const QString& form);
// The date as a preview shows it: the short date of the user's locale with four-digit years.
QString DisplayDate(const QDate& d);
// Whether a name may stand bare in ALTER USER: lower-case letters, digits, underscores, not
// starting with a digit, none of the key words given (the server's own, of pg_get_keywords())
// and neither of the role names the grammar keeps (public, none).
bool PlainName(const QString& name, const QStringList& keyWords);
// The server's key words, as the query gives them in its one column; for 7.x servers, which
// cannot list theirs, the words those reserve.
QString KeyWordsQuery();
QStringList LegacyKeyWords();

QString CreateStatement(const NewUser& u, const ServerProfile& p);
QString CreatePreview(const NewUser& u, const ServerProfile& p);

// expires: the new expiry, or none; hadExpiry: whether the user had one (which "none" then lifts).
QString AlterStatement(const QString& name, const QString& password, const std::optional<QDate>& expires, bool hadExpiry,
                       const ServerProfile& p, const QStringList& keyWords);
QString AlterPreview(const QString& name, const QString& password, const std::optional<QDate>& expires, bool hadExpiry);

} // namespace users
