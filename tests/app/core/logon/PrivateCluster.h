/*
 * Runs a shell script to set up a PostgreSQL cluster under a temporary directory, reads its port
 * and base directory back from the env file the script leaves there, and then drives pg_ctl
 * against that base. Check ok before anything else: stop, start and addDatasource build on port
 * and base, which keep their defaults of 0 and empty when setup fails. The destructor runs the
 * same script with "cleanup" while the state directory still exists, since members go after the
 * destructor's body.
 */
#pragma once
// A PostgreSQL cluster of the test's own, so that stopping and starting its server leaves the
// run's shared cluster alone; removed when the object goes, whatever an assertion left behind.
#include "TestEnv.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <unistd.h>

namespace logontest {

class PrivateCluster {
public:
    PrivateCluster() {
        ok = script(QStringLiteral("setup"));
        QFile f(envFile());
        if (!ok || !f.open(QIODevice::ReadOnly)) return;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            // Both prefixes are 16 characters long, so mid(16) is the value;
            // CORVANE_PG_PORT='5433' gives 5433 once the quotes are dropped, and text that is no
            // number gives 0, which clears ok below.
            if (l.startsWith(QLatin1String("CORVANE_PG_PORT="))) port = l.mid(16).remove(QLatin1Char('\'')).toInt();
            if (l.startsWith(QLatin1String("CORVANE_PG_BASE="))) base = l.mid(16).remove(QLatin1Char('\''));
        }
        ok = port > 0 && !base.isEmpty();
    }
    ~PrivateCluster() { script(QStringLiteral("cleanup")); }
    PrivateCluster(const PrivateCluster&) = delete;
    PrivateCluster& operator=(const PrivateCluster&) = delete;

    // Immediate mode drops open sessions without a clean shutdown, as a crash would; the next
    // start goes through recovery.
    bool stop() { return pgctl({QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")}); }
    bool start() { return pgctl({QStringLiteral("-l"), base + QStringLiteral("/server.log"), QStringLiteral("start")}); }
    // A datasource in the test's odbc.ini for a database of this cluster.
    void addDatasource(const QString& dsn, const QString& database) const {
        QFile f(testenv::odbcIniPath());
        f.open(QIODevice::Append);
        QTextStream(&f) << "[" << dsn << "]\nDriver=PostgreSQL\nServername=127.0.0.1\nPort=" << port
                        << "\nDatabase=" << database << "\n\n";
    }

    bool ok = false;
    int port = 0;
    QString base;

private:
    QTemporaryDir state;
    QString envFile() const { return QDir(state.path()).filePath(QStringLiteral("cluster.env")); }
    bool script(const QString& action) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVANE_CLUSTER_ENV"), envFile());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {QStringLiteral(CORVANE_CLUSTER_SCRIPT), action, state.path()});
        p.waitForFinished(120000);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    bool pgctl(const QStringList& args) const {
        QStringList all = {QStringLiteral("-D"), base + QStringLiteral("/data"), QStringLiteral("-w")};
        all += args;
        const QString pgctl = testenv::cluster().pgbin + QStringLiteral("/pg_ctl");
        QProcess p;
        // pg_ctl refuses to run as root, so a root test run hands it to the postgres user.
        if (::geteuid() == 0) p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), pgctl} + all);
        else p.start(pgctl, all);
        p.waitForFinished(60000);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

} // namespace logontest
