#pragma once
// The "Show System" filter of the object browsers: objects at or below LAST_SYSTEM_OID and
// names beginning with pg_ or corvane_ (the server's own and the program's helper objects)
// are hidden while the box is clear.
#include <QString>
#include <QStringList>

namespace schema {

// A LIKE pattern that matches names beginning with `prefix` literally: the underscore (and any
// other wildcard) is escaped, so that a user's "pgdata" is not taken for a built-in "pg_...".
// Returned as a whole literal fit for the logged-on server.
QString PrefixPattern(const QString& prefix);

// An identifier constant compared with an oid column: typed as pg_catalog.oid on servers
// with schemas, plain digits on 7.x.
QString OidConstant(quint32 oid);

// The conditions that hide built-in and helper objects, joined with AND (no WHERE):
// "<oidColumn> > N AND <nameColumn> NOT LIKE 'corvane\_%' AND <nameColumn> NOT LIKE 'pg\_%'",
// followed by a NOT LIKE for each further prefix (the server's foreign-key triggers, say).
QString SystemConditions(const QString& nameColumn, const QString& oidColumn,
                         const QStringList& furtherPrefixes = {});

} // namespace schema
