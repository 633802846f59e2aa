#include "frmPsqlCommand.h"
#include <QFileInfo>
#include <QStandardPaths>

namespace psqllaunch {

QStringList PsqlArguments(const QString& user, const QString& host, const QString& port, const QString& database,
                          bool debug) {
    QStringList args{QStringLiteral("-U"), user, QStringLiteral("-h"), host};
    if (!port.isEmpty()) args << QStringLiteral("-p") << port;
    args << QStringLiteral("-d") << database;
    if (debug) args << QStringLiteral("-E");
    return args;
}

QStringList TerminalArguments(const QString& psql, const QStringList& psqlArgs) {
    return QStringList{QStringLiteral("-e"), psql} + psqlArgs;
}

QString FindProgram(const QString& program) {
    if (program.isEmpty()) return {};
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo f(program);
        return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

} // namespace psqllaunch
