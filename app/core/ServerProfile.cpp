#include "ServerProfile.h"
#include "basGlobal.h"
#include <QRegularExpression>

bool ServerProfile::parseVersion(const QString& text, int& major, int& minor) {
    static const QRegularExpression re(QStringLiteral("PostgreSQL\\s+(\\d+)(?:\\.(\\d+))?"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    major = m.captured(1).toInt();
    minor = m.captured(2).toInt();
    return true;
}

ServerProfile ServerProfile::read(ado::Connection& c) {
    ServerProfile p;
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT version()"), c);
    if (!rs.EOF_()) p.versionText = rs.Fields(0).Text();
    rs.Close();
    parseVersion(p.versionText, p.major, p.minor);
    p.lastSystemOid = p.major >= 8 ? 16383 : 18655;
    if (p.atLeast(8, 2)) {
        rs.Open(QStringLiteral("SELECT current_setting('standard_conforming_strings')"), c);
        p.standardConformingStrings = !rs.EOF_() && rs.Fields(0).Text() == QLatin1String("on");
        rs.Close();
    } else {
        // before 8.2 every literal took backslash escapes
        p.standardConformingStrings = false;
    }
    return p;
}

quint32 LAST_SYSTEM_OID() { return basGlobal::gServerProfile.lastSystemOid; }
