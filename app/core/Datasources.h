#pragma once
// The datasources of the PostgreSQL driver: listing, lookups on the session's datasource, and
// creating new ones with the program's attribute list (used by the new-datasource dialog and
// the database browser).
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace basMisc {

// The driver name the program's own configuration registers.
inline const QString PostgreSQLDriver = QStringLiteral("PostgreSQL");
// Whether a datasource's driver is the PostgreSQL driver: a registered entry whose library is
// psqlODBC whatever the entry is called, a name beginning "PostgreSQL" ("PostgreSQL Unicode",
// "PostgreSQL ANSI"), or the library's path itself.
bool IsPostgreSQLDriver(const QString& driver);
// The registered entry a new datasource names: one whose library is psqlODBC and can be
// loaded, the Unicode library before the ANSI one, "PostgreSQL" first among equals; empty
// when the system registers none.
QString PostgreSQLDriverEntry();

// Names of the user and system datasources of the PostgreSQL driver, in the driver manager's
// order; blank names are left out.
QStringList PostgreSQLDatasources();

// Whether a datasource of that name exists, of any driver, user or system. Letter case is
// ignored: the driver manager treats names that differ only in case as one datasource.
bool DSNExists(const QString& name);

// SERVER and PORT of the session's live connection string; empty text when missing.
QString DSNServer();
QString DSNPort();

// The attribute list of a new datasource, in order: DSN, Servername, Port, Database and the
// fixed driver options (ReadOnly=0, Protocol=6.4, ShowOidColumn=1, FakeOidIndex=1,
// RowVersioning=0).
QList<std::pair<QString, QString>> DatasourceAttributes(const QString& name, const QString& server,
                                                        const QString& port, const QString& database);

// Whether a text can stand in a datasource definition (no control characters, none of []=;).
bool DatasourceTextAllowed(const QString& text);

// Creates a user (system false) or system datasource of the PostgreSQL driver. Raises
// platform::Error when a text is not allowed, the name is taken, the driver is not registered
// or the installer fails; nothing is written then.
void CreateDatasource(bool system, const QString& name, const QString& server, const QString& port,
                      const QString& database);

} // namespace basMisc
