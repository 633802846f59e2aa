#include "frmPsqlCommand.h"
#include <QFileInfo>
#include <QStandardPaths>

namespace psqllaunch {

QStringList PsqlArguments(const QString& user, const QString& host, const QString& port, const QString& database,
                          bool debug) {
    QStringList args{QStringLiteral("-U"), user, QStringLiteral("-h"), host};
    if (!port.isEmpty()) args << QStringLiteral("-p") << port;
    // psql takes a database holding "=" (or a URI) as a whole connection string: given as the
    // one dbname value of such a string, it is only ever that database's name
    QString value = database;
    if (!value.isEmpty()) {
        value.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
        value = QStringLiteral("dbname='") + value + QLatin1Char('\'');
    }
    args << QStringLiteral("-d") << value;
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
