/*
 * Connects tests to a running PostgreSQL cluster and gives them databases and registry folders of
 * their own. The cluster's settings are read from an environment-style file once per process, and
 * psql, the data source entries and the connect strings all draw on them. TestDatabase creates its
 * database and data source on construction and drops the database on destruction, while
 * RegistryFolder redirects an environment variable for its lifetime.
 */
#include "TestEnv.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace testenv {

namespace {
// Removes one surrounding pair of single quotes; the size check keeps a lone quote from counting
// as both ends.
QString unquote(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) v = v.mid(1, v.size() - 2);
    return v;
}
}

QString clusterFile() {
    // written by the fixture that the same ctest run started
    return QStringLiteral(CORVANE_TEST_STATE "/cluster-%1.env").arg(::getppid());
}

const Cluster& cluster() {
    // The static initialiser runs once, so a missing file is reported on the first call and the
    // default values are kept afterwards.
    static Cluster c = [] {
        Cluster c;
        QFile f(clusterFile());
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "test cluster not started: " << clusterFile().toStdString();
            return c;
        }
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const int eq = int(line.indexOf(QLatin1Char('=')));
            if (eq < 0) continue;
            // Splitting at the first equals sign lets a value contain further ones.
            const QString k = line.left(eq), v = unquote(line.mid(eq + 1));
            if (k == QLatin1String("CORVANE_PG_HOST")) c.host = v;
            else if (k == QLatin1String("CORVANE_PG_PORT")) c.port = v.toInt();
            else if (k == QLatin1String("CORVANE_PG_BIN")) c.pgbin = v;
            else if (k == QLatin1String("CORVANE_PG_SU")) c.su = v;
            else if (k == QLatin1String("CORVANE_PG_SU_PASSWORD")) c.suPassword = v;
            else if (k == QLatin1String("CORVANE_PG_USER")) c.user = v;
            else if (k == QLatin1String("CORVANE_PG_USER_PASSWORD")) c.userPassword = v;
            else if (k == QLatin1String("CORVANE_ODBCSYSINI")) c.odbcSysIni = v;
        }
        return c;
    }();
    return c;
}

QString psql(const QString& database, const QString& sql, bool allowFailure) {
    const Cluster& c = cluster();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), c.suPassword);
    p.setProcessEnvironment(env);
    // The SQL goes in through standard input because several statements in one -c string share a
    // transaction, where DROP DATABASE and CREATE DATABASE are refused. ON_ERROR_STOP makes a
    // failed statement show in the exit code.
    p.start(c.pgbin + QStringLiteral("/psql"),
            {QStringLiteral("-h"), c.host, QStringLiteral("-p"), QString::number(c.port), QStringLiteral("-U"), c.su,
             QStringLiteral("-d"), database, QStringLiteral("-qAtX"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1")});
    p.waitForStarted();
    p.write(sql.toUtf8());
    // Without end of input psql would keep waiting for more statements.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (!allowFailure && (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0))
        ADD_FAILURE() << "psql failed: " << sql.toStdString() << "\n" << p.readAllStandardError().toStdString();
    return out;
}

QString odbcIniPath() { return QString::fromLocal8Bit(qgetenv("ODBCINI")); }

void addDatasource(const QString& dsn, const QString& database) {
    const Cluster& c = cluster();
    QFile f(odbcIniPath());
    f.open(QIODevice::Append);
    QTextStream s(&f);
    s << "[" << dsn << "]\nDriver=PostgreSQL\nServername=" << c.host << "\nPort=" << c.port
      << "\nDatabase=" << database << "\n\n";
}

TestDatabase::TestDatabase(const QString& n)
    : name(QStringLiteral("t_%1_%2").arg(n).arg(::getpid())) {
    // The process id in the name separates tests running in parallel, and the first DROP clears a
    // leftover of the same name.
    testenv::psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1;").arg(name));
    addDatasource(name, name);
}

TestDatabase::~TestDatabase() {
    // FORCE ends sessions still connected, which would otherwise block the drop.
    testenv::psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE);").arg(name), true);
}

QString TestDatabase::connectString(bool superuser) const {
    const Cluster& c = cluster();
    return QStringLiteral("DSN=%1;UID=%2;PWD=%3").arg(name, superuser ? c.su : c.user, superuser ? c.suPassword : c.userPassword);
}

RegistryFolder::RegistryFolder() : previous(qgetenv("CORVANE_REGISTRY_DIR")) {
    qputenv("CORVANE_REGISTRY_DIR", dir.path().toLocal8Bit());
}

RegistryFolder::~RegistryFolder() {
    if (previous.isEmpty()) qunsetenv("CORVANE_REGISTRY_DIR");
    else qputenv("CORVANE_REGISTRY_DIR", previous);
}

} // namespace testenv
