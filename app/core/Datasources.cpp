/*
 * Decides which drivers count as psqlODBC, by entry name or by library file name, and builds the
 * datasource listing on that test. A new datasource passes through a fixed sequence: name check,
 * choice of driver entry, attribute list, then the write, so a refusal at either of the first two
 * steps writes nothing. The session's server and port are taken from the open connection, not from
 * a stored datasource.
 */
#include "Datasources.h"
#include "ReportError.h"
#include "basGlobal.h"
#include "platform/odbcconfig/OdbcConfig.h"

namespace basMisc {

namespace {
// Without a slash lastIndexOf gives -1, so mid(0) returns the whole text: "/usr/lib/psqlodbcw.so"
// and "psqlodbcw.so" both give "psqlodbcw.so".
QString fileName(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }
bool isPsqlOdbcLibrary(const QString& path) { return fileName(path).startsWith(QLatin1String("psqlodbc"), Qt::CaseInsensitive); }
} // namespace

bool IsPostgreSQLDriver(const QString& driver) {
    // the distributions register the driver as "PostgreSQL Unicode" and "PostgreSQL ANSI", a
    // site under a name of its own; a datasource may also name the driver's library itself
    if (driver.startsWith(PostgreSQLDriver, Qt::CaseInsensitive) || isPsqlOdbcLibrary(driver)) return true;
    // Reached only when the text itself tells nothing: it is then taken as an entry name, and the
    // library registered under it decides.
    return isPsqlOdbcLibrary(odbcconfig::DriverLibrary(driver));
}

QString PostgreSQLDriverEntry() {
    QString best;
    int bestRank = 0;
    for (const QString& name : odbcconfig::InstalledDrivers()) {
        const QString lib = odbcconfig::DriverLibrary(name);
        // Stricter than IsPostgreSQLDriver: the entry's name does not count, so one called
        // "PostgreSQL" with another library is passed over.
        if (!isPsqlOdbcLibrary(lib) || !odbcconfig::DriverInstalled(name)) continue;
        // psqlodbcw is the Unicode library, psqlodbca the ANSI one
        const bool unicode = fileName(lib).startsWith(QLatin1String("psqlodbcw"), Qt::CaseInsensitive);
        // The library weighs more than the name: Unicode scores 4, or 5 when the entry is called
        // exactly "PostgreSQL"; ANSI scores 2 or 3. A Unicode entry under another name (4)
        // therefore beats an ANSI "PostgreSQL" (3).
        const int rank = (unicode ? 2 : 1) * 2 + (name == PostgreSQLDriver ? 1 : 0);
        // The strict comparison keeps the first of equal entries, and the start at 0 lets any
        // candidate win over none.
        if (rank > bestRank) {
            best = name;
            bestRank = rank;
        }
    }
    return best;
}

QStringList PostgreSQLDatasources() {
    QStringList out;
    for (const odbcconfig::DataSource& d : odbcconfig::DataSources())
        if (IsPostgreSQLDriver(d.driver) && !d.name.trimmed().isEmpty()) out << d.name;
    return out;
}

bool DSNExists(const QString& name) {
    bool found = false;
    for (const odbcconfig::DataSource& d : odbcconfig::DataSources())
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) found = true;
    return found;
}

namespace {
// The value is set inside the trap, so an error while reading the connection leaves it empty and
// the caller gets empty text.
QString liveValue(const QString& key, const QString& where) {
    QString value;
    platform::trap(where, [&] { value = basGlobal::gConnection.ConnectionValue(key); });
    return value;
}
} // namespace

QString DSNServer() { return liveValue(QStringLiteral("SERVER"), QStringLiteral("basMisc, DSNServer")); }
QString DSNPort() { return liveValue(QStringLiteral("PORT"), QStringLiteral("basMisc, DSNPort")); }

QList<std::pair<QString, QString>> DatasourceAttributes(const QString& name, const QString& server,
                                                        const QString& port, const QString& database) {
    // DSN must stay the first pair: CreateDatasource drops it by position, not by key.
    return {
        {QStringLiteral("DSN"), name},
        {QStringLiteral("Servername"), server},
        {QStringLiteral("Port"), port},
        {QStringLiteral("Database"), database},
        {QStringLiteral("ReadOnly"), QStringLiteral("0")},
        {QStringLiteral("Protocol"), QStringLiteral("6.4")},
        {QStringLiteral("ShowOidColumn"), QStringLiteral("1")},
        {QStringLiteral("FakeOidIndex"), QStringLiteral("1")},
        {QStringLiteral("RowVersioning"), QStringLiteral("0")},
    };
}

bool DatasourceTextAllowed(const QString& text) { return odbcconfig::IsSafeText(text); }

void CreateDatasource(bool system, const QString& name, const QString& server, const QString& port,
                      const QString& database) {
    const QString src = QStringLiteral("basMisc, CreateDatasource");
    // The check spans both scopes, so a user datasource also blocks a system one whose name
    // differs only in case.
    if (DSNExists(name))
        throw platform::Error(platform::err::InvalidArgument, QStringLiteral("A DSN with this name already exists!"), src);
    const QString driver = PostgreSQLDriverEntry();
    if (driver.isEmpty())
        throw platform::Error(platform::err::ProviderError, QStringLiteral("No ODBC driver entry of psqlODBC is registered."), src);
    // the section name stands for itself; the DSN key inside it is not part of the file
    auto attributes = DatasourceAttributes(name, server, port, database);
    attributes.removeFirst();
    odbcconfig::WriteDataSource(system ? odbcconfig::Scope::System : odbcconfig::Scope::User, name, driver, attributes);
}

} // namespace basMisc
