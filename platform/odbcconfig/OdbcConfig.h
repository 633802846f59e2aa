#pragma once
// The ODBC driver manager's datasource list and the installer: which datasources exist, which
// drivers are registered, and writing a new datasource into odbc.ini. The installer's
// SQLConfigDataSource needs a driver setup library that the PostgreSQL driver does not ship
// here, so datasources are written key by key.
#include "platform/err/Err.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace odbcconfig {

struct DataSource {
    QString name;
    QString driver;   // the description the driver manager lists: the driver's name
};

// User and system datasources in the driver manager's order. A failure ends the walk: the
// list holds what was read until then.
QList<DataSource> DataSources();

// Names of the registered drivers (odbcinst.ini).
QStringList InstalledDrivers();
// The library a registered driver loads (its "Driver" key); empty when it names none.
QString DriverLibrary(const QString& driver);
// Registered, and its library is there to load.
bool DriverInstalled(const QString& driver);

// Whether a text may stand in odbc.ini as a section name or value: no control characters and
// none of [ ] = ; (a line break would add keys of its own, a bracket a section).
bool IsSafeText(const QString& text);

enum class Scope { User, System };
using Attributes = QList<std::pair<QString, QString>>;

// Writes datasource `dsn` of `driver` with `attributes` (key, value) into the user's or the
// system's odbc.ini. Raises platform::Error (InvalidArgument) for unsafe text, or with the
// installer's message when it fails; a half-written datasource is removed again.
void WriteDataSource(Scope scope, const QString& dsn, const QString& driver, const Attributes& attributes);

// Removes a datasource from the user's or the system's odbc.ini.
void RemoveDataSource(Scope scope, const QString& dsn);

} // namespace odbcconfig
