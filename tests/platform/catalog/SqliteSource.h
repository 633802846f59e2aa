#pragma once
// SQLite databases as ODBC migration sources: the SQLite driver registered in an odbcinst.ini
// of this process's own (beside the run's PostgreSQL driver), a datasource per database file,
// and statements run on the file through that same driver.
#include "TestEnv.h"
#include "platform/ado/Ado.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace testenv {

inline QString sqliteDriverPath() {
    for (const QString& dir : {QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc"), QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc"),
                               QStringLiteral("/usr/lib/odbc"), QStringLiteral("/usr/lib64")})
        if (QFile::exists(dir + QStringLiteral("/libsqlite3odbc.so"))) return dir + QStringLiteral("/libsqlite3odbc.so");
    return QString();
}

// Once per process, unless the run's odbcinst.ini has it already: that file copied into a
// folder of our own with the SQLite driver added, and ODBCSYSINI pointed at it.
inline void registerSqliteDriver() {
    static QTemporaryDir* dir = nullptr;
    if (dir) return;
    const QString before = QString::fromLocal8Bit(qgetenv("ODBCSYSINI"));
    QByteArray drivers;
    QFile in(QDir(before).filePath(QStringLiteral("odbcinst.ini")));
    if (in.open(QIODevice::ReadOnly)) drivers = in.readAll();
    dir = new QTemporaryDir;
    if (drivers.contains("[SQLite3]")) return;
    QFile out(QDir(dir->path()).filePath(QStringLiteral("odbcinst.ini")));
    out.open(QIODevice::WriteOnly);
    out.write(drivers);
    out.write("\n[SQLite3]\nDescription=SQLite 3\nDriver=" + sqliteDriverPath().toLocal8Bit() + "\n\n");
    out.close();
    qputenv("ODBCSYSINI", dir->path().toLocal8Bit());
}

// A SQLite database file of the test's own with a datasource of the same name.
class SqliteDatabase {
public:
    explicit SqliteDatabase(const QString& name) : dsn(QStringLiteral("sqlite_%1_%2").arg(name).arg(::getpid())) {
        registerSqliteDriver();
        file = QDir(dir.path()).filePath(name + QStringLiteral(".db"));
        QFile f(odbcIniPath());
        f.open(QIODevice::Append);
        QTextStream s(&f);
        s << "[" << dsn << "]\nDriver=SQLite3\nDatabase=" << file << "\nFKSupport=1\n\n";
    }
    // Runs statements on the file through the driver.
    void exec(const QStringList& statements) const {
        ado::Connection c;
        c.Open(QStringLiteral("DSN=") + dsn);
        for (const QString& s : statements) c.Execute(s);
        c.Close();
    }
    QTemporaryDir dir;
    QString dsn;
    QString file;
};

} // namespace testenv
