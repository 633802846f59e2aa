#pragma once
// The GRANT and REVOKE statements of the privileges window, built from its choices. 7.x
// servers get one statement per grantee and privilege naming every class; modern servers get
// schema-qualified names, no RULE (it does nothing there), and a sequence is named only in
// statements of privileges a sequence has.
#include "ServerProfile.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace privileges {

struct ClassRef {
    QString name;
    QString type;     // "Table", "Sequence" or "View"
    QString schema;   // empty on servers without schemas
};

// Grantee texts: "public", a quoted user name, or "GROUP " and a quoted group name.
QString PublicGrantee();
QString UserGrantee(const QString& user);
QString GroupGrantee(const QString& group);

// Whether the server does anything with the RULE privilege.
bool RuleWorks(const ServerProfile& p);
// Whether a privilege word is one a sequence has on this server.
bool ValidForSequence(const QString& word, const ServerProfile& p);
// The class as the statement names it.
QString ClassName(const ClassRef& c, const ServerProfile& p);

// Every statement, grouped by grantee, then by privilege word.
QStringList Statements(bool grant, const QList<ClassRef>& classes, const QStringList& grantees,
                       const QStringList& words, const ServerProfile& p);

} // namespace privileges
