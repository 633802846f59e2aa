#pragma once
// Shared fixtures of the tests: the run's PostgreSQL cluster, a database of a test's own with
// its datasource, a registry folder of the test's own, and psql for checking the server's
// state independently of the code under test.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testenv {

struct Cluster {
    QString host, pgbin, su, suPassword, user, userPassword, odbcSysIni;
    int port = 0;
};

// The file the cluster fixture of this ctest run wrote.
QString clusterFile();
// The cluster of this ctest run (the test fails when the fixture did not start it).
const Cluster& cluster();

// Runs statements with psql as the superuser on `database`; returns the unaligned output
// (fields separated by |). Fails the test when psql fails, unless allowFailure.
QString psql(const QString& database, const QString& sql, bool allowFailure = false);

// A database of the test's own, t_<name>_<pid>, with a user datasource of the same name in
// the test's odbc.ini; dropped when the object goes.
class TestDatabase {
public:
    explicit TestDatabase(const QString& name);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    QString name;  // the database and the datasource
    QString dsn() const { return name; }
    // "DSN=...;UID=...;PWD=..." for the superuser, or for the plain user.
    QString connectString(bool superuser = true) const;
    QString psql(const QString& sql, bool allowFailure = false) const { return testenv::psql(name, sql, allowFailure); }
};

// Adds a datasource to the test's odbc.ini (Driver=PostgreSQL on the cluster).
void addDatasource(const QString& dsn, const QString& database);

// Points CORVANE_REGISTRY_DIR at a fresh folder for the object's lifetime.
class RegistryFolder {
public:
    RegistryFolder();
    ~RegistryFolder();
    QString path() const { return dir.path(); }
private:
    QTemporaryDir dir;
    QByteArray previous;
};

// The ODBC files of this test process (ODBCSYSINI, ODBCINI), set by the test main.
QString odbcIniPath();

} // namespace testenv
