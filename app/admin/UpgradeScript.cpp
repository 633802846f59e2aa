#include "UpgradeScript.h"
#include <QLocale>

namespace upgrade {

QString EndedStatement(const QString& query) {
    QString s = query;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    if (!s.endsWith(QLatin1Char(';'))) {
        const QString lastLine = s.mid(s.lastIndexOf(QLatin1Char('\n')) + 1);
        s += lastLine.contains(QLatin1String("--")) ? QStringLiteral("\n;") : QStringLiteral(";");
    }
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s;
}

QString ConnectLine(const QString& username) {
    QString n = username;
    n.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QStringLiteral("\\connect - \"") + n + QLatin1Char('"');
}

QString Script(const QList<LoggedStatement>& rows, bool withConnect) {
    QString out;
    for (const LoggedStatement& r : rows) {
        if (withConnect) out += ConnectLine(r.username) + QStringLiteral("\r\n");
        out += EndedStatement(r.query) + QStringLiteral("\r\n");
    }
    return out;
}

bool ParseVersion(const QString& text, double& value) {
    bool ok = false;
    value = QLocale::system().toDouble(text.trimmed(), &ok);
    if (!ok) value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace upgrade
